/*
 * Keeps a label's styled runs in a cache and derives its plain text, tinted runs and preferred
 * size from them. runs() compares the public fields with copies from the last build, so callers
 * may change those fields directly. One measuring function, shared by all texts, replaces the
 * built-in size estimate when installed.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

TextMeasure& Measure() {
    static TextMeasure measure;
    return measure;
}

}  // namespace

const std::vector<TextRun>& Text::runs() {
    // cachedSize starts at -1, so the first call with a positive font size builds the runs.
    if (cachedSize != fontSize || cachedText != text || !(cachedColor == color) || cachedRich != richText) {
        if (richText) {
            cachedRuns = ParseRichText(text, color, fontSize);
        } else {
            cachedRuns.clear();
            if (!text.empty()) cachedRuns.push_back({text, color, false, false, fontSize});
        }
        cachedText = text;
        cachedColor = color;
        cachedSize = fontSize;
        cachedRich = richText;
    }
    return cachedRuns;
}

std::vector<TextRun> Text::ResolvedRuns() {
    // Works on a copy, so tint and group alpha never enter the cache.
    std::vector<TextRun> out = runs();
    float groupAlpha = CanvasGroup::GroupAlpha(gameObject());
    for (TextRun& r : out) {
        r.color = r.color * tintColor;
        r.color.a *= groupAlpha;
    }
    return out;
}

std::string Text::plainText() {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

Vector2 Text::PreferredSize() {
    if (Measure()) return Measure()(*this);
    std::string plain = plainText();
    size_t longest = 0, current = 0, lines = plain.empty() ? 0 : 1;
    for (char c : plain) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            // UTF-8 continuation bytes do not get here, so a multi-byte character counts once.
            longest = std::max(longest, ++current);
        }
    }
    // "ab\nabc" at font size 20 gives 3 * 20 * 0.5 = 30 wide and 2 * 20 * 1.2 = 48 high.
    return {static_cast<float>(longest) * fontSize * 0.5f, static_cast<float>(lines) * fontSize * 1.2f};
}

void Text::SetMeasure(TextMeasure measure) { Measure() = std::move(measure); }

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("richText", richText);
}

}  // namespace engine
