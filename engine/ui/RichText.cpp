/*
 * Turns marked-up text into styled runs in one pass from left to right. Characters gather in a
 * pending buffer under the current style, and an understood tag flushes that buffer into a run
 * before it changes the style. Colour and size each keep a stack of outer values, while bold and
 * italic are depth counters, so tags of different kinds may overlap without proper nesting.
 * ParseColorText reads the colour values and also works on its own.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one pair of matching quotes. A lone quote or a mismatched pair stays, and the result
// views the caller's characters.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// An outer value saved on a stack. The colour stack uses only the color field and the size stack
// only size.
struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0.0f;
};

}  // namespace

std::optional<Color> ParseColorText(std::string_view text) {
    text = Unquote(text);
    if (!text.empty() && text.front() == '#') {
        std::string_view hex = text.substr(1);
        // Every digit is checked before any is combined, because the -1 of HexDigit would
        // otherwise slip into the sums below.
        for (char c : hex) {
            if (HexDigit(c) < 0) return std::nullopt;
        }
        auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0f; };
        if (hex.size() == 6 || hex.size() == 8) {
            return Color{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
        }
        if (hex.size() == 3 || hex.size() == 4) {
            // Multiplying by 17 doubles the digit, so "8" counts as "88": 8 * 17 = 136, or about
            // 0.53.
            auto nib = [&](size_t i) { return HexDigit(hex[i]) * 17 / 255.0f; };
            return Color{nib(0), nib(1), nib(2), hex.size() == 4 ? nib(3) : 1.0f};
        }
        return std::nullopt;
    }
    struct Named {
        const char* name;
        Color color;
    };
    // Names match in lower case only. "green" is the half-bright green and "lime" the full one.
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},     {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},        {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
        {"lime", {0, 1, 0, 1}},
    };
    for (const Named& n : names) {
        if (text == n.name) return n.color;
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<Style> colors, sizes;
    int boldDepth = 0, italicDepth = 0;
    Color color = baseColor;
    float size = baseSize;
    std::string pending;

    // Text whose style equals that of the last run is joined to it, so "a<b></b>b" gives the
    // single run "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run{pending, color, boldDepth > 0, italicDepth > 0, size};
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == run.color && last.bold == run.bold && last.italic == run.italic &&
                last.size == run.size) {
                last.text += pending;
                pending.clear();
                return;
            }
        }
        runs.push_back(std::move(run));
        pending.clear();
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            pending += text[i++];
            continue;
        }
        size_t close = text.find('>', i);
        // Without a closing bracket no further tag can follow, so the whole rest is literal text.
        if (close == std::string_view::npos) {
            pending += text.substr(i);
            break;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool understood = true;
        // Each branch changes the style only after the text before the tag is flushed.
        if (tag == "b" || tag == "i") {
            flush();
            (tag == "b" ? boldDepth : italicDepth)++;
        } else if (tag == "/b" || tag == "/i") {
            flush();
            int& depth = tag == "/b" ? boldDepth : italicDepth;
            // The depth stops at zero, so a stray closing tag cannot cancel a later opening one.
            if (depth > 0) --depth;
        } else if (tag.rfind("color=", 0) == 0) {
            if (auto c = ParseColorText(tag.substr(6))) {
                flush();
                // Saves the colour in force outside the tag, which the matching closing tag brings
                // back.
                colors.push_back({color});
                color = *c;
            } else {
                understood = false;
            }
        } else if (tag == "/color") {
            flush();
            if (!colors.empty()) {
                color = colors.back().color;
                colors.pop_back();
            }
        } else if (tag.rfind("size=", 0) == 0) {
            std::string_view v = Unquote(tag.substr(5));
            float parsed = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), parsed);
            // The whole value must be a number above zero: "20" passes, while "20px" and "0" leave
            // the tag in the text.
            if (ec == std::errc() && ptr == v.data() + v.size() && parsed > 0) {
                flush();
                sizes.push_back({{}, false, false, size});
                size = parsed;
            } else {
                understood = false;
            }
        } else if (tag == "/size") {
            flush();
            if (!sizes.empty()) {
                size = sizes.back().size;
                sizes.pop_back();
            }
        } else {
            understood = false;
        }
        if (understood) {
            i = close + 1;
        } else {
            // Only the bracket is taken as text and scanning resumes right after it, so a real tag
            // inside is still found: "<<b>" gives a literal "<" and then turns bold on.
            pending += '<';
            ++i;
        }
    }
    flush();
    return runs;
}

}  // namespace engine
