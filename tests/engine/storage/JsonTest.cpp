/*
 * Checks JSON parsing and writing that report trouble as values instead of exceptions, and a
 * registry that stores objects of different classes in one list. Each record is written with a
 * "$type" name, and reading uses that name to pick the class to build. Only names registered
 * beforehand are accepted, so text cannot choose an arbitrary type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Json.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The virtual destructor makes the base polymorphic. The dynamic casts below need that, and so
// does deleting a derived record through a pointer to the base.
struct RecordBase {
    virtual ~RecordBase() = default;
};
struct TankRecord : RecordBase {
    float currentOilAmount = 0.0f;
};
struct CrewRecord : RecordBase {
    std::string name;
    int count = 0;
};
// Left out of MakeTypes on purpose, to stand for a class the registry does not know.
struct UnlistedRecord : RecordBase {};

// The JSON library finds these converters by argument-dependent lookup, so they have to be in the
// same namespace as the records.
void to_json(Json& j, const TankRecord& r) { j = Json{{"currentOilAmount", r.currentOilAmount}}; }
void from_json(const Json& j, TankRecord& r) { j.at("currentOilAmount").get_to(r.currentOilAmount); }
void to_json(Json& j, const CrewRecord& r) { j = Json{{"name", r.name}, {"count", r.count}}; }
// A missing key makes at() throw, and a value of the wrong type makes get_to() throw. The refusal
// test below expects Read to hand both back as error text.
void from_json(const Json& j, CrewRecord& r) {
    j.at("name").get_to(r.name);
    j.at("count").get_to(r.count);
}
// Registering this class in the last test needs converters, even though it has nothing to store.
void to_json(Json& j, const UnlistedRecord&) { j = Json::object(); }
void from_json(const Json&, UnlistedRecord&) {}

// The names given here are what ends up in the stored text. They differ from the C++ class names,
// so a class can be renamed without touching saved data, but changing a name here makes older text
// unreadable.
RecordTypes<RecordBase> MakeTypes() {
    RecordTypes<RecordBase> types;
    types.Register<TankRecord>("TankSaveData");
    types.Register<CrewRecord>("CrewData");
    return types;
}

TEST(Json, ParseReportsTheParsersMessageInsteadOfThrowing) {
    auto good = ParseJson(R"({"a": [1, 2.5, "x"]})");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.value["a"][1], 2.5);
    // Empty text counts as a parse error too, and not as a null document. The value is null after
    // every failure, so the error is what tells a failure from a parsed null.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul"}) {
        SCOPED_TRACE(bad);
        auto parsed = ParseJson(bad);
        EXPECT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error.find("parse error"), std::string::npos) << parsed.error;
        EXPECT_TRUE(parsed.value.is_null());
    }
}

TEST(Json, DumpIsCompactOrIndentedAndSurvivesInvalidUtf8) {
    Json j{{"k", 1}};
    EXPECT_EQ(DumpJson(j), R"({"k":1})");
    EXPECT_EQ(DumpJson(j, 2), "{\n  \"k\": 1\n}");
    // The byte 0xFF cannot occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD,
    // where the library's default is to throw.
    EXPECT_EQ(DumpJson(Json("a\xff")), "\"a\xEF\xBF\xBD\"");
}

TEST(RecordTypes, AMixedListReadsBackAsItsClassesThroughText) {
    auto types = MakeTypes();
    std::vector<std::unique_ptr<RecordBase>> records;
    auto tank = std::make_unique<TankRecord>();
    tank->currentOilAmount = 42.5f;
    records.push_back(std::move(tank));
    auto crew = std::make_unique<CrewRecord>();
    crew->name = "Ada";
    crew->count = 3;
    records.push_back(std::move(crew));

    auto written = types.WriteList(records);
    ASSERT_TRUE(written.error.empty()) << written.error;
    EXPECT_EQ(written.json[0]["$type"], "TankSaveData");
    // Going through text, and not just the JSON value, also covers the formatting and parsing
    // steps. 42.5 is exact in binary, so plain equality holds afterwards.
    auto text = DumpJson(written.json, 4);
    auto read = types.ReadList(ParseJson(text).value);
    ASSERT_TRUE(read.error.empty()) << read.error;
    ASSERT_EQ(read.records.size(), 2u);
    auto* tankBack = dynamic_cast<TankRecord*>(read.records[0].get());
    auto* crewBack = dynamic_cast<CrewRecord*>(read.records[1].get());
    ASSERT_TRUE(tankBack && crewBack);
    EXPECT_EQ(tankBack->currentOilAmount, 42.5f);
    EXPECT_EQ(crewBack->name, "Ada");
    EXPECT_EQ(crewBack->count, 3);
}

TEST(RecordTypes, TextThatNamesNoRegisteredClassIsRefused) {
    auto types = MakeTypes();
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // The first five cases fail while the class is being chosen, and the last two inside the
    // chosen class's converter. Names match by exact case.
    const Case cases[] = {
        {"unknown name", R"({"$type":"std::filesystem::path","currentOilAmount":1})", "unknown record type"},
        {"a registered name in other case", R"({"$type":"tanksavedata","currentOilAmount":1})", "unknown record type"},
        {"no type name", R"({"currentOilAmount":1})", "no \"$type\""},
        {"type name not text", R"({"$type":3})", "no \"$type\""},
        {"not an object", R"([1])", "must be a JSON object"},
        {"field of the wrong type", R"({"$type":"TankSaveData","currentOilAmount":"full"})", "type must be number"},
        {"missing field", R"({"$type":"CrewData","name":"x"})", "key 'count' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = types.Read(ParseJson(c.text).value);
        EXPECT_FALSE(read.record);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
    // A list is read whole or not at all: the first entry is valid, but the unknown second one
    // leaves no records.
    auto list = types.ReadList(ParseJson(R"([{"$type":"TankSaveData","currentOilAmount":1},{"$type":"Evil"}])").value);
    EXPECT_TRUE(list.records.empty());
    EXPECT_NE(list.error.find("unknown record type \"Evil\""), std::string::npos);
}

TEST(RecordTypes, AnUnregisteredClassIsNotWrittenAndANameIsRegisteredOnce) {
    test::LogCapture log;
    auto types = MakeTypes();
    UnlistedRecord unlisted;
    EXPECT_FALSE(types.Write(unlisted).error.empty());
    EXPECT_EQ(types.NameOf(unlisted), nullptr);
    // The name is taken, so the call logs an error and registers nothing; the class still has no
    // name afterwards.
    types.Register<UnlistedRecord>("TankSaveData");
    EXPECT_EQ(types.NameOf(unlisted), nullptr);
    EXPECT_EQ(log.Count("registered already", LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
