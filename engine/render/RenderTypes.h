#pragma once

#include "engine/reflect/Reflector.h"

namespace engine {

/// The built-in meshes a MeshRenderer can show without a run-time mesh. Each is centred
/// on its object: a unit box, a sphere of radius 0.5, a cylinder and a capsule of height 2
/// and radius 0.5 along y, a 10 x 10 plane facing up and a unit quad facing -z.
enum class PrimitiveType { None = -1, Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

enum class CameraClearFlags { SolidColor = 2, Depth = 3, Nothing = 4 };

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Point = 100 };

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::PrimitiveType, "PrimitiveType", {-1, "None"}, {0, "Sphere"}, {1, "Capsule"},
                    {2, "Cylinder"}, {3, "Cube"}, {4, "Plane"}, {5, "Quad"});
ENGINE_REFLECT_ENUM(engine::CameraClearFlags, "CameraClearFlags", {2, "SolidColor"}, {3, "Depth"}, {4, "Nothing"});
ENGINE_REFLECT_ENUM(engine::ParticleSystemSimulationSpace, "ParticleSystemSimulationSpace", {0, "Local"}, {1, "World"});
ENGINE_REFLECT_ENUM(engine::ParticleSystemShapeType, "ParticleSystemShapeType", {0, "Sphere"}, {1, "Hemisphere"},
                    {4, "Cone"}, {5, "Box"}, {100, "Point"});
