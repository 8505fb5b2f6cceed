/*
 * Checks how rich text markup is split into styled runs, first through the parser alone and then
 * through a Text component on a canvas. The parser takes a base colour and size, which hold
 * wherever no tag overrides them. The component adds what the parser does not know: its own colour
 * as the base, the richText switch and the alpha of the canvas group above it.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestUtil.h"

namespace engine {
namespace {

TEST(RichText, ColourBoldItalicAndSizeTagsBecomeRuns) {
    const Color base = Color::white();
    const Color red{1, 0, 0, 1};
    // Hex 80 is 128, so the alpha byte becomes 128 / 255, about 0.502.
    const Color half{0, 1, 0, 128 / 255.0f};
    struct Case {
        const char* name;
        const char* text;
        std::vector<TextRun> runs;
    };
    // A closing tag returns to the style outside it, so "c" is red again after the nested colour.
    // Tags that cannot be understood stay in the text with their brackets, while a stray closing
    // colour tag vanishes without splitting the run: "a" and "b" come out as one "ab". A tag pair
    // with nothing inside yields no run at all.
    const Case cases[] = {
        {"plain", "Sell oil", {{"Sell oil", base, false, false, 20}}},
        {"hex colour",
         "Earn <color=#FF0000>100</color> coins",
         {{"Earn ", base, false, false, 20}, {"100", red, false, false, 20}, {" coins", base, false, false, 20}}},
        {"hex with alpha, quoted", "<color=\"#00FF0080\">x</color>", {{"x", half, false, false, 20}}},
        {"named colour", "<color=red>!</color>", {{"!", red, false, false, 20}}},
        {"nested colours restore the outer one",
         "<color=red>a<color=#00FF0080>b</color>c</color>d",
         {{"a", red, false, false, 20},
          {"b", half, false, false, 20},
          {"c", red, false, false, 20},
          {"d", base, false, false, 20}}},
        {"bold, italic and size",
         "<b>B</b><i>I</i><size=30>S</size>",
         {{"B", base, true, false, 20}, {"I", base, false, true, 20}, {"S", base, false, false, 30}}},
        {"unknown tag stays as text", "a <wave>b</wave>", {{"a <wave>b</wave>", base, false, false, 20}}},
        {"unreadable colour stays as text", "<color=#GG0000>x", {{"<color=#GG0000>x", base, false, false, 20}}},
        {"unmatched closing tag is dropped", "a</color>b", {{"ab", base, false, false, 20}}},
        {"unclosed bracket stays", "1 < 2", {{"1 < 2", base, false, false, 20}}},
        {"tags only", "<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runs = ParseRichText(c.text, base, 20);
        // Stops this test on a mismatch, because the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].italic, c.runs[i].italic);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
        }
    }
}

TEST(Text, RunsFollowTheTextAndCarryTheGroupAlpha) {
    World world;
    Canvas& canvas = test::MakeCanvas(world);
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    Text& text = test::MakeRect(world, canvas.gameObject(), "Label", {}).gameObject().AddComponent<Text>();
    text.color = {0, 0, 1, 1};
    text.text = "Tank <color=#FF0000>full</color>";
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.plainText(), "Tank full");
    auto resolved = text.ResolvedRuns();
    // The first run takes the component's blue and the second the tag's red; both alphas are 1 x
    // 0.5 from the group.
    EXPECT_EQ(resolved[0].color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(resolved[1].color, (Color{1, 0, 0, 0.5f}));

    text.richText = false;
    // Changing the switch or the text is picked up by the next runs() call with no refresh in
    // between.
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].text, "Tank <color=#FF0000>full</color>");
    text.richText = true;
    text.text = "";
    EXPECT_TRUE(text.runs().empty());
}

}  // namespace
}  // namespace engine
