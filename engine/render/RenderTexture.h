#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One drawing step queued on a render texture. Draws carry copies of the mesh and the
/// material's values as they were at the call, since callers change both between draws.
struct RenderTextureCommand {
    enum class Kind { Clear, DrawMesh };
    Kind kind = Kind::Clear;
    Color clearColor;
    MeshData mesh;
    std::string shader;
    MaterialProperties material;
    int pass = 0;
    Matrix4x4 matrix = Matrix4x4::Identity();
};

/// An off-screen colour target. The engine records what is drawn into it; the renderer
/// creates the real texture, plays the queued commands into it in order and takes them.
class RenderTexture : public Asset {
public:
    /// Oldest draws are dropped beyond this many, so a run with no renderer stays bounded.
    static constexpr size_t MaxPendingCommands = 4096;

    RenderTexture() = default;
    RenderTexture(int w, int h, int depthBits = 0) : width(w), height(h), depth(depthBits) {}

    int width = 256;
    int height = 256;
    /// Bits of the depth buffer; 0 for none.
    int depth = 0;

    bool IsCreated() const { return created; }
    void Create() { created = true; }
    /// Drops the queued drawing too; the renderer frees its texture when it sees IsCreated false.
    void Release();

    void Clear(Color color);
    /// Draws the mesh with one pass of the material, `matrix` taking mesh space to the
    /// texture's space. A pass outside the material's passes is refused with an error.
    bool DrawMesh(const MeshData& mesh, const Material& material, int pass, const Matrix4x4& matrix);

    const std::vector<RenderTextureCommand>& pendingCommands() const { return commands; }
    std::vector<RenderTextureCommand> TakeCommands();
    /// Counts since creation, for checks without a renderer.
    int clearCount() const { return clears; }
    int drawCount() const { return draws; }
    Color lastClearColor() const { return clearColor; }

    void Reflect(Reflector& r) override;

private:
    void Push(RenderTextureCommand command);

    bool created = false;
    bool warnedOverflow = false;
    int clears = 0;
    int draws = 0;
    Color clearColor = Color::clear();
    std::vector<RenderTextureCommand> commands;
};

}  // namespace engine
