/*
 * Draws one frame of the world with OpenGL: queued render-texture commands first, then the
 * cameras, then the screen UI on top. Meshes go through the lit program one draw at a time, while
 * particles, strips, text and images are collected as triangles in a shared batch that is sent
 * when its matrix, texture or scissor changes. GPU copies of meshes, render textures and sprites
 * are cached, and the first two are dropped again when unused or released. Init must succeed
 * before anything is drawn, and a GL context must be current for drawing and for destruction.
 */
#include "app/GlRenderer.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/UiGeometry.h"
#include "engine/content/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "game/Light.h"

namespace app {

using engine::Color;
using engine::Matrix4x4;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// The height is passed on in the mesh's own space, before the model matrix, so the "_Fill" cut
// stays level with the mesh itself even when the object is moved, scaled or tilted.
const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out float vLocalY;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vLocalY = aPos.y;
    vNormal = uNormal * aNormal;
    vUv = aUv;
    vWorld = (uModel * vec4(aPos, 1.0)).xyz;
}
)";

// Modes: 0 lit, 1 unlit, 2 water (lit, with moving ripples in the colour). A material's "_Fill"
// (0 to 1) shows the mesh only up to that share of its height, as tanks fill.
const char* LitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in float vLocalY;
uniform vec3 uFill;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uMode;
uniform float uTime;
uniform sampler2D uTex;
uniform int uUseTex;
out vec4 fragColor;
void main() {
    if (uFill.x >= 0.0 && vLocalY > mix(uFill.y, uFill.z, uFill.x)) discard;
    vec4 c = uColor;
    if (uUseTex == 1) c *= texture(uTex, vUv);
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(n, -normalize(uLightDir)), 0.0);
    vec3 rgb = c.rgb;
    if (uMode == 2) {
        float w = sin(vWorld.x * 0.9 + uTime * 1.3) * sin(vWorld.z * 0.7 - uTime * 1.1)
                + 0.5 * sin((vWorld.x + vWorld.z) * 2.1 + uTime * 2.0);
        rgb *= 0.92 + 0.08 * w;
        rgb += vec3(0.06) * smoothstep(0.9, 1.4, w);
    }
    if (uMode != 1) rgb = rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(rgb + uEmission, c.a);
}
)";

// Batch vertices arrive already placed in the space that uMvp expects, so there is no model matrix
// here and no lighting. The colour travels per vertex, which lets differently coloured shapes
// share one draw call.
const char* BatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* BatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Expects tightly packed RGBA rows with the bottom row first. The filters are set explicitly
// because GL's default minifying filter needs mipmaps, and without them the texture would be
// incomplete. Clamping keeps smooth filtering from mixing in the opposite edge. The new texture
// stays bound on return.
GLuint MakeTexture(int w, int h, const std::vector<uint8_t>& rgba, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

/// A soft round spot for particles and for the built-in "Circle" sprite.
std::vector<uint8_t> CirclePixels(int size, float softness) {
    // All channels start at 255 and the loop rewrites just the alpha, so the spot is white and
    // takes on whatever colour it is multiplied with.
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance is measured from the pixel's centre as a share of the radius. With softness
            // 0.6, a pixel at 0.7 gets (1 - 0.7) / 0.6 = 0.5, stored as 127; at 0.4 or nearer it
            // is opaque. With 0.04 the fade takes just the outer 4 percent, a little over one
            // pixel for size 64.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp((1.0f - d) / softness, 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
        }
    }
    return px;
}

/// A PNG file as RGBA rows with the bottom row first, as GL textures expect; false when unreadable.
bool LoadPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& out) {
    // Uses libpng's simplified interface: the header is read first, which gives the size for the
    // buffer, and then the pixels are converted to 8-bit RGBA. The outputs are written after both
    // steps succeed, so a failure leaves them untouched.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A negative row stride stores the last row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)),
                               nullptr)) {
        png_image_free(&image);
        return false;
    }
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    out = std::move(pixels);
    return true;
}

// Normals need the inverse transpose to stay perpendicular under uneven scale. Stretching x by 2
// turns the tangent (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0) becomes (0.5, 1, 0), and
// their dot product is still 0.
Matrix4x4 NormalMatrix(const Matrix4x4& model) { return model.inverse().transpose(); }

Color MaterialColor(const engine::Material* m) { return m ? m->color() : Color::white(); }

/// Screen pixels per unit of a world-space graphic's rectangle as the camera shows it, so its
/// text is rasterised at about the size it appears.
float WorldPixelsPerUnit(engine::Graphic& g, const Matrix4x4& viewProjection, Rect viewport) {
    engine::RectTransform& rt = g.rectTransform();
    std::array<Vector3, 4> c = rt.GetWorldCorners();
    Rect local = rt.rect();
    auto toPixels = [&](Vector3 p) {
        engine::Vector4 clip = viewProjection * engine::Vector4{p.x, p.y, p.z, 1.0f};
        // A corner level with the camera has w near 0, and the division would blow up without this
        // floor.
        float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        return Vector2{clip.x / w * viewport.width * 0.5f, clip.y / w * viewport.height * 0.5f};
    };
    // Corner 0 to corner 3 is the width and corner 0 to corner 1 the height. The screen centre
    // offset is left out of toPixels because it cancels in these differences.
    Vector2 a = toPixels(c[0]), b = toPixels(c[3]), t = toPixels(c[1]);
    // A rectangle 200 units wide that covers 100 pixels gives 0.5. The larger of the two
    // directions wins, so a slanted view does not blur the text, and the final clamp bounds the
    // glyph size when the camera is very near or far.
    float across = local.width > 0 ? (b - a).magnitude() / local.width : 1.0f;
    float up = local.height > 0 ? (t - a).magnitude() / local.height : 1.0f;
    return std::clamp(std::max(across, up), 0.05f, 8.0f);
}

}  // namespace

