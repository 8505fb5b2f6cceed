/*
 * Turns a short layout description into the JSON of a scene. BuildScene runs a Builder, which
 * copies the authored objects, lines the areas up along x with their water and walls, and adds the
 * placed instances as roots at world positions. HandleBoundaries and CellCentreOf do the geometry
 * in an area's own coordinates, measured from its corner. Checking and building happen in one
 * pass, and the first fault ends it with an error that begins with the path of the bad value.
 * SceneText then prints the finished scene.
 */
#include "tools/layout/Layout.h"

#include <cmath>
#include <set>

namespace layout {

namespace {

/// Plane primitives are 10 units on a side; water scales one to its area.
constexpr double PlaneSide = 10.0;

struct Fault {
    std::string where;
    std::string message;
};

// The output may already be written when this returns false, so callers must give up on false and
// not use the value.
bool Number(const Json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return std::isfinite(out);
}

bool Pair(const Json& value, double& a, double& b) {
    return value.is_array() && value.size() == 2 && Number(value[0], a) && Number(value[1], b);
}

// Only integers pass: a cell of [1.5, 0] is refused rather than rounded, and so is one written as
// [1.0, 0].
bool IntPair(const Json& value, int& a, int& b) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
        return false;
    }
    a = value[0].get<int>();
    b = value[1].get<int>();
    return true;
}

/// Keeps whole numbers whole in the output, so a position reads [20, 0, 12] rather than
/// [20.0, 0.0, 12.0].
Json Num(double v) {
    if (v == 0.0) return 0;  // folds -0 too
    double whole = std::round(v);
    // The limit keeps the cast well inside the range of long long. 20.0 becomes 20, while 45.5
    // rounds to 46, differs from it and stays a double.
    if (whole == v && std::fabs(v) < 1e9) return static_cast<long long>(whole);
    return v;
}

Json Vec3(double x, double y, double z) { return Json::array({Num(x), Num(y), Num(z)}); }

// Serves one build. It keeps a reference to the description, which must therefore outlive it;
// BuildScene makes and uses it within a single expression.
class Builder {
public:
    explicit Builder(const Json& d) : description(d) {}

    BuildResult Run() {
        BuildResult result;
        if (!description.is_object()) return Failed("", "a layout is a JSON object");
        static const std::set<std::string> Keys = {"scene", "objects", "areas"};
        for (const auto& [key, value] : description.items()) {
            if (!Keys.count(key)) return Failed("/" + key, "unknown key");
        }
        Json objects = Json::array();
        if (description.contains("objects")) {
            if (!description["objects"].is_array()) return Failed("/objects", "expected an array of objects");
            // Authored objects are copied as they are, without checks, and go ahead of anything
            // the areas add.
            for (const Json& o : description["objects"]) objects.push_back(o);
        }
        if (description.contains("areas") && !Areas(description["areas"], objects)) {
            // Objects may be half filled at this point. It is dropped with the return, so a failed
            // result carries the error and no partial scene.
            result.error = fault.where + ": " + fault.message;
            return result;
        }
        result.scene = Json::object();
        result.scene["objects"] = std::move(objects);
        return result;
    }

private:
    const Json& description;
    Fault fault;

    BuildResult Failed(std::string where, std::string message) {
        BuildResult result;
        result.error = (where.empty() ? std::string("/") : where) + ": " + message;
        return result;
    }

    // Returns false in each case, so a nested step can record its fault and leave in one
    // statement. Run later joins the two parts into the error text.
    bool Fail(std::string where, std::string message) {
        fault = {std::move(where), std::move(message)};
        return false;
    }

