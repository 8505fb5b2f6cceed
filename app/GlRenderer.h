#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Gl.h"
#include "app/TextRenderer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class ParticleSystem;
class StripRenderer;
class Graphic;
}  // namespace engine

namespace app {

/// Draws a world's render model with OpenGL 3.3 in the frame's Draw phase: the render
/// textures' queued drawing, then every camera by depth (meshes lit by the scene's light,
/// opaque first and then transparent ones back to front, world-space canvases, particles as
/// billboards, line and trail strips), then the screen-space UI (images with their fill
/// methods, sprites, text, masks as scissor rectangles). Lives with the world; the GL context
/// must outlive it.
class GlRenderer final : public engine::WorldSystem {
public:
    explicit GlRenderer(std::filesystem::path contentDir);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and opens the font; false with the reason.
    bool Init(const std::string& fontPath, std::string& error);
    /// Pixels of the window's drawing surface.
    void SetDrawableSize(int width, int height);
    int drawableWidth() const { return drawW; }
    int drawableHeight() const { return drawH; }

    void OnPhase(engine::FramePhase phase, engine::World& world) override;

    /// Draws one frame of the world into the window's back buffer.
    void Render(engine::World& world);
    /// The back buffer as 8-bit RGBA, top row first.
    std::vector<uint8_t> ReadPixels() const;

    TextRenderer& text() { return *textRenderer; }

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct GpuMesh {
        engine::Ref<engine::Mesh> owner;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct GpuTarget {
        engine::Ref<engine::RenderTexture> owner;
        GLuint fbo = 0, texture = 0, depth = 0;
        int width = 0, height = 0;
    };
    struct Light {
        engine::Vector3 direction{-0.35f, -0.8f, 0.45f};
        engine::Color color = engine::Color::white();
        engine::Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
    };
    struct MeshDraw {
        const engine::MeshData* data;
        engine::Ref<engine::Mesh> owner;
        engine::Matrix4x4 model;
        const engine::Material* material;
        float distance;
        engine::Bounds localBounds;
    };

    /// A button's state tint as shown: it moves to the model's tint over the button's fadeDuration.
    struct TintFade {
        engine::Ref<engine::Graphic> graphic;
        engine::Color from, to, shown;
        float progress = 1.0f;
    };

    const GpuMesh* Upload(const engine::MeshData& data, engine::Mesh* owner);
    void CollectFadeDurations(engine::World& world);
    engine::Color FadedTint(engine::Graphic& graphic);
    GpuTarget* TargetFor(engine::RenderTexture& texture);
    GLuint SpriteTexture(const std::string& name);
    GLuint MaterialTexture(const engine::Material& material);
    void PlayRenderTextureCommands(engine::World& world);
    /// The off-screen target the 3D view is drawn into when the quality settings scale it.
    void PrepareSceneTarget(int width, int height);
    void DrawCamera(engine::World& world, engine::Camera& camera, const std::vector<engine::UiGraphicEntry>& ui);
    void DrawMesh(const MeshDraw& draw, const engine::Matrix4x4& viewProjection);
    void DrawParticles(engine::ParticleSystem& system, const engine::Camera& camera);
    void DrawStrip(engine::StripRenderer& strip, const engine::Camera& camera);
    void DrawGraphic(const engine::UiGraphicEntry& entry, float pixelsPerUnit);
    void DrawScreenUi(const std::vector<engine::UiGraphicEntry>& ui);

    // Batches of textured, coloured triangles (UI, text, particles, strips).
    void BeginBatch(const engine::Matrix4x4& mvp);
    void SetBatchTexture(GLuint texture);
    void SetBatchScissor(std::optional<engine::Rect> scissor);
    void AddQuad(const engine::Vector3 corners[4], const engine::Vector2 uvs[4], engine::Color color);
    void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void FlushBatch();

    std::filesystem::path content;
    std::unique_ptr<TextRenderer> textRenderer;
    int drawW = 450, drawH = 800;
    int64_t frame = 0;
    Light light;
    double time = 0;

    GLuint litProgram = 0, batchProgram = 0;
    GLint litMvp = -1, litModel = -1, litNormal = -1, litColor = -1, litLightDir = -1, litLightColor = -1,
          litAmbient = -1, litMode = -1, litTime = -1, litTex = -1, litUseTex = -1, litEmission = -1, litFill = -1;
    GLint batchMvp = -1, batchTex = -1;
    GLuint batchVao = 0, batchVbo = 0;
    GLuint whiteTexture = 0, circleTexture = 0;

    std::vector<Vertex> batch;
    engine::Matrix4x4 batchMatrix = engine::Matrix4x4::Identity();
    GLuint batchTexture = 0;
    std::optional<engine::Rect> batchScissor;

    std::unordered_map<const void*, GpuMesh> meshes;
    std::unordered_map<const void*, GpuTarget> targets;
    std::unordered_map<std::string, GLuint> sprites;
    std::unordered_map<const engine::Graphic*, TintFade> fades;
    std::unordered_map<const engine::Graphic*, float> fadeDurations;
    float frameSeconds = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneW = 0, sceneH = 0;
    /// Where this frame's screen cameras draw, and their pixels per window pixel.
    GLuint screenFbo = 0;
    float screenScale = 1.0f;
};

}  // namespace app
