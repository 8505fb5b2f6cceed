#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;
    bool operator==(const TextRun&) const = default;
};

/// Splits text with <color=...>, <b>, <i> and <size=...> tags (and their closing tags) into
/// runs. Colours are "#RRGGBB", "#RRGGBBAA" or a common name, quoted or not. A tag that is not
/// understood stays in the text as written; an unmatched closing tag is dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize);

/// "#RRGGBB", "#RRGGBBAA", "#RGB" or a name such as "red"; nothing when unreadable.
std::optional<Color> ParseColorText(std::string_view text);

}  // namespace engine