    // Appends one tree holding the areas, then their instances, and does so only after the whole
    // list has passed. The wall template is required, while without a water template the areas
    // simply get no water.
    bool Areas(const Json& areas, Json& objects) {
        const std::string at = "/areas";
        if (!areas.is_object()) return Fail(at, "expected an object");
        static const std::set<std::string> Keys = {"name", "wallTemplate", "waterTemplate", "list"};
        for (const auto& [key, value] : areas.items()) {
            if (!Keys.count(key)) return Fail(at + "/" + key, "unknown key");
        }
        if (!areas.contains("wallTemplate") || !areas["wallTemplate"].is_string()) {
            return Fail(at + "/wallTemplate", "the wall template's name is required");
        }
        if (areas.contains("waterTemplate") && !areas["waterTemplate"].is_string()) {
            return Fail(at + "/waterTemplate", "expected a template name");
        }
        if (!areas.contains("list") || !areas["list"].is_array() || areas["list"].empty()) {
            return Fail(at + "/list", "expected a non-empty array of areas");
        }

        Json root = {{"name", areas.value("name", std::string("Areas"))}, {"children", Json::array()}};
        // Instances wait here so that they follow the area tree as roots of the scene instead of
        // becoming children of their area.
        Json placed = Json::array();
        ZoneSize prev;
        // The running sum of the widths so far: areas 30 and 20 wide start at x = 0 and x = 30.
        double originX = 0.0;
        for (size_t i = 0; i < areas["list"].size(); ++i) {
            const Json& area = areas["list"][i];
            std::string here = at + "/list/" + std::to_string(i);
            if (!area.is_object()) return Fail(here, "expected an object");
            static const std::set<std::string> AreaKeys = {"name", "size", "cellSize", "instances"};
            for (const auto& [key, value] : area.items()) {
                if (!AreaKeys.count(key)) return Fail(here + "/" + key, "unknown key");
            }
            ZoneSize size;
            // The order matters: width and height are compared only after Pair has filled them.
            if (!area.contains("size") || !Pair(area["size"], size.width, size.height) || size.width <= 0 ||
                size.height <= 0) {
                return Fail(here + "/size", "expected [width, height], both above 0");
            }
            // Zero stands for an area without a grid. Its instances can still use "at", but a
            // "cell" is refused.
            double cellSize = 0.0;
            if (area.contains("cellSize") && (!Number(area["cellSize"], cellSize) || cellSize <= 0)) {
                return Fail(here + "/cellSize", "expected a number above 0");
            }

            Json node = {{"name", area.value("name", "Area " + std::to_string(i))},
                         {"transform", {{"position", Vec3(originX, 0, 0)}}},
                         {"children", Json::array()}};
            if (areas.contains("waterTemplate")) {
                node["children"].push_back({{"name", "Water"},
                                            {"template", areas["waterTemplate"]},
                                            {"transform",
                                             {{"position", Vec3(size.width / 2, 0, size.height / 2)},
                                              {"scale", Vec3(size.width / PlaneSide, 1, size.height / PlaneSide)}}}});
            }
            Json walls = {{"name", "Walls"}, {"children", Json::array()}};
            // For the first area prev is still at its default, which does no harm because
            // HandleBoundaries does not read it then.
            std::vector<WallPlacement> placements = HandleBoundaries(i == 0, size, prev);
            for (size_t w = 0; w < placements.size(); ++w) {
                const WallPlacement& p = placements[w];
                Json transform = {{"position", Vec3(p.x, 0, p.z)}};
                if (p.yaw != 0.0) transform["rotation"] = Vec3(0, p.yaw, 0);
                // The template is stretched along its own z axis, and the yaw then turns it. A
                // step down to a lower area has a negative length and so gets a negative scale,
                // which makes it run back from its start.
                transform["scale"] = Vec3(1, 1, p.length);
                walls["children"].push_back(
                    {{"name", IsDoor(p, size) ? std::string("Door") : "Wall " + std::to_string(w)},
                     {"template", areas["wallTemplate"]},
                     {"transform", std::move(transform)}});
            }
            node["children"].push_back(std::move(walls));
            root["children"].push_back(std::move(node));

            if (area.contains("instances")) {
                if (!area["instances"].is_array()) return Fail(here + "/instances", "expected an array");
                for (size_t k = 0; k < area["instances"].size(); ++k) {
                    Json object;
                    if (!Instance(area["instances"][k], here + "/instances/" + std::to_string(k), originX, size,
                                  cellSize, object)) {
                        return false;
                    }
                    placed.push_back(std::move(object));
                }
            }
            // Both updates come last: the walls above need the previous size, and the instances
            // need this area's start.
            originX += size.width;
            prev = size;
        }
        objects.push_back(std::move(root));
        for (Json& o : placed) objects.push_back(std::move(o));
        return true;
    }

    // The exact comparison works because HandleBoundaries copies the width into x unchanged. The
    // other unturned walls stand at x = 0, and a width is above 0, so they cannot match.
    static bool IsDoor(const WallPlacement& p, ZoneSize size) { return p.yaw == 0.0 && p.x == size.width; }

