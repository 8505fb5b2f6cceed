#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace layout {

using Json = nlohmann::ordered_json;

/// Width along x and height along z of one area, in map units.
struct ZoneSize {
    double width = 0.0;
    double height = 0.0;
};

/// One wall as the map's boundaries place it: the wall template, which is one unit long along
/// its local z axis, stretched to `length` at `position` (area-local), turned `yaw` degrees
/// about the vertical axis.
struct WallPlacement {
    double length = 0.0;
    double x = 0.0;
    double z = 0.0;
    double yaw = 0.0;
};

/// The walls of one area. The first area is closed on its low-x side and along both z edges;
/// every area has a door wall on its high-x side toward the next; a later area closes the step
/// between its height and the previous area's (a negative length when it is the lower one).
std::vector<WallPlacement> HandleBoundaries(bool isFirstZone, ZoneSize size, ZoneSize prevSize);

struct CellCentre {
    bool ok = false;
    /// Area-local, measured from the area's corner.
    double x = 0.0;
    double z = 0.0;
};

/// The centre of cell (row, column) of an area's square grid: ceil(height / cell) rows of
/// floor(width / cell) columns, laid from the area's corner. Out of the grid is not ok.
CellCentre CellCentreOf(ZoneSize size, double cellSize, int row, int column);

struct BuildResult {
    Json scene;
    /// Empty on success; otherwise names the JSON path at fault.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Turns a compact layout description into a scene file's JSON: its `objects` are copied as
/// they are, then one root per area holds the area's water and walls, then every placed
/// instance becomes a root object at its world position.
BuildResult BuildScene(const Json& description);

/// The exact text a scene file holds for `scene`, so committed files compare byte for byte.
std::string SceneText(const Json& scene);

}  // namespace layout
