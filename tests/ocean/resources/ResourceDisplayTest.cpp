/*
 * Tests two small widgets that show a resource's icon and amount from a registry. ResourceDisplay
 * prints the amount in full and can use the large icon, while ResourceItemUI_Resell shortens it
 * and plays a trail effect for its type when collected. Both are initialized with a type and a
 * count and take the icon from the registry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ocean/resources/ResourceDisplay.h"
#include "ocean/resources/ResourceItemUI_Resell.h"
#include "ocean/resources/ResourcesVariables.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

// Holds two entries for Plastic, so a lookup that took the last one would show the wrong icon.
// Only the first has a large icon.
void Fill(ResourcesVariables& registry) {
    registry.resourceVariableDatas.resize(2);
    registry.resourceVariableDatas[0].resourceType = ResourceType::Plastic;
    registry.resourceVariableDatas[0].icon = "plastic";
    registry.resourceVariableDatas[0].highResolution = "plastic large";
    registry.resourceVariableDatas[1].resourceType = ResourceType::Plastic;
    registry.resourceVariableDatas[1].icon = "plastic late";
}

TEST(ResourceDisplay, ShowsTheFirstEntrysIconAndThePlainAmount) {
    struct Case {
        float count;
        bool large;
        const char* text;
        const char* sprite;
    };
    // Fractions stay and large amounts are written out: 1234567 has seven digits, where the
    // default stream format would print 1.23457e+06.
    const std::vector<Case> cases = {
        {1500.0f, false, "1500", "plastic"},
        {12.5f, true, "12.5", "plastic large"},
        {1234567.0f, false, "1234567", "plastic"},
        {0.0f, false, "0", "plastic"},
    };
    ResourcesVariables registry;
    Fill(registry);
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Display");
    auto& display = object.AddComponent<ResourceDisplay>();
    display.resourcesVariables = &registry;
    display.icon = &world.CreateGameObject("Icon", &object).AddComponent<engine::Image>();
    display.resourceCount = &world.CreateGameObject("Count", &object).AddComponent<engine::Text>();
    // One display serves all cases, so the third also checks that the icon goes back from large to
    // plain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        display.useHighResolution = c.large;
        display.Init({ResourceType::Plastic, c.count});
        EXPECT_EQ(display.resourceCount->text, c.text);
        EXPECT_EQ(display.icon->sprite, c.sprite);
    }
}

// Stands in for the real trail player and records each requested type in order, so no effect has
// to run.
class RecordingTrail final : public engine::Component, public IResourceTrailPlayer {
public:
    std::vector<ResourceType> played;
    void PlayFX(ResourceType type) override { played.push_back(type); }
};

TEST(ResourceItemUI_Resell, ShowsTheKiloAmountAndFliesItsTypeOnCollect) {
    ResourcesVariables registry;
    Fill(registry);
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Row");
    auto& item = object.AddComponent<ResourceItemUI_Resell>();
    auto& trail = world.CreateGameObject("Trails").AddComponent<RecordingTrail>();
    item.resourcesVariables = &registry;
    item.icon = &world.CreateGameObject("Icon", &object).AddComponent<engine::Image>();
    item.amount = &world.CreateGameObject("Amount", &object).AddComponent<engine::Text>();
    item.fXUITrailManager = &trail;

    // 12345.9 is 12.3459 thousand. The text is cut after two decimals, which gives 12.34K where
    // rounding would give 12.35K.
    item.Init({ResourceType::Plastic, 12345.9f});
    EXPECT_EQ(item.amount->text, "12.34K");
    EXPECT_EQ(item.icon->sprite, "plastic");
    item.OnCollect();
    EXPECT_EQ(trail.played, (std::vector<ResourceType>{ResourceType::Plastic}));

    engine::test::LogCapture log;
    // Without a trail player, collecting has to log one warning and carry on.
    item.fXUITrailManager = nullptr;
    item.OnCollect();
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
}  // namespace ocean
