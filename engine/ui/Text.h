#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Text;

/// Measures a text's unwrapped size in canvas units; the renderer installs one that knows fonts.
using TextMeasure = std::function<Vector2(const Text&)>;

/// A label. With richText on, colour, bold, italic and size tags are parsed into runs that the
/// renderer draws in order; the runs' alpha already includes the canvas groups above.
class Text final : public Graphic {
public:
    std::string text;
    /// Font asset name; empty for the default font.
    std::string font;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    /// The text as runs (one run in the text's colour when richText is off). Do not keep a
    /// reference past the next change of the text.
    const std::vector<TextRun>& runs();
    /// Runs with colours multiplied by the tint and alpha multiplied by the canvas groups.
    std::vector<TextRun> ResolvedRuns();
    /// The text without tags.
    std::string plainText();
    Vector2 PreferredSize() override;

    /// Replaces the measure for every text; an empty one restores the built-in estimate
    /// (0.5 x font size per character, 1.2 x font size per line).
    static void SetMeasure(TextMeasure measure);

    void Reflect(Reflector& r) override;

private:
    std::vector<TextRun> cachedRuns;
    std::string cachedText;
    Color cachedColor;
    float cachedSize = -1.0f;
    bool cachedRich = true;
};

}  // namespace engine