GlRenderer::GlRenderer(std::filesystem::path contentDir)
    : content(std::move(contentDir)), textRenderer(std::make_unique<TextRenderer>()) {}

GlRenderer::~GlRenderer() {
    // Comes first because the installed measure holds a raw pointer to the text renderer that is
    // released below.
    engine::Text::SetMeasure({});
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [key, t] : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.texture);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [name, t] : sprites) {
        // A sprite that could not be loaded is cached as 0. The single objects further down may be
        // 0 too if Init stopped early; GL ignores deletion of the name 0.
        if (t) glDeleteTextures(1, &t);
    }
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &circleTexture);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteVertexArrays(1, &batchVao);
    glDeleteBuffers(1, &batchVbo);
    glDeleteProgram(litProgram);
    glDeleteProgram(batchProgram);
    textRenderer.reset();
}

// Needs a current GL context. It stops at the first failure with the reason in error, and leaves
// the objects made so far to the destructor. The text measure is installed last, so a failed Init
// never leaves one behind.
bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
    litProgram = LinkProgram(LitVertex, LitFragment, error);
    if (!litProgram) return false;
    batchProgram = LinkProgram(BatchVertex, BatchFragment, error);
    if (!batchProgram) return false;
    // Locations are fixed once a program is linked, so they are looked up here once instead of on
    // each draw.
    litMvp = glGetUniformLocation(litProgram, "uMvp");
    litModel = glGetUniformLocation(litProgram, "uModel");
    litNormal = glGetUniformLocation(litProgram, "uNormal");
    litColor = glGetUniformLocation(litProgram, "uColor");
    litEmission = glGetUniformLocation(litProgram, "uEmission");
    litLightDir = glGetUniformLocation(litProgram, "uLightDir");
    litLightColor = glGetUniformLocation(litProgram, "uLightColor");
    litAmbient = glGetUniformLocation(litProgram, "uAmbient");
    litMode = glGetUniformLocation(litProgram, "uMode");
    litTime = glGetUniformLocation(litProgram, "uTime");
    litTex = glGetUniformLocation(litProgram, "uTex");
    litUseTex = glGetUniformLocation(litProgram, "uUseTex");
    litFill = glGetUniformLocation(litProgram, "uFill");
    batchMvp = glGetUniformLocation(batchProgram, "uMvp");
    batchTex = glGetUniformLocation(batchProgram, "uTex");

    glGenVertexArrays(1, &batchVao);
    glGenBuffers(1, &batchVbo);
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    glEnableVertexAttribArray(0);
    // The offsets spell out Vertex by hand: three floats of position, two of texture coordinates
    // from float 3, four of colour from float 5. Changing the order or type of its fields means
    // changing these calls and BatchVertex with them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // A single white pixel stands for "no texture": multiplying by it leaves the colour as it is,
    // so plain and textured shapes can use the same shader.
    whiteTexture = MakeTexture(1, 1, {255, 255, 255, 255}, false);
    // The wide soft edge is for particles; the "Circle" sprite gets its own texture with a crisp
    // edge in SpriteTexture.
    circleTexture = MakeTexture(64, 64, CirclePixels(64, 0.6f), true);

    if (!textRenderer->Open(fontPath, error)) return false;
    TextRenderer* texts = textRenderer.get();
    // The measure lives as long as this renderer: the destructor takes it back.
    engine::Text::SetMeasure(
        [texts](const engine::Text& t) { return texts->Measure(const_cast<engine::Text&>(t).runs()); });
    return true;
}

void GlRenderer::SetDrawableSize(int width, int height) {
    // A minimised window may report 0, and Render divides by the width, so both sides are kept at
    // 1 or more.
    drawW = std::max(1, width);
    drawH = std::max(1, height);
}

void GlRenderer::OnPhase(engine::FramePhase phase, engine::World& world) {
    if (phase == engine::FramePhase::Draw) Render(world);
}

