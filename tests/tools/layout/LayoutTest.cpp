/*
 * Checks the layout tool from its small geometry functions up to whole scenes: wall placements,
 * cell centres, the built object tree, the place named in an error and the final text. The
 * geometry tests compare plain numbers, while the scene tests feed JSON to BuildScene and look at
 * the result by index, so they also fix the order in which objects are written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/layout/Layout.h"

namespace layout {
namespace {

TEST(Layout, BoundariesCloseTheFirstAreaAndStepBetweenAreasOfDifferentHeights) {
    struct Case {
        const char* name;
        bool first;
        ZoneSize size, prev;
        std::vector<WallPlacement> walls;
    };
    // A wall reads as length, x, z and yaw, and a size as width, then height. The step starts at
    // the previous area's height: 60 - 54 = 6 upwards from z = 54 for the taller area, and 40 - 54
    // = -14 back down for the lower one.
    const Case cases[] = {
        {"the first area: its start, both long sides and the door",
         true,
         {30, 54},
         {},
         {{54, 0, 0, 0}, {30, 0, 0, 90}, {30, 0, 54, 90}, {54, 30, 0, 0}}},
        {"a taller next area closes the step above the previous one",
         false,
         {20, 60},
         {30, 54},
         {{6, 0, 54, 0}, {60, 20, 0, 0}}},
        {"a lower next area gets a step of negative length",
         false,
         {20, 40},
         {30, 54},
         {{-14, 0, 54, 0}, {40, 20, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WallPlacement> walls = HandleBoundaries(c.first, c.size, c.prev);
        // The loop below indexes both lists, so a different count has to end the test here.
        ASSERT_EQ(walls.size(), c.walls.size());
        for (size_t i = 0; i < walls.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(walls[i].length, c.walls[i].length);
            EXPECT_DOUBLE_EQ(walls[i].x, c.walls[i].x);
            EXPECT_DOUBLE_EQ(walls[i].z, c.walls[i].z);
            EXPECT_DOUBLE_EQ(walls[i].yaw, c.walls[i].yaw);
        }
    }
}

TEST(Layout, CellsAreCeilRowsOfFloorColumnsFromTheAreasCorner) {
    struct Case {
        const char* name;
        int row, column;
        bool ok;
        double x, z;
    };
    // 100 by 50 in cells of 20: 3 rows (the last overhangs the far edge) of 5 columns; the
    // first centre is 40 and 15 in from the area's centre.
    const Case cases[] = {
        {"first cell", 0, 0, true, 10, 10},      {"last column of the overhanging row", 2, 4, true, 90, 50},
        {"no sixth column", 0, 5, false, 0, 0},  {"no fourth row", 3, 0, false, 0, 0},
        {"no negative row", -1, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellCentre centre = CellCentreOf({100, 50}, 20, c.row, c.column);
        EXPECT_EQ(centre.ok, c.ok);
        // A refused cell has no meaningful centre; the zeros in those rows are only fillers.
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(centre.x, c.x);
        EXPECT_DOUBLE_EQ(centre.z, c.z);
    }
}

// Area A is 30 wide, so B starts at x = 30. Cell [1, 1] of size 10 is centred on (15, 15); with
// the offset of 0.5 and B's start, Slick lands on x = 45.5. Ship is placed directly, at 30 + 4 =
// 34.
TEST(Layout, InstancesBecomeRootsAtWorldPositionsAfterTheAreasWallsAndWater) {
    Json description = Json::parse(R"({
      "scene": "Bay",
      "objects": [{"name": "Sun"}],
      "areas": {"wallTemplate": "layout/Wall", "waterTemplate": "layout/Water", "list": [
        {"name": "A", "size": [30, 54]},
        {"name": "B", "size": [20, 60], "cellSize": 10, "instances": [
          {"name": "Slick", "template": "OilSlick", "cell": [1, 1], "offset": [0.5, 0], "transform": {"scale": [2, 1, 2]}},
          {"name": "Ship", "template": "Ship", "at": [4, 5], "y": 0.5}]}]}
    })");
    BuildResult built = BuildScene(description);
    ASSERT_TRUE(built.ok()) << built.error;
    const Json& objects = built.scene["objects"];
    // Sun, the tree of areas, Slick and Ship: authored objects come first and instances last.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["name"], "Sun");
    const Json& areaB = objects[1]["children"][1];
    EXPECT_EQ(areaB["transform"]["position"], Json::parse("[30, 0, 0]"));
    // Water is the first child and the walls the second. The water plane is 10 units wide, so an
    // area of 20 by 60 needs a scale of 2 by 6.
    EXPECT_EQ(areaB["children"][0]["transform"]["scale"], Json::parse("[2, 1, 6]"));
    EXPECT_EQ(areaB["children"][1]["children"].size(), 2u);
    EXPECT_EQ(areaB["children"][1]["children"][1]["name"], "Door");
    EXPECT_EQ(objects[2]["name"], "Slick");
    EXPECT_EQ(objects[2]["transform"]["position"], Json::parse("[45.5, 0, 15]"));
    EXPECT_EQ(objects[2]["transform"]["scale"], Json::parse("[2, 1, 2]"));
    EXPECT_FALSE(objects[2].contains("cell"));
    EXPECT_EQ(objects[3]["transform"]["position"], Json::parse("[34, 0.5, 5]"));
}

TEST(Layout, FaultsNameTheirPlace) {
    struct Case {
        const char* name;
        const char* description;
        const char* where;
    };
    // Each layout is valid up to its one fault. In the grid row, 10 / 5 gives rows 0 and 1, so row
    // 2 is outside. The row placed twice has no cellSize either, but the double placement is found
    // first and names the instance itself.
    const Case cases[] = {
        {"an unknown key", R"({"scene": "S", "extra": 1})", "/extra"},
        {"no wall template", R"({"areas": {"list": [{"size": [1, 1]}]}})", "/areas/wallTemplate"},
        {"a size of zero", R"({"areas": {"wallTemplate": "W", "list": [{"size": [0, 1]}]}})", "/areas/list/0/size"},
        {"a cell outside the grid",
         R"({"areas": {"wallTemplate": "W", "list": [{"size": [10, 10], "cellSize": 5, "instances": [{"cell": [2, 0]}]}]}})",
         "/areas/list/0/instances/0/cell"},
        {"placed twice",
         R"({"areas": {"wallTemplate": "W", "list": [{"size": [10, 10], "instances": [{"at": [1, 1], "cell": [0, 0]}]}]}})",
         "/areas/list/0/instances/0"},
        {"an authored position",
         R"({"areas": {"wallTemplate": "W", "list": [{"size": [10, 10], "instances": [{"at": [1, 1], "transform": {"position": [0, 0, 0]}}]}]}})",
         "/areas/list/0/instances/0/transform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildResult built = BuildScene(Json::parse(c.description));
        ASSERT_FALSE(built.ok());
        // rfind with position 0 tests for a prefix, so the place must open the message and be
        // followed at once by the colon.
        EXPECT_EQ(built.error.rfind(std::string(c.where) + ": ", 0), 0u) << built.error;
    }
}

// The position stays on one line while the objects and the list around it are spread out, and the
// text ends with a newline.
TEST(Layout, SceneTextKeepsPlainArraysOnOneLine) {
    Json scene = Json::parse(R"({"objects": [{"name": "A", "transform": {"position": [1, 2.5, 0]}}]})");
    EXPECT_EQ(SceneText(scene),
              "{\n  \"objects\": [\n    {\n      \"name\": \"A\",\n      \"transform\": {\n        \"position\": [1, "
              "2.5, 0]\n      }\n    }\n  ]\n}\n");
}

}  // namespace
}  // namespace layout
