/*
 * Records clears and mesh draws as commands for a renderer to play later. Clear and DrawMesh mark
 * the texture created and queue through Push, which bounds the list, and TakeCommands hands the
 * list over.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"

namespace engine {

// The clear and draw counts survive a release.
void RenderTexture::Release() {
    created = false;
    commands.clear();
}

void RenderTexture::Clear(Color color) {
    Create();
    ++clears;
    clearColor = color;
    // Whatever was queued before is painted over.
    commands.clear();
    RenderTextureCommand c;
    c.kind = RenderTextureCommand::Kind::Clear;
    c.clearColor = color;
    Push(std::move(c));
}

bool RenderTexture::DrawMesh(const MeshData& mesh, const Material& material, int pass, const Matrix4x4& matrix) {
    // Checked first, so a refused draw neither creates the texture nor counts.
    if (pass < 0 || pass >= material.passCount()) {
        Log::Error(Str("Render texture '", name(), "': material '", material.name(), "' has no pass ", pass,
                       " (it has ", material.passCount(), ")"));
        return false;
    }
    Create();
    ++draws;
    RenderTextureCommand c;
    c.kind = RenderTextureCommand::Kind::DrawMesh;
    c.mesh = mesh;
    c.shader = material.shaderName();
    c.material = material.properties();
    c.pass = pass;
    c.matrix = matrix;
    Push(std::move(c));
    return true;
}

void RenderTexture::Push(RenderTextureCommand command) {
    if (commands.size() >= MaxPendingCommands) {
        // Warns once per texture, since a full queue would otherwise log at every draw.
        if (!warnedOverflow) {
            Log::Warning(Str("Render texture '", name(), "': nothing takes its drawing; the oldest draws are dropped"));
            warnedOverflow = true;
        }
        // Keep the clear at the front so the texture still starts from its colour.
        size_t first = commands.front().kind == RenderTextureCommand::Kind::Clear ? 1 : 0;
        commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(first));
    }
    commands.push_back(std::move(command));
}

std::vector<RenderTextureCommand> RenderTexture::TakeCommands() {
    std::vector<RenderTextureCommand> out;
    // The swap empties the queue without copying any mesh.
    out.swap(commands);
    return out;
}

void RenderTexture::Reflect(Reflector& r) {
    r.Field("width", width);
    r.Field("height", height);
    r.Field("depth", depth);
}

}  // namespace engine