    // Works out where one entry stands and writes a plain scene object to out. On false, out may
    // be partly filled and the caller discards it.
    bool Instance(const Json& entry, const std::string& here, double originX, ZoneSize size, double cellSize,
                  Json& out) {
        if (!entry.is_object()) return Fail(here, "expected an object");
        double x = 0.0, z = 0.0;
        // Equal answers mean that both keys are there or neither is, and both cases are refused.
        if (entry.contains("at") == entry.contains("cell")) {
            return Fail(here, "an instance is placed by exactly one of \"at\" and \"cell\"");
        }
        if (entry.contains("at")) {
            if (!Pair(entry["at"], x, z)) return Fail(here + "/at", "expected [x, z] from the area's corner");
        } else {
            int row = 0, column = 0;
            if (!IntPair(entry["cell"], row, column)) return Fail(here + "/cell", "expected [row, column]");
            if (cellSize <= 0) return Fail(here + "/cell", "the area has no cellSize");
            CellCentre centre = CellCentreOf(size, cellSize, row, column);
            if (!centre.ok) return Fail(here + "/cell", "outside the area's grid");
            x = centre.x;
            z = centre.z;
        }
        if (entry.contains("offset")) {
            double dx = 0.0, dz = 0.0;
            if (!Pair(entry["offset"], dx, dz)) return Fail(here + "/offset", "expected [dx, dz]");
            x += dx;
            z += dz;
        }
        double y = 0.0;
        if (entry.contains("y") && !Number(entry["y"], y)) return Fail(here + "/y", "expected a number");

        out = Json::object();
        for (const auto& [key, value] : entry.items()) {
            // These keys are consumed by the layout and must not reach the scene. Other keys, such
            // as the name and the template, pass through unchecked.
            if (key == "at" || key == "cell" || key == "offset" || key == "y" || key == "transform") continue;
            out[key] = value;
        }
        Json transform = Json::object();
        // Instances are roots, so the area's start is added to x here. Areas differ only in x, so
        // z needs no such shift.
        transform["position"] = Vec3(originX + x, y, z);
        if (entry.contains("transform")) {
            const Json& authored = entry["transform"];
            if (!authored.is_object() || authored.contains("position")) {
                return Fail(here + "/transform", "the layout sets the position; only rotation and scale go here");
            }
            for (const auto& [key, value] : authored.items()) transform[key] = value;
        }
        // The transform follows the name, as a hand-written scene has it.
        Json ordered = Json::object();
        for (const auto& [key, value] : out.items()) {
            ordered[key] = value;
            if (key == "name") ordered["transform"] = transform;
        }
        // An entry without a name had no place for the transform in the loop, so it is added at
        // the end.
        if (!ordered.contains("transform")) ordered["transform"] = transform;
        out = std::move(ordered);
        return true;
    }
};

}  // namespace

// Gives walls in the area's own coordinates, each starting at its position rather than centred on
// it. The first area gets its start, two long sides and the far wall. Later ones get a step and
// the far wall, because the wall at the end of the previous area already stands at their start.
// Equal heights still give a step, of length 0.
std::vector<WallPlacement> HandleBoundaries(bool isFirstZone, ZoneSize size, ZoneSize prevSize) {
    std::vector<WallPlacement> walls;
    if (isFirstZone) {
        walls.push_back({size.height, 0, 0, 0});
        walls.push_back({size.width, 0, 0, 90});
        walls.push_back({size.width, 0, size.height, 90});
    } else {
        walls.push_back({size.height - prevSize.height, 0, prevSize.height, 0});
    }
    // This wall must keep x equal to the width, since IsDoor recognises it by that.
    walls.push_back({size.height, size.width, 0, 0});
    return walls;
}

// The half sizes cancel out, leaving column * cellSize + cellSize / 2 from the corner, and
// likewise for rows. With 100 by 50 and cells of 20, cell [2, 4] is centred on (90, 50) and
// reaches 10 past the far edge. A refused cell comes back without ok set.
CellCentre CellCentreOf(ZoneSize size, double cellSize, int row, int column) {
    CellCentre c;
    if (cellSize <= 0) return c;
    // Rows round up and columns round down: a height of 50 in cells of 20 gives 3 rows, while a
    // width of 50 would give 2 columns and leave a strip of 10 unused.
    int rows = static_cast<int>(std::ceil(size.height / cellSize));
    int columns = static_cast<int>(std::floor(size.width / cellSize));
    if (row < 0 || column < 0 || row >= rows || column >= columns) return c;
    // The grid is laid about the area's centre, so a partial row overhangs the far z edge.
    c.x = size.width / 2 + (column * cellSize + cellSize / 2 - size.width / 2);
    c.z = size.height / 2 + (row * cellSize + cellSize / 2 - size.height / 2);
    c.ok = true;
    return c;
}

BuildResult BuildScene(const Json& description) { return Builder(description).Run(); }

namespace {

// An empty array counts as flat, and so does an array of strings. An object does not, even an
// empty one.
bool Flat(const Json& value) {
    if (value.is_array()) {
        for (const Json& e : value) {
            if (e.is_structured()) return false;
        }
        return true;
    }
    return !value.is_structured();
}

/// Two-space indentation with arrays of plain values on one line, so vectors read as
/// [x, y, z] and a diff of a moved object is one line.
void Write(const Json& value, int depth, std::string& out) {
    if (Flat(value)) {
        if (!value.is_array()) {
            out += value.dump();
            return;
        }
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
        out += "]";
        return;
    }
    // Children are indented one level deeper than the value, while its closing bracket returns to
    // the value's own level.
    std::string pad(static_cast<size_t>(depth + 1) * 2, ' ');
    bool object = value.is_object();
    // An empty array has already been written as flat, so in practice this catches the empty
    // object, which would otherwise be split over two lines.
    if (value.empty()) {
        out += object ? "{}" : "[]";
        return;
    }
    out += object ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out += pad;
        // Only objects have keys, and asking an array's iterator for one would throw. Dumping the
        // key as JSON adds the quotes and escapes special characters.
        if (object) out += Json(it.key()).dump() + ": ";
        Write(*it, depth + 1, out);
        // The separator depends on the count, because JSON allows no comma after the last element.
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + (object ? "}" : "]");
}

}  // namespace

std::string SceneText(const Json& scene) {
    std::string out;
    Write(scene, 0, out);
    return out + "\n";
}

}  // namespace layout
