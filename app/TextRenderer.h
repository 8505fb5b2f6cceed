#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/Gl.h"
#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTypes.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

/// One glyph to draw: a rectangle in the text's local units (y up) and its place in the atlas.
struct GlyphQuad {
    engine::Vector2 min, max;
    engine::Vector2 uvMin, uvMax;
    engine::Color color;
};

/// Text through SDL2_ttf: fonts opened per pixel size and style, each glyph rasterised once
/// into one atlas texture (white, coverage in alpha), so a whole canvas of text draws in few
/// batches. Needs a current GL context for its whole life.
class TextRenderer {
public:
    static constexpr int AtlasSize = 1024;
    /// Larger text is drawn from glyphs of this size, scaled up.
    static constexpr int MaxGlyphPixels = 128;

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Opens the regular face (and the bold and oblique faces beside it when they exist) and
    /// makes the glyph atlas.
    bool Open(const std::string& regularFontPath, std::string& error);
    /// The faces alone, for measuring without a GL context (headless runs lay text out as the
    /// window does). Layout needs Open.
    bool OpenFonts(const std::string& regularFontPath, std::string& error);

    /// Places the runs inside `rect` (local units, y up) with the alignment, wrapping at the
    /// rectangle's width, rasterised at `pixelsPerUnit` pixels per local unit.
    void Layout(const std::vector<engine::TextRun>& runs, engine::Rect rect, engine::TextAnchor alignment,
                float pixelsPerUnit, std::vector<GlyphQuad>& out);
    /// The unwrapped size of the runs in their own units.
    engine::Vector2 Measure(const std::vector<engine::TextRun>& runs);

    GLuint atlas() const { return atlasTexture; }
    /// Counts the atlas's restarts; glyph places from before a restart are stale.
    uint32_t atlasGeneration() const { return generation; }

private:
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;
        int advance = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int ascent = 0;
        int lineSkip = 0;
    };
    using FaceKey = std::tuple<int, bool, bool>;
    using GlyphKey = std::tuple<uint32_t, int, bool, bool>;

    void LayoutOnce(const std::vector<engine::TextRun>& runs, engine::Rect rect, engine::TextAnchor alignment,
                    float pixelsPerUnit, std::vector<GlyphQuad>& out);
    Face* FaceFor(int pixels, bool bold, bool italic);
    const Glyph* GlyphFor(uint32_t codepoint, int pixels, bool bold, bool italic);
    void ResetAtlas();

    std::string fontPaths[4];
    std::map<FaceKey, Face> faces;
    std::map<GlyphKey, Glyph> glyphs;
    GLuint atlasTexture = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint32_t generation = 0;
};

}  // namespace app
