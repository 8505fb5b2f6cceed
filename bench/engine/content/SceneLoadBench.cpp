/*
 * Times how long a generated scene of 5,000 objects takes to become live objects, once from an
 * already parsed document and once from JSON text. The scene text is built in memory, and each
 * benchmark registers a "Generated" scene whose callback runs an ObjectBuilder over it. The shared
 * loop then alternates that scene with an empty one, so that each timed load starts after the last
 * one's objects were dropped. Component types have to be registered before the first load, because
 * the scene names them by string.
 */
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/World.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

using nlohmann::json;

// Covers the field kinds a scene file can hold: numbers, text, a vector, references to a component
// and to an object, a list and an action list.
class Buoy : public engine::Component {
public:
    int capacity = 0;
    float level = 0;
    std::string label;
    engine::Vector3 offset;
    engine::Ref<Buoy> partner;
    engine::Ref<engine::GameObject> owner;
    std::vector<int> steps;
    engine::ActionList onFull;
    // These names are the keys that GenerateScene writes under "fields", so renaming one means
    // changing both places.
    void Reflect(engine::Reflector& r) override {
        r.Field("capacity", capacity);
        r.Field("level", level);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("partner", partner);
        r.Field("owner", owner);
        r.Field("steps", steps);
        r.Field("onFull", onFull);
        // The onFull actions in the generated scene name their method by this string.
        r.Method("Fill", &Buoy::Fill);
    }
    void Fill() { ++capacity; }
};

/// Appends pieces; plain operator+ chains on temporaries trip a false -Wrestrict in GCC 12.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out.append(p);
    return out;
}

/// 100 roots of 49 children each: 5,000 objects, each with a component whose fields include
/// an id reference, a path reference and an action.
std::string GenerateScene() {
    json objects = json::array();
    for (int r = 0; r < 100; ++r) {
        std::string rootName = Cat({"Root", std::to_string(r)});
        std::string rootId = Cat({"r", std::to_string(r)});
        json root = {
            {"name", rootName}, {"id", rootId}, {"transform", {{"position", {r, 0, 0}}, {"rotation", {0, 90, 0}}}}};
        json children = json::array();
        // Starts the partner chain at the root's own component. In root 0 the first child points
        // to "#r0b", the second to "#r0c0b", the third to "#r0c1b", so each reference leads to a
        // component defined outside the child's own entry.
        std::string previous = Cat({"#", rootId, "b"});
        for (int c = 0; c < 49; ++c) {
            std::string id = Cat({rootId, "c", std::to_string(c)});
            std::string componentId = Cat({id, "b"});
            children.push_back({{"name", Cat({"Child", std::to_string(c)})},
                                {"id", id},
                                {"transform", {{"position", {0, c, 0}}, {"scale", {1, 1, 1}}}},
                                {"components",
                                 {{{"type", "bench.Buoy"},
                                   {"id", componentId},
                                   {"fields",
                                    {{"capacity", c},
                                     {"level", 0.5},
                                     {"label", "buoy"},
                                     {"offset", {1, 2, 3}},
                                     {"partner", previous},
                                     {"owner", rootName},
                                     {"steps", {1, 2, 3}},
                                     {"onFull", {{{"target", Cat({"#", componentId})}, {"method", "Fill"}}}}}}}}}});
            previous = Cat({"#", componentId});
        }
        // The id has to be the rootId + "b" that the first child's partner names. nlohmann turns a
        // brace list into an object when each item is a pair starting with a string, so the
        // outermost braces here make an array holding one object.
        root["components"] = {{{"type", "bench.Buoy"}, {"id", Cat({rootId, "b"})}, {"fields", {{"capacity", 1}}}}};
        root["children"] = std::move(children);
        objects.push_back(std::move(root));
    }
    return json{{"objects", objects}}.dump();
}

// The name has to equal the "type" string in the scene. The benchmark library may call a benchmark
// function several times while it settles the iteration count, so this can run repeatedly against
// the same global registry.
void RegisterBenchTypes() {
    engine::RegisterContentTypes();
    engine::TypeRegistry::Global().Register<Buoy>("bench.Buoy");
}

/// Loads "Generated" per iteration; counting and unloading are left out of the time.
void MeasureLoads(benchmark::State& state, engine::World& world) {
    world.RegisterScene("Empty", nullptr);
    size_t objects = 0;
    for (auto _ : state) {
        world.LoadSceneNow("Generated");
        state.PauseTiming();
        // Reset per pass, so the counter reports one load (100 roots + 4,900 children = 5,000) and
        // not a running total.
        objects = 0;
        world.ForEachObject([&objects](engine::GameObject&) {
            ++objects;
            return false;
        });
        // Swapping to the empty scene while the clock is stopped keeps the removal of 5,000
        // objects out of the next timed load.
        world.LoadSceneNow("Empty");
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

/// What LoadScene costs in the game: the scene file was parsed when the build list was read.
void BM_LoadScene5000(benchmark::State& state) {
    RegisterBenchTypes();
    auto doc = std::make_shared<const json>(json::parse(GenerateScene()));
    engine::World world;
    engine::AssetRegistry& assets = world.AddSystem<engine::AssetRegistry>();
    // The callback shares ownership of the document, while assets is a reference to a system of
    // the world and is valid as long as that world is.
    world.RegisterScene("Generated", [doc, &assets](engine::World& w) {
        engine::ContentReport report;
        engine::ObjectBuilder builder(w, &assets, report);
        builder.AddScene(*doc, "Generated.json");
        builder.Finish();
    });
    MeasureLoads(state, world);
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

/// The same from the file's text: parsing and freeing the parsed text included.
void BM_ParseAndLoadScene5000(benchmark::State& state) {
    RegisterBenchTypes();
    const std::string text = GenerateScene();
    engine::World world;
    engine::AssetRegistry& assets = world.AddSystem<engine::AssetRegistry>();
    // The text is captured by reference, so it has to be declared before the world that keeps this
    // callback.
    world.RegisterScene("Generated", [&text, &assets](engine::World& w) {
        engine::ContentReport report;
        // Local to the callback, so its destruction falls inside the timed load, after the builder
        // that read it is gone.
        json doc;
        if (!engine::ParseJsonText(text, "Generated.json", doc, report)) return;
        engine::ObjectBuilder builder(w, &assets, report);
        builder.AddScene(doc, "Generated.json");
        builder.Finish();
    });
    MeasureLoads(state, world);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseAndLoadScene5000)->Unit(benchmark::kMillisecond);

}  // namespace