// Returns the GPU copy of a mesh, uploading when the cached one is stale, or null when there is
// nothing to draw. Owned meshes are keyed by the Mesh, others by the address of their data. Data
// without an owner has a constant version, so later changes at the same address go unnoticed
// unless the entry is erased first, as PlayRenderTextureCommands does.
const GlRenderer::GpuMesh* GlRenderer::Upload(const engine::MeshData& data, engine::Mesh* owner) {
    const void* key = owner ? static_cast<const void*>(owner) : static_cast<const void*>(&data);
    GpuMesh& m = meshes[key];
    uint64_t version = owner ? owner->version() + 1 : 1;
    // A different mesh at a freed mesh's address has an empty owner Ref, so it uploads afresh.
    bool stale = m.vao == 0 || m.version != version || (owner && m.owner.Get() != owner);
    // Marked as used before any early return, so the clean-up at the end of Render keeps meshes
    // that are still being asked for.
    m.lastUsed = frame;
    if (!stale) return &m;
    // Callers treat null as "skip this mesh". The recorded version is not updated here, so the
    // check is made again on the next request.
    if (!data.Problem().empty() || data.vertices.empty()) return nullptr;
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
    }
    std::vector<Vector3> normals = data.normals;
    // Without one normal per vertex, smooth ones are built by adding each triangle's cross product
    // to its three corners. The product's length grows with the area, so large triangles weigh
    // more. For (0,0,0), (0,0,1), (1,0,0) it is (0,1,0). The sums stay unnormalised because the
    // fragment shader normalises, and it takes a zero normal as straight up.
    if (normals.size() != data.vertices.size()) {
        normals.assign(data.vertices.size(), Vector3::zero());
        for (size_t i = 0; i + 2 < data.triangles.size(); i += 3) {
            auto a = static_cast<size_t>(data.triangles[i]), b = static_cast<size_t>(data.triangles[i + 1]),
                 c = static_cast<size_t>(data.triangles[i + 2]);
            Vector3 n = Vector3::Cross(data.vertices[b] - data.vertices[a], data.vertices[c] - data.vertices[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    std::vector<float> interleaved;
    interleaved.reserve(data.vertices.size() * 8);
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        Vector3 p = data.vertices[i], n = normals[i];
        // Vertices beyond the end of a short uv list get (0, 0), which keeps the stride at eight
        // floats throughout.
        Vector2 uv = i < data.uv.size() ? data.uv[i] : Vector2{};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    std::vector<uint32_t> indices(data.triangles.begin(), data.triangles.end());
    // The vertex array records the attribute pointers and the index buffer binding, so it must be
    // bound before both and unbound before anything else binds an index buffer.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    GLenum usage = owner && owner->isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 usage);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(indices.size());
    // Recorded after the upload, so that the next call with the same version and owner takes the
    // short way out.
    m.version = version;
    m.owner = owner;
    return &m;
}

// Returns the framebuffer that backs a render texture, building it on first use or when the size
// changed. The owner is compared as well, since a new texture may sit at a freed one's address. A
// rebuild ends with the window's framebuffer bound, so callers bind their target after this call.
GlRenderer::GpuTarget* GlRenderer::TargetFor(engine::RenderTexture& texture) {
    GpuTarget& t = targets[&texture];
    int w = std::max(1, texture.width), h = std::max(1, texture.height);
    if (t.fbo && t.owner.Get() == &texture && t.width == w && t.height == h) return &t;
    // The GL names are made once and kept over a resize; just their storage is allocated again
    // below.
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.texture);
        glGenRenderbuffers(1, &t.depth);
    }
    t.owner = &texture;
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Fresh storage has undefined contents, so it starts out fully transparent.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

GLuint GlRenderer::SpriteTexture(const std::string& name) {
    if (name.empty()) return whiteTexture;
    auto it = sprites.find(name);
    // Failures are cached as 0 as well, so a missing file is looked for, and warned about, once
    // per name rather than on each draw.
    if (it != sprites.end()) return it->second ? it->second : whiteTexture;
    GLuint texture = 0;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string file = (content / "sprites" / (name + ".png")).string();
    if (LoadPng(file, w, h, pixels)) {
        texture = MakeTexture(w, h, pixels, true);
        // The pixel size becomes known here, on first use, and is handed to the catalog under the
        // same name.
        engine::SpriteCatalog::Global().SetSize(name, {static_cast<float>(w), static_cast<float>(h)});
    } else if (name == "Circle") {
        texture = MakeTexture(64, 64, CirclePixels(64, 0.04f), true);
    } else {
        engine::Log::Warning("Renderer: no sprite '" + name + "' (looked for " + file + "); drawn as a plain colour");
    }
    sprites[name] = texture;
    return texture ? texture : whiteTexture;
}

// Returns 0 for "untextured", which DrawMesh turns into a flag for the shader. A render texture
// takes precedence over a sprite name, and one that is not created counts as none. A named sprite
// with no file yields the white texture, not 0.
GLuint GlRenderer::MaterialTexture(const engine::Material& material) {
    const engine::MaterialTexture* t = material.GetTexture(engine::Material::MainTexture);
    if (!t) return 0;
    if (engine::RenderTexture* rt = t->renderTexture.Get()) {
        if (!rt->IsCreated()) return 0;
        return TargetFor(*rt)->texture;
    }
    return t->texture.empty() ? 0 : SpriteTexture(t->texture);
}

// Runs before the cameras so that materials sampling a render texture see what was painted into it
// this frame.
void GlRenderer::PlayRenderTextureCommands(engine::World& world) {
    auto* registry = world.GetSystem<engine::AssetRegistry>();
    if (!registry) return;
    for (engine::RenderTexture* rt : registry->FindAll<engine::RenderTexture>()) {
        if (!rt->IsCreated()) continue;
        std::vector<engine::RenderTextureCommand> commands = rt->TakeCommands();
        // Called even with no commands queued, so that the target exists before a camera pass
        // samples it and no rebuild is needed in the middle of that pass.
        GpuTarget* target = TargetFor(*rt);
        if (commands.empty()) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glViewport(0, 0, target->width, target->height);
        glDisable(GL_SCISSOR_TEST);
        // Without a depth test the commands cover each other in the order they were queued.
        glDisable(GL_DEPTH_TEST);
        // A render texture's space runs 0 to 1 over its width and height, y up.
        Matrix4x4 toClip = Matrix4x4::Orthographic(0, 1, 0, 1, -1, 1);
        for (const engine::RenderTextureCommand& c : commands) {
            if (c.kind == engine::RenderTextureCommand::Kind::Clear) {
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                continue;
            }
            // The command carries a shader name and a list of colours, not a material. Rebuilding
            // one lets color() pick the main colour by the same rule as for scene meshes.
            engine::Material brush(c.shader);
            for (const auto& col : c.material.colors) brush.SetColor(col.name, col.value);
            // Queued meshes are copies that live for this call only: upload, draw, free.
            meshes.erase(&c.mesh);
            const GpuMesh* mesh = Upload(c.mesh, nullptr);
            if (!mesh) continue;
            glUseProgram(litProgram);
            // Mode 1 is unlit, so the light, normal and model uniforms left by earlier draws have
            // no effect on the colour. Emission, texture use and fill do have one in this mode and
            // are therefore reset below.
            glUniform1i(litMode, 1);
            glBindVertexArray(mesh->vao);
            Matrix4x4 mvp = toClip * c.matrix;
            glUniformMatrix4fv(litMvp, 1, GL_FALSE, mvp.data());
            Color col = brush.color();
            glUniform4f(litColor, col.r, col.g, col.b, col.a);
            glUniform3f(litEmission, 0, 0, 0);
            glUniform1i(litUseTex, 0);
            glUniform3f(litFill, -1.0f, 0.0f, 0.0f);
            glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            glBindVertexArray(0);
            // The command list is destroyed soon after, and another mesh could then appear at this
            // address, so the entry must not outlive the draw.
            auto it = meshes.find(&c.mesh);
            if (it != meshes.end()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                meshes.erase(it);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderer::CollectFadeDurations(engine::World& world) {
    // Rebuilt each frame, so a button that changes its target, transition or duration takes effect
    // at once. Should two buttons share a target, the later one's duration is used.
    fadeDurations.clear();
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>()) {
        if (b->transition != engine::ButtonTransition::ColorTint) continue;
        if (engine::Graphic* g = b->target()) fadeDurations[g] = b->colors.fadeDuration;
    }
    for (auto it = fades.begin(); it != fades.end();) {
        // Fade states are keyed by address. Once the graphic is gone its reference no longer
        // matches the key, and the entry is dropped before a new graphic can inherit it.
        it = it->second.graphic.Get() == it->first ? std::next(it) : fades.erase(it);
    }
}

// Returns the tint to show now and moves the fade on by one frame's time. With a duration of 0.1 s
// and frames of 0.02 s, progress goes 0.2, 0.4 and so on, reaching the new tint on the fifth call.
// Graphics without a tinting button, or with a duration of 0, take their tint at once.
Color GlRenderer::FadedTint(engine::Graphic& g) {
    auto duration = fadeDurations.find(&g);
    if (duration == fadeDurations.end() || duration->second <= 0) return g.tintColor;
    TintFade& f = fades[&g];
    if (f.graphic.Get() != &g) {
        // The first sight of a graphic starts as a finished fade, so it appears in its present
        // tint instead of fading in from some other colour.
        f = TintFade{&g, g.tintColor, g.tintColor, g.tintColor, 1.0f};
        return g.tintColor;
    }
    if (!(f.to == g.tintColor)) {
        // Starting from the colour on screen, not from the old goal, avoids a jump when the tint
        // changes again halfway through a fade.
        f.from = f.shown;
        f.to = g.tintColor;
        f.progress = 0.0f;
    }
    f.progress = std::min(1.0f, f.progress + frameSeconds / duration->second);
    f.shown = Color::Lerp(f.from, f.to, f.progress);
    return f.shown;
}

// Keeps the off-screen target for the scaled 3D view and allocates storage again just when the
// size differs. The contents are undefined after that; Render clears them before drawing. Linear
// filtering smooths the stretch onto the window.
void GlRenderer::PrepareSceneTarget(int width, int height) {
    if (sceneFbo && sceneW == width && sceneH == height) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    sceneW = width;
    sceneH = height;
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Render(engine::World& world) {
    ++frame;
    time = world.time().time;
    // Tint fades use the unscaled frame time, while the water ripples follow the world's time read
    // above.
    frameSeconds = world.time().unscaledDeltaTime;
    CollectFadeDurations(world);
    // Reset first, so a world without a light gets the defaults rather than the last light that
    // was seen.
    light = Light{};
    if (game::Light* l = game::Light::Find(world)) {
        light.direction = l->direction();
        light.color = l->color * l->intensity;
        light.ambient = l->ambientColor;
    }
    PlayRenderTextureCommands(world);
    // Gathered once and shared: the cameras draw the world-space entries, DrawScreenUi the rest.
    std::vector<engine::UiGraphicEntry> ui = engine::CollectUiGraphics(world);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW, drawH);
    // A clear obeys the scissor, so one left on would leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The 3D view may be drawn at a share of the window's pixels and stretched onto it; the UI
    // always gets every pixel.
    float scale = std::clamp(engine::RenderSystem::Of(world).quality().renderScale, 0.1f, 2.0f);
    // A scale within 1 percent of full size draws straight to the window and saves the extra pass.
    bool scaled = std::fabs(scale - 1.0f) > 0.01f;
    if (scaled) {
        PrepareSceneTarget(std::max(1, static_cast<int>(std::lround(drawW * scale))),
                           std::max(1, static_cast<int>(std::lround(drawH * scale))));
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, sceneW, sceneH);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    screenFbo = scaled ? sceneFbo : 0;
    // Taken from the rounded size, not the setting, so camera rectangles fit the real target. A
    // width of 1001 at scale 0.5 rounds to 501, which gives about 0.5005.
    screenScale = scaled ? static_cast<float>(sceneW) / static_cast<float>(drawW) : 1.0f;
    for (engine::Camera* camera : engine::RenderSystem::Of(world).cameras()) DrawCamera(world, *camera, ui);
    if (scaled) {
        // Drawn as a quad rather than blitted: a multisampled window cannot be a blit's target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, drawW, drawH);
        glDisable(GL_DEPTH_TEST);
        // The scene's pixels must replace the window's. With blending on, alpha values left in the
        // scene would let the black background through.
        glDisable(GL_BLEND);
        BeginBatch(Matrix4x4::Orthographic(0, 1, 0, 1, -1, 1));
        SetBatchScissor(std::nullopt);
        SetBatchTexture(sceneColor);
        static const Vector3 Corners[4] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
        static const Vector2 Uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        AddQuad(Corners, Uvs, Color::white());
        // Must happen while the window is bound and blending is off, because triangles are drawn
        // with the state in force at the flush.
        FlushBatch();
    }
    DrawScreenUi(ui);

    // Meshes not drawn for a while (destroyed run-time meshes) give their buffers back.
    for (auto it = meshes.begin(); it != meshes.end();) {
        // At 60 frames per second this is about two seconds. A mesh that returns later is simply
        // uploaded again.
        if (frame - it->second.lastUsed > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ebo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        engine::RenderTexture* owner = it->second.owner.Get();
        // A target goes as soon as its texture is destroyed or released, however recently it was
        // used.
        if (!owner || !owner->IsCreated()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.texture);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws what one camera sees, into its own render texture or the shared screen target. The order
// matters: opaque meshes, transparent meshes, strips, particles, then world-space UI. Depth writes
// and the window's framebuffer are restored at the end.
void GlRenderer::DrawCamera(engine::World& world, engine::Camera& camera,
                            const std::vector<engine::UiGraphicEntry>& ui) {
    GLuint fbo = screenFbo;
    float pixelScale = screenScale;
    if (engine::RenderTexture* rt = camera.targetTexture.Get()) {
        if (!rt->IsCreated()) rt->Create();
        fbo = TargetFor(*rt)->fbo;
        // The render scale applies to the shared screen target; a render texture is drawn at its
        // own size.
        pixelScale = 1.0f;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    Rect px = camera.pixelRect();
    // At a screen scale of 0.5, a camera covering 960 by 1080 pixels at x 960 draws 480 by 540 at
    // x 480.
    px = {px.x * pixelScale, px.y * pixelScale, px.width * pixelScale, px.height * pixelScale};
    // The camera's pixels are the input system's screen pixels, which are the drawable's.
    auto x = static_cast<GLint>(px.x), y = static_cast<GLint>(px.y);
    auto w = static_cast<GLsizei>(px.width), h = static_cast<GLsizei>(px.height);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit a clear but the scissor does. Without it, a small camera's clear
    // would wipe what earlier cameras drew around it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (camera.clearFlags == engine::CameraClearFlags::SolidColor) {
        Color b = camera.backgroundColor;
        glClearColor(b.r, b.g, b.b, b.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == engine::CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    Matrix4x4 vp = camera.viewProjectionMatrix();
    engine::Frustum frustum = camera.frustum();
    Vector3 eye = camera.transform().position();
    std::vector<MeshDraw> opaque, transparent;
    std::vector<engine::ParticleSystem*> particles;
    std::vector<engine::StripRenderer*> strips;
    for (engine::Renderer* r : engine::RenderSystem::Of(world).renderers()) {
        // Sorts the renderers into four lists by kind. Meshes are also tested against the view
        // frustum; strips and particles are not culled here.
        if (!camera.DrawsLayer(r->gameObject().layer())) continue;
        if (auto* ps = dynamic_cast<engine::ParticleSystem*>(r)) {
            if (ps->particleCount() > 0) particles.push_back(ps);
            continue;
        }
        if (auto* strip = dynamic_cast<engine::StripRenderer*>(r)) {
            strips.push_back(strip);
            continue;
        }
        auto* mr = dynamic_cast<engine::MeshRenderer*>(r);
        if (!mr) continue;
        const engine::MeshData& data = mr->meshData();
        if (data.vertices.empty() || !frustum.Intersects(mr->bounds())) continue;
        // Just the first material is used, and its colour alone decides the list: alpha 0.5 goes
        // to the transparent meshes, alpha 1 to the opaque ones. A see-through texture does not
        // make a mesh transparent.
        const engine::Material* material = mr->RenderMaterial(0);
        // Holds a pointer to the renderer's mesh data, not a copy, so these entries must not be
        // kept beyond this call.
        MeshDraw d{&data,
                   mr->mesh,
                   mr->localToWorldMatrix(),
                   material,
                   (mr->bounds().center - eye).magnitude(),
                   mr->localBounds()};
        (MaterialColor(material).a < 0.999f ? transparent : opaque).push_back(d);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles are shown from both sides, so their winding does not matter.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Opaque meshes fill the depth buffer first, so the blended things that follow are hidden
    // where they lie behind.
    for (const MeshDraw& d : opaque) DrawMesh(d, vp);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against depth but no longer write it; otherwise a near
    // pane would hide whatever is drawn behind it later.
    glDepthMask(GL_FALSE);
    // Farthest first, since each layer blends over what is already there. Distance is taken to the
    // centre of the bounds, so large meshes that overlap or cross may still come out in the wrong
    // order.
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
    for (const MeshDraw& d : transparent) DrawMesh(d, vp);

    for (engine::StripRenderer* s : strips) DrawStrip(*s, camera);
    for (engine::ParticleSystem* p : particles) DrawParticles(*p, camera);

    // World-space canvases belong to the cameras that draw their layer.
    BeginBatch(vp);
    for (const engine::UiGraphicEntry& e : ui) {
        engine::Graphic* g = e.graphic.Get();
        // A canvas entry can outlive its graphic, hence the null test before the layer is read.
        if (!e.worldSpace || !e.drawn || !g || !camera.DrawsLayer(g->gameObject().layer())) continue;
        DrawGraphic(e, WorldPixelsPerUnit(*g, vp, px));
    }
    // The queued triangles must go out before the depth mask and framebuffer below change.
    FlushBatch();
    // Clearing depth obeys this mask too. Left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW, drawH);
}

// Expects the caller to have set depth, blending and framebuffer. Uniforms keep their values in
// the program between draws, so each one the shader reads is set again here, even when the mesh
// does not use the feature.
void GlRenderer::DrawMesh(const MeshDraw& d, const Matrix4x4& vp) {
    const GpuMesh* mesh = Upload(*d.data, d.owner.Get());
    if (!mesh) return;
    glUseProgram(litProgram);
    Matrix4x4 mvp = vp * d.model;
    glUniformMatrix4fv(litMvp, 1, GL_FALSE, mvp.data());
    glUniformMatrix4fv(litModel, 1, GL_FALSE, d.model.data());
    Matrix4x4 n = NormalMatrix(d.model);
    // The upper-left 3 by 3 part, written column by column as GL expects when it is told not to
    // transpose. Translation is left out because it must not affect directions.
    float n3[9] = {n(0, 0), n(1, 0), n(2, 0), n(0, 1), n(1, 1), n(2, 1), n(0, 2), n(1, 2), n(2, 2)};
    glUniformMatrix3fv(litNormal, 1, GL_FALSE, n3);
    Color c = MaterialColor(d.material);
    glUniform4f(litColor, c.r, c.g, c.b, c.a);
    Color e = d.material && d.material->HasColor("_EmissionColor") ? d.material->GetColor("_EmissionColor")
                                                                   : Color{0, 0, 0, 0};
    glUniform3f(litEmission, e.r, e.g, e.b);
    glUniform3f(litLightDir, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(litLightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(litAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
    int mode = 0;
    if (d.material) {
        // The kind of shading is found by a word within the shader's name, and "Water" is tried
        // first, so a name containing both words is drawn as water.
        const std::string& shader = d.material->shaderName();
        if (shader.find("Water") != std::string::npos)
            mode = 2;
        else if (shader.find("Unlit") != std::string::npos)
            mode = 1;
    }
    glUniform1i(litMode, mode);
    glUniform1f(litTime, static_cast<float>(time));
    // The bounds give the shader the mesh's lowest and highest point in its own space. With
    // heights from -1 to 3 and a fill of 0.25, pixels above -1 + 0.25 * 4 = 0 are discarded. A
    // negative share turns the cut off, so a fill of 0 remains a valid, empty tank.
    if (d.material && d.material->HasFloat("_Fill")) {
        glUniform3f(litFill, std::clamp(d.material->GetFloat("_Fill"), 0.0f, 1.0f), d.localBounds.min().y,
                    d.localBounds.max().y);
    } else {
        glUniform3f(litFill, -1.0f, 0.0f, 0.0f);
    }
    GLuint tex = d.material ? MaterialTexture(*d.material) : 0;
    glUniform1i(litUseTex, tex ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture);
    glUniform1i(litTex, 0);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Draws each particle as a square facing the camera. They are blended in the system's own order,
// without sorting by distance.
void GlRenderer::DrawParticles(engine::ParticleSystem& system, const engine::Camera& camera) {
    Matrix4x4 toWorld = camera.cameraToWorldMatrix();
    // The camera's sideways and upward directions in world space. Normalising removes scale from
    // the camera's transform, so it cannot change the size of the particles.
    Vector3 right = toWorld.MultiplyVector(Vector3::right()).normalized();
    Vector3 up = toWorld.MultiplyVector(Vector3::up()).normalized();
    Color tint = MaterialColor(system.RenderMaterial(0));
    BeginBatch(camera.viewProjectionMatrix());
    SetBatchTexture(circleTexture);
    static const Vector2 Uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const engine::Particle& p : system.particles()) {
        Vector3 c = system.WorldPosition(p);
        // The size is the full edge length, so 0.2 puts the corners 0.1 to each side of the
        // centre.
        float s = p.size * 0.5f;
        Vector3 corners[4] = {c - right * s - up * s, c - right * s + up * s, c + right * s + up * s,
                              c + right * s - up * s};
        AddQuad(corners, Uvs, p.color * tint);
    }
    FlushBatch();
}

// Draws a line or trail as a flat ribbon that turns to face the camera, with one pair of edge
// points for each point of the strip.
void GlRenderer::DrawStrip(engine::StripRenderer& strip, const engine::Camera& camera) {
    std::vector<Vector3> points = strip.WorldPositions();
    if (auto* line = dynamic_cast<engine::LineRenderer*>(&strip); line && line->loop && points.size() > 2) {
        // Repeating the first point closes the loop, and the segment code below needs no special
        // case for it.
        points.push_back(points.front());
    }
    // One point has no direction, and the division by size - 1 below would be by zero.
    if (points.size() < 2) return;
    Vector3 eye = camera.transform().position();
    Color tint = MaterialColor(strip.RenderMaterial(0));
    BeginBatch(camera.viewProjectionMatrix());
    SetBatchTexture(whiteTexture);
    std::vector<Vertex> left, rightSide;
    for (size_t i = 0; i < points.size(); ++i) {
        // Runs from 0 to 1 by index, not by length: with five points the third gets 0.5 wherever
        // it lies. Width and colour are looked up with it.
        float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        // The direction goes from the previous point to the next, which softens corners; the two
        // end points use their single neighbour.
        Vector3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
        // At right angles to both the line and the view ray, which is what turns the ribbon's flat
        // side to the eye.
        Vector3 side = Vector3::Cross(along, eye - points[i]);
        float len = side.magnitude();
        // Scales the side to half the width: width 0.4 and length 5 give a factor of 0.04 and an
        // offset of 0.2. When the line points at the eye or its neighbours coincide, the length is
        // near 0, and the ribbon narrows to nothing there instead of dividing by it.
        side = len > 1e-6f ? side * (strip.WidthAt(t) * 0.5f / len) : Vector3::zero();
        Color c = strip.ColorAt(t) * tint;
        Vector3 a = points[i] - side, b = points[i] + side;
        left.push_back({a.x, a.y, a.z, t, 0, c.r, c.g, c.b, c.a});
        rightSide.push_back({b.x, b.y, b.z, t, 1, c.r, c.g, c.b, c.a});
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AddTriangle(left[i], rightSide[i], rightSide[i + 1]);
        AddTriangle(left[i], rightSide[i + 1], left[i + 1]);
    }
    FlushBatch();
}

// Adds one text, image or plain rectangle to the batch. It sets the batch texture but relies on
// the caller for matrix, scissor and the final flush. Positions are worked out as fractions of the
// rectangle and mapped onto its four world corners, so rotation and scale come along.
void GlRenderer::DrawGraphic(const engine::UiGraphicEntry& entry, float pixelsPerUnit) {
    engine::Graphic* g = entry.graphic.Get();
    if (!g) return;
    engine::RectTransform& rt = g->rectTransform();
    std::array<Vector3, 4> corners = rt.GetWorldCorners();
    Rect local = rt.rect();
    // Also protects the divisions in fractionOf.
    if (local.width <= 0 || local.height <= 0) return;
    // In a rectangle starting at x -50 and 200 wide, x 0 becomes 0.25.
    auto fractionOf = [&](Vector2 p) { return Vector2{(p.x - local.x) / local.width, (p.y - local.y) / local.height}; };

    if (auto* text = dynamic_cast<engine::Text*>(g)) {
        std::vector<GlyphQuad> quads;
        // A copy, so the tint and group alpha multiplied in below do not build up in the component
        // from frame to frame.
        std::vector<engine::TextRun> runs = text->runs();
        Color tint = FadedTint(*g);
        float groupAlpha = engine::CanvasGroup::GroupAlpha(g->gameObject());
        for (engine::TextRun& run : runs) {
            run.color = run.color * tint;
            run.color.a *= groupAlpha;
        }
        textRenderer->Layout(runs, local, text->alignment, pixelsPerUnit, quads);
        SetBatchTexture(textRenderer->atlas());
        for (const GlyphQuad& q : quads) {
            // The corners run bottom left, top left, top right, bottom right, and the texture
            // coordinates below must follow the same order.
            Vector3 c[4] = {
                MapToCorners(corners, fractionOf(q.min)), MapToCorners(corners, fractionOf({q.min.x, q.max.y})),
                MapToCorners(corners, fractionOf(q.max)), MapToCorners(corners, fractionOf({q.max.x, q.min.y}))};
            Vector2 uv[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
            AddQuad(c, uv, q.color);
        }
        return;
    }
    auto* image = dynamic_cast<engine::Image*>(g);
    Color color = g->color * FadedTint(*g);
    color.a *= engine::CanvasGroup::GroupAlpha(g->gameObject());
    // Leaving before SpriteTexture means an invisible image neither loads its file nor breaks up
    // the batch.
    if (color.a <= 0.0f) return;
    GLuint texture = image ? SpriteTexture(image->activeSprite()) : whiteTexture;
    SetBatchTexture(texture);
    Rect drawRect = image ? image->DrawRect() : local;
    // An image may be drawn in a different rectangle from its own, so toWorld goes through two
    // steps. If the drawn part spans 0.25 to 0.75 across, a fraction of 1 within it lands at 0.75
    // of the whole.
    Vector2 d0 = fractionOf({drawRect.x, drawRect.y});
    Vector2 d1 = fractionOf({drawRect.xMax(), drawRect.yMax()});
    auto toWorld = [&](Vector2 f) {
        return MapToCorners(corners, {d0.x + (d1.x - d0.x) * f.x, d0.y + (d1.y - d0.y) * f.y});
    };
    if (image && image->type == engine::ImageType::Filled && image->fillMethod != engine::FillMethod::Horizontal &&
        image->fillMethod != engine::FillMethod::Vertical) {
        std::vector<Vector2> fan =
            RadialFillFan(image->fillMethod, image->fillOrigin, image->clampedFillAmount(), image->fillClockwise);
        // The first point is shared by all triangles of the fan, so five points make three
        // triangles and fewer than three draw nothing. Each point serves as position and texture
        // coordinate at once, so filling uncovers the picture instead of squeezing it.
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            Vector2 f[3] = {fan[0], fan[i], fan[i + 1]};
            Vertex v[3];
            for (int k = 0; k < 3; ++k) {
                Vector3 p = toWorld(f[k]);
                v[k] = {p.x, p.y, p.z, f[k].x, f[k].y, color.r, color.g, color.b, color.a};
            }
            AddTriangle(v[0], v[1], v[2]);
        }
        return;
    }
    Vector2 f0{0, 0}, f1{1, 1};
    if (image && image->type == engine::ImageType::Filled) {
        Rect filled = image->FilledRect();
        // The filled part as fractions of the drawn rectangle. With x 10 and width 100, a fill
        // from 10 to 40 gives 0 to 0.3, and the same numbers crop the texture.
        f0 = {(filled.x - drawRect.x) / drawRect.width, (filled.y - drawRect.y) / drawRect.height};
        f1 = {(filled.xMax() - drawRect.x) / drawRect.width, (filled.yMax() - drawRect.y) / drawRect.height};
        if (f1.x <= f0.x || f1.y <= f0.y) return;
    }
    Vector3 c[4] = {toWorld(f0), toWorld({f0.x, f1.y}), toWorld(f1), toWorld({f1.x, f0.y})};
    Vector2 uv[4] = {f0, {f0.x, f1.y}, f1, {f1.x, f0.y}};
    AddQuad(c, uv, color);
}

void GlRenderer::DrawScreenUi(const std::vector<engine::UiGraphicEntry>& ui) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawW, drawH);
    // Later entries cover earlier ones, so the order of the list alone decides what is in front.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A screen-space canvas places its objects so that world units are screen pixels, y up.
    BeginBatch(Matrix4x4::Orthographic(0, static_cast<float>(drawW), 0, static_cast<float>(drawH), -1000, 1000));
    for (const engine::UiGraphicEntry& e : ui) {
        if (e.worldSpace || !e.drawn || !e.graphic) continue;
        // An empty clip area hides the graphic completely, so it is skipped before any layout
        // work.
        if (e.clipped && (e.clipRect.width <= 0 || e.clipRect.height <= 0)) continue;
        SetBatchScissor(e.clipped ? std::optional<Rect>(e.clipRect) : std::nullopt);
        engine::Canvas* canvas = e.canvas.Get();
        float scale = canvas ? canvas->currentScaleFactor() : 1.0f;
        // Text is rasterised for its final size: a canvas factor of 2 and an object scale of 1.5
        // give 3 pixels per unit. The absolute value allows for mirrored objects, and the lower
        // limit keeps the size above zero.
        engine::Vector3 s = e.graphic.Get()->gameObject().transform().lossyScale();
        DrawGraphic(e, std::max(0.1f, scale * std::max(std::fabs(s.x), std::fabs(s.y))));
    }
    FlushBatch();
    // The scissor setting outlives the frame, so it is reset here; otherwise the next batch, even
    // a camera's, would be cut to the last clip rectangle.
    SetBatchScissor(std::nullopt);
    glDisable(GL_SCISSOR_TEST);
}

// Sends what is still queued under the old matrix before switching. Texture and scissor carry over
// from the previous batch.
void GlRenderer::BeginBatch(const Matrix4x4& mvp) {
    FlushBatch();
    batchMatrix = mvp;
}

void GlRenderer::SetBatchTexture(GLuint texture) {
    // Neighbouring shapes with the same texture stay in one draw call. The flush must come before
    // the assignment, since queued triangles belong to the old texture.
    if (texture == batchTexture) return;
    FlushBatch();
    batchTexture = texture;
}

void GlRenderer::SetBatchScissor(std::optional<Rect> scissor) {
    // An unchanged clip, including none at all, keeps the batch going.
    if (scissor == batchScissor) return;
    FlushBatch();
    batchScissor = scissor;
}

// Takes the corners in order around the edge and splits the quad along the diagonal from corner 0
// to corner 2.
void GlRenderer::AddQuad(const Vector3 c[4], const Vector2 uv[4], Color color) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {c[i].x, c[i].y, c[i].z, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a};
    AddTriangle(v[0], v[1], v[2]);
    AddTriangle(v[0], v[2], v[3]);
}

void GlRenderer::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    batch.push_back(a);
    batch.push_back(b);
    batch.push_back(c);
}

// Draws the queued triangles with the framebuffer, depth and blend state bound at this moment, so
// those must be changed after a flush and not between adding and flushing. An empty batch changes
// no GL state, not even the scissor.
void GlRenderer::FlushBatch() {
    if (batch.empty()) return;
    if (batchScissor) {
        glEnable(GL_SCISSOR_TEST);
        // GL takes whole pixels: x 10.6 with width 20.2 becomes 10 and 21.
        glScissor(static_cast<GLint>(std::floor(batchScissor->x)), static_cast<GLint>(std::floor(batchScissor->y)),
                  static_cast<GLsizei>(std::ceil(batchScissor->width)),
                  static_cast<GLsizei>(std::ceil(batchScissor->height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(batchProgram);
    glUniformMatrix4fv(batchMvp, 1, GL_FALSE, batchMatrix.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture ? batchTexture : whiteTexture);
    glUniform1i(batchTex, 0);
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    // Allocates the buffer anew on each flush, so a batch can have any size and need not wait for
    // an earlier draw still reading the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    glBindVertexArray(0);
    batch.clear();
}

// Returns the window's pixels as RGBA with the top row first. Call it after drawing and before the
// buffers are swapped, because the back buffer is undefined after a swap.
std::vector<uint8_t> GlRenderer::ReadPixels() const {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(drawW) * drawH * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawW, drawH, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom; images start at the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(drawW) * 4;
    for (int y = 0; y < drawH; ++y) {
        // With 720 rows, row 0 of the result comes from row 719 of what GL returned.
        std::copy_n(bottomUp.begin() + static_cast<long>(static_cast<size_t>(drawH - 1 - y) * row), row,
                    topDown.begin() + static_cast<long>(static_cast<size_t>(y) * row));
    }
    // The window is opaque: alpha left by blending must not make the saved image see-through.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}

}  // namespace app
