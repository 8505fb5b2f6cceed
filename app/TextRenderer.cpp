/*
 * Turns styled text runs into textured quads, or just into a size. Fonts are cached per pixel size
 * and style, and glyphs are rasterised on first use into one atlas that is packed in rows. Layout
 * breaks the runs into lines and then emits a quad for each visible glyph, while Measure asks the
 * fonts alone and never touches the atlas. When the atlas is full it is emptied and its generation
 * goes up, which makes every glyph place and glyph pointer handed out earlier stale. OpenFonts or
 * Open must succeed first, and Layout needs Open because it uploads to the texture.
 */
#include "app/TextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/Utf8.h"
#include "engine/core/Log.h"

namespace app {

using engine::Vector2;

TextRenderer::~TextRenderer() {
    for (auto& [key, face] : faces) {
        // A face that failed to open stays in the cache with a null font.
        if (face.font) TTF_CloseFont(face.font);
    }
    // The texture name is still 0 when only OpenFonts ran, so no GL call is made without a
    // context.
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
}

bool TextRenderer::Open(const std::string& regularFontPath, std::string& error) {
    // Fonts come first, so a bad path fails before any GL object exists.
    if (!OpenFonts(regularFontPath, error)) return false;
    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ResetAtlas();
    return true;
}

bool TextRenderer::OpenFonts(const std::string& regularFontPath, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(regularFontPath, ec)) {
        error = "no font at " + regularFontPath;
        return false;
    }
    // The family's other faces sit beside the regular one as NAME-Bold, NAME-Oblique, NAME-BoldOblique.
    fs::path regular(regularFontPath);
    // For /f/Sans.ttf the stem is /f/Sans and the bold candidate becomes /f/Sans-Bold.ttf. A
    // candidate that is not on disk leaves an empty path, which FaceFor takes as the sign to fall
    // back to the regular file.
    std::string stem = (regular.parent_path() / regular.stem()).string();
    std::string ext = regular.extension().string();
    const std::string variants[4] = {regularFontPath, stem + "-Bold" + ext, stem + "-Oblique" + ext,
                                     stem + "-BoldOblique" + ext};
    for (int i = 0; i < 4; ++i) fontPaths[i] = fs::is_regular_file(variants[i], ec) ? variants[i] : std::string();
    // Opening one size proves that the file really is a font; the face stays cached for later use.
    if (!FaceFor(16, false, false)) {
        error = std::string("cannot open the font ") + regularFontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

// Uploads a fully transparent texture and forgets all glyphs together with the packing position.
// These must change together: a glyph entry kept past this point would name a place that new
// glyphs will overwrite. The texture must already exist.
void TextRenderer::ResetAtlas() {
    std::vector<uint8_t> clear(static_cast<size_t>(AtlasSize) * AtlasSize * 4, 0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AtlasSize, AtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glyphs.clear();
    shelfX = shelfY = shelfHeight = 0;
    ++generation;
}

TextRenderer::Face* TextRenderer::FaceFor(int pixels, bool bold, bool italic) {
    FaceKey key{pixels, bold, italic};
    auto it = faces.find(key);
    // A null font is a remembered failure, so a broken file is not opened again for each glyph.
    if (it != faces.end()) return it->second.font ? &it->second : nullptr;
    // Matches the order of fontPaths: 0 regular, 1 bold, 2 oblique, 3 both.
    int variant = (bold ? 1 : 0) + (italic ? 2 : 0);
    const std::string& path = fontPaths[variant].empty() ? fontPaths[0] : fontPaths[variant];
    Face face;
    face.font = TTF_OpenFont(path.c_str(), pixels);
    if (face.font) {
        if (fontPaths[variant].empty()) {
            // No such face on disk: let the rasteriser slant or thicken the regular one.
            TTF_SetFontStyle(face.font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
        }
        face.ascent = TTF_FontAscent(face.font);
        face.lineSkip = TTF_FontLineSkip(face.font);
    }
    // Callers may keep the returned pointer while other faces are added, since std::map does not
    // move its elements.
    auto& stored = faces[key] = face;
    return stored.font ? &stored : nullptr;
}

// Returns the cached glyph or rasterises and packs it. The pointer holds only until the atlas
// restarts, and a restart can happen inside any call that misses the cache.
const TextRenderer::Glyph* TextRenderer::GlyphFor(uint32_t codepoint, int pixels, bool bold, bool italic) {
    GlyphKey key{codepoint, pixels, bold, italic};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;
    Face* face = FaceFor(pixels, bold, italic);
    if (!face) return nullptr;
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face->font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        // A character the font lacks is drawn as a question mark. The key was built before this,
        // so the result is normally cached under the character that was asked for and the lookup
        // is not repeated.
        codepoint = '?';
        TTF_GlyphMetrics32(face->font, codepoint, &minx, &maxx, &miny, &maxy, &advance);
    }
    glyph.advance = advance;
    // Blanks keep a zero width and height, which tells LayoutOnce to advance the pen without
    // emitting a quad.
    if (codepoint != ' ' && codepoint != '\t') {
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, codepoint, SDL_Color{255, 255, 255, 255});
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (rgba) {
            int w = rgba->w, h = rgba->h;
            // Glyphs fill a row from left to right, and a new row starts below the tallest glyph
            // of the last one. With shelfX 1000 and a glyph 30 wide, 1031 exceeds 1024, so the
            // glyph goes to x 0; if the row was at y 0 and 20 high, the new one is at y 21.
            if (shelfX + w + 1 > AtlasSize) {
                shelfX = 0;
                shelfY += shelfHeight + 1;
                shelfHeight = 0;
            }
            if (shelfY + h + 1 > AtlasSize) {
                // Full: start over. The glyphs drawn this frame are laid out again next frame.
                SDL_FreeSurface(rgba);
                ResetAtlas();
                return GlyphFor(codepoint, pixels, bold, italic);
            }
            std::vector<uint8_t> pixelsOut(static_cast<size_t>(w) * h * 4);
            for (int y = 0; y < h; ++y) {
                // Rows are stepped by pitch, since SDL may pad them beyond four bytes per pixel.
                const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                for (int x = 0; x < w; ++x) {
                    uint8_t* o = &pixelsOut[(static_cast<size_t>(y) * w + x) * 4];
                    // Only the coverage is kept, in alpha. The colour stays white so that one
                    // cached glyph serves runs of any colour.
                    o[0] = o[1] = o[2] = 255;
                    o[3] = row[x * 4 + 3];
                }
            }
            glBindTexture(GL_TEXTURE_2D, atlasTexture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX, shelfY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixelsOut.data());
            glyph.x = shelfX;
            glyph.y = shelfY;
            glyph.w = w;
            glyph.h = h;
            // The one-texel gap keeps linear filtering from blending in the neighbouring glyph.
            shelfX += w + 1;
            shelfHeight = std::max(shelfHeight, h);
            SDL_FreeSurface(rgba);
        }
    }
    return &(glyphs[key] = glyph);
}

namespace {

struct Placed {
    uint32_t codepoint;
    // Index into the caller's runs, from which the second pass takes size, style and colour again.
    size_t run;
    float x;        // pen position in units from the line start
    float advance;  // units
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
    float ascent = 0;
    float height = 0;
};

}  // namespace

void TextRenderer::Layout(const std::vector<engine::TextRun>& runs, engine::Rect rect, engine::TextAnchor alignment,
                          float pixelsPerUnit, std::vector<GlyphQuad>& out) {
    // Only quads from this index on belong to this text; what the caller had collected before
    // stays in place if the pass is repeated.
    size_t start = out.size();
    uint32_t before = generation;
    LayoutOnce(runs, rect, alignment, pixelsPerUnit, out);
    if (generation != before) {
        // The atlas filled up and started over part way: place this text again on the new one.
        out.resize(start);
        LayoutOnce(runs, rect, alignment, pixelsPerUnit, out);
    }
}

void TextRenderer::LayoutOnce(const std::vector<engine::TextRun>& runs, engine::Rect rect, engine::TextAnchor alignment,
                              float pixelsPerUnit, std::vector<GlyphQuad>& out) {
    if (pixelsPerUnit <= 0) return;
    auto pixelsFor = [&](const engine::TextRun& run) {
        // Size 20 at 1.5 pixels per unit gives 30 px. Size 200 at 1 is capped at 128 px, and the
        // units-per-pixel factor of 200/128 = 1.5625 scales metrics and quads back up to the
        // requested size.
        return std::clamp(static_cast<int>(std::lround(run.size * pixelsPerUnit)), 4, MaxGlyphPixels);
    };
    std::vector<Line> lines(1);
    float wrapWidth = rect.width;
    // SIZE_MAX means the current line has no space to break at yet.
    size_t lastSpace = SIZE_MAX;
    auto newLine = [&] {
        lines.emplace_back();
        lastSpace = SIZE_MAX;
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        const engine::TextRun& run = runs[r];
        int px = pixelsFor(run);
        Face* face = FaceFor(px, run.bold, run.italic);
        if (!face) continue;
        float unitsPerPixel = run.size / static_cast<float>(px);
        for (uint32_t cp : DecodeUtf8(run.text)) {
            Line* line = &lines.back();
            line->ascent = std::max(line->ascent, face->ascent * unitsPerPixel);
            line->height = std::max(line->height, face->lineSkip * unitsPerPixel);
            if (cp == '\n') {
                newLine();
                // The new line takes the height of the current face at once, so an empty line
                // between two breaks still takes up room.
                lines.back().ascent = face->ascent * unitsPerPixel;
                lines.back().height = face->lineSkip * unitsPerPixel;
                continue;
            }
            const Glyph* g = GlyphFor(cp, px, run.bold, run.italic);
            if (!g) continue;
            float advance = g->advance * unitsPerPixel;
            if (cp == ' ') lastSpace = line->glyphs.size();
            // A space never causes a break itself, and a word with no space before it on the line
            // runs past the edge instead of being split. The half unit of slack keeps rounding
            // from wrapping text that just fits.
            if (wrapWidth > 0 && line->width + advance > wrapWidth + 0.5f && cp != ' ' && lastSpace != SIZE_MAX) {
                // Carry the word after the last space onto a new line.
                std::vector<Placed> carried(line->glyphs.begin() + static_cast<long>(lastSpace) + 1,
                                            line->glyphs.end());
                // Drops the breaking space as well. For "ab cd" lastSpace is 2: the glyphs 0 and 1
                // stay, and those from index 3 on move down with pens counted from the new line's
                // start.
                line->glyphs.resize(lastSpace);
                line->width = line->glyphs.empty() ? 0 : line->glyphs.back().x + line->glyphs.back().advance;
                float a = line->ascent, h = line->height;
                newLine();
                line = &lines.back();
                // The carried glyphs may come from an earlier, larger run, so the new line keeps
                // the old line's metrics rather than the current face's.
                line->ascent = a;
                line->height = h;
                for (Placed p : carried) {
                    p.x = line->width;
                    line->glyphs.push_back(p);
                    line->width += p.advance;
                }
            }
            line->glyphs.push_back({cp, r, line->width, advance});
            line->width += advance;
        }
    }
    float total = 0;
    for (const Line& l : lines) total += l.height;
    Vector2 frac = engine::AnchorFractions(alignment);
    // A fraction of 0 puts the block at the rectangle's top and 1 at its bottom. With height 100,
    // text 40 high and fraction 0.5, the top lies 70 above the rectangle's lower edge and the text
    // ends at 30, which centres it.
    float top = rect.y + rect.height - frac.y * (rect.height - total);
    for (const Line& line : lines) {
        float baseline = top - line.ascent;
        float left = rect.x + frac.x * (rect.width - line.width);
        for (const Placed& p : line.glyphs) {
            const engine::TextRun& run = runs[p.run];
            int px = pixelsFor(run);
            // Looked up again rather than kept from the first pass, because a restart in between
            // would leave a stored pointer dangling. This call can restart the atlas too, and
            // Layout's generation check covers both passes.
            const Glyph* g = GlyphFor(p.codepoint, px, run.bold, run.italic);
            Face* face = FaceFor(px, run.bold, run.italic);
            if (!g || !face || g->w == 0) continue;
            float upp = run.size / static_cast<float>(px);
            // The rasterised glyph's box starts at the pen and its top at the face's ascent.
            float x0 = left + p.x;
            float y1 = baseline + face->ascent * upp;
            GlyphQuad q;
            q.min = {x0, y1 - g->h * upp};
            q.max = {x0 + g->w * upp, y1};
            // Atlas rows run downwards while the quad's y runs up, so the lower corner takes the
            // larger v: a glyph at y 10 with height 20 gets 30/1024 at the bottom and 10/1024 at
            // the top.
            q.uvMin = {g->x / float(AtlasSize), (g->y + g->h) / float(AtlasSize)};
            q.uvMax = {(g->x + g->w) / float(AtlasSize), g->y / float(AtlasSize)};
            q.color = run.color;
            out.push_back(q);
        }
        top -= line.height;
    }
}

Vector2 TextRenderer::Measure(const std::vector<engine::TextRun>& runs) {
    float width = 0, lineWidth = 0, height = 0, lineHeight = 0;
    for (const engine::TextRun& run : runs) {
        // The same clamp as in LayoutOnce at one pixel per unit, so fractional and very large
        // sizes are scaled back in the same way.
        int px = std::clamp(static_cast<int>(std::lround(run.size)), 4, MaxGlyphPixels);
        Face* face = FaceFor(px, run.bold, run.italic);
        if (!face) continue;
        float upp = run.size / static_cast<float>(px);
        lineHeight = std::max(lineHeight, face->lineSkip * upp);
        for (uint32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\n') {
                width = std::max(width, lineWidth);
                height += lineHeight;
                lineWidth = 0;
                continue;
            }
            int minx, maxx, miny, maxy, advance = 0;
            if (TTF_GlyphMetrics32(face->font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
                lineWidth += advance * upp;
        }
    }
    width = std::max(width, lineWidth);
    // The last line has no break after it, so its height is added here.
    height += lineHeight;
    return {width, height};
}

}  // namespace app
