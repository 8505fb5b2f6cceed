/*
 * Runs the content validator over the fixture and over deliberately damaged copies of it, and
 * compares its reports with exact messages. A damaged case copies the fixture to a scratch folder,
 * replaces or removes one file, validates the folder and looks for the file, the path within the
 * JSON and the reason. Further tests add rules for single types, check that validation runs no
 * hooks, and check the exit codes of the command. The rule registry outlives a single test, so
 * rules added here are taken out again when the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/content/ContentRules.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TestLog.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

/// A copy of the fixture content in a scratch folder named "content", for one case to spoil.
class ScratchContent {
public:
    // Characters other than letters and digits become underscores, so "malformed JSON" gives the
    // folder "offshore_validate_malformed_JSON". Names that differ only in punctuation share a
    // folder, which works only while one of them exists at a time.
    explicit ScratchContent(const std::string& caseName) {
        std::string safe;
        for (char c : caseName) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        base = fs::path(::testing::TempDir()) / ("offshore_validate_" + safe);
        // Files left by an interrupted run would otherwise mix with the new copy.
        fs::remove_all(base);
        fs::create_directories(base);
        fs::copy(FixtureContentDir(), root(), fs::copy_options::recursive);
    }
    ~ScratchContent() {
        // The overload with an error code reports failure without throwing, which matters because
        // an exception leaving a destructor ends the program.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // The folder must be called "content", since the expected messages start with that name.
    fs::path root() const { return base / "content"; }
    void Write(const std::string& relative, const std::string& text) const {
        // Creates the folder first, since opening a file in a missing folder fails without an
        // exception. An existing file is replaced as a whole, not appended to.
        fs::create_directories((root() / relative).parent_path());
        std::ofstream(root() / relative) << text;
    }
    // remove_all takes files and whole folders alike, which the case that removes "assets" depends
    // on.
    void Remove(const std::string& relative) const { fs::remove_all(root() / relative); }

private:
    fs::path base;
};

std::string AllErrors(const ContentReport& report) {
    std::string out;
    for (const ContentError& e : report.errors()) out += e.ToString() + "\n";
    return out;
}

// A scene with one object, "Ship", holding one tank. Their ids "ship" and "tank" are what the
// cases refer to with "#tank" or repeat to cause a clash. The two markers are filled in by Scene.
const char* const MainWithShip = R"({"objects": [{"name": "Ship", "id": "ship", "components": [
    {"type": "test.Tank", "id": "tank", "fields": %FIELDS%}]}%MORE%]})";

// Puts fields into the tank and appends more after the first object. The extra text must begin
// with a comma, as it continues the objects array; an object added this way has index 1 in the
// reported paths.
std::string Scene(const std::string& fields, const std::string& more = "") {
    std::string s = MainWithShip;
    // 8 and 6 are the lengths of the two markers. Fields go in first, so they must not contain the
    // text of the second marker themselves.
    s.replace(s.find("%FIELDS%"), 8, fields);
    s.replace(s.find("%MORE%"), 6, more);
    return s;
}

TEST(ValidateContent, FixtureIsClean) {
    RegisterContentTestTypes();
    ValidationCounts counts;
    ContentReport report = ValidateContent(FixtureContentDir(), &counts);
    EXPECT_TRUE(report.ok()) << AllErrors(report);
    // The totals guard against a validator that finds no files and therefore no errors.
    EXPECT_EQ(counts.assets, 2u);
    EXPECT_EQ(counts.templates, 1u);
    EXPECT_EQ(counts.scenes, 1u);
}

TEST(ValidateContent, RunsNoComponentHookAndEnablesNoAsset) {
    RegisterContentTestTypes();
    ContentTrace().clear();
    ContentReport report = ValidateContent(FixtureContentDir());
    EXPECT_TRUE(report.ok()) << AllErrors(report);
    // The trace is the evidence here: a component hook or an asset's OnEnable would leave an entry
    // in it.
    EXPECT_TRUE(ContentTrace().empty()) << ContentTrace().front();
}

TEST(ValidateContent, NamesFileAndPathForEveryKindOfFault) {
    RegisterContentTestTypes();
    struct Case {
        const char* name;
        const char* file;
        std::string text;  // empty: remove the file or folder
        // Text that the report must contain. Other errors may stand beside it, so a case need not
        // list each consequence of its damage.
        const char* expected;
    };
    // Paths count from 0, so "/objects/0/components/0/fields/capacity" is the capacity of the
    // first component of the first object. The value 1e300 is a valid JSON number and fits a
    // double but exceeds the float range of about 3.4e38, so it is refused as if it were no
    // number. An asset entry cannot refer to scene ids, which is why "#ship" is looked up there as
    // a plain asset name.
    const Case cases[] = {
        {"malformed JSON", "scenes/Main.json", R"({"objects": [)", "content/scenes/Main.json: malformed JSON"},
        {"unknown component type", "scenes/Main.json", R"({"objects": [{"components": [{"type": "test.Nope"}]}]})",
         "content/scenes/Main.json: /objects/0/components/0/type: unknown type 'test.Nope'"},
        {"asset type as component", "scenes/Main.json", R"({"objects": [{"components": [{"type": "test.Settings"}]}]})",
         "content/scenes/Main.json: /objects/0/components/0/type: 'test.Settings' is not a component type"},
        {"unknown field", "scenes/Main.json", Scene(R"({"capacty": 3})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/capacty: unknown field"},
        {"unknown field in a nested record", "scenes/Main.json", Scene(R"({"prices": [{"amount": 1, "cost": 2}]})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/prices/0/cost: unknown field"},
        {"unknown object key", "scenes/Main.json", R"({"objects": [{"nmae": "Ship"}]})",
         "content/scenes/Main.json: /objects/0/nmae: unknown key"},
        {"wrong kind", "scenes/Main.json", Scene(R"({"capacity": "full"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/capacity: expected a 32-bit integer"},
        {"number outside the float range", "scenes/Main.json", Scene(R"({"level": 1e300})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/level: expected a number"},
        {"bad transform", "scenes/Main.json", R"({"objects": [{"transform": {"position": [0, 1e300, 0]}}]})",
         "content/scenes/Main.json: /objects/0/transform/position: expected an array of 3 numbers"},
        {"wrong vector size", "scenes/Main.json", Scene(R"({"v3": [1, 2]})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/v3: expected an array of 3 numbers"},
        {"unknown enum value", "scenes/Main.json", Scene(R"({"fuel": "Coal"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/fuel: 'Coal' is not a value of Fuel"},
        {"enum number outside the table", "scenes/Main.json", Scene(R"({"fuel": 7})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/fuel: 7 is not a value of Fuel"},
        {"unresolved id", "scenes/Main.json", Scene(R"({"partner": "#ghost"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/partner: no object or component with id 'ghost'"},
        {"unresolved path", "scenes/Main.json", Scene(R"({"owner": "Ship/Mast"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/owner: no object at path 'Ship/Mast'"},
        {"object without the component", "scenes/Main.json", Scene(R"({"partner": "Rock"})", R"(, {"name": "Rock"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/partner: object 'Rock' has no test.Tank"},
        {"component where an object is wanted", "scenes/Main.json", Scene(R"({"owner": "#tank"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/owner: '#tank' is a component, not an object"},
        {"missing asset", "scenes/Main.json", Scene(R"({"settings": "Nope"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/settings: no asset named 'Nope'"},
        {"asset of the wrong type", "scenes/Main.json", Scene(R"({"settings": "Buoy"})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/settings: asset 'Buoy' is a engine.Template, not a "
         "test.Settings"},
        {"duplicate id", "scenes/Main.json", Scene(R"({})", R"(, {"name": "Other", "id": "ship"})"),
         "content/scenes/Main.json: /objects/1/id: duplicate id 'ship'"},
        {"unknown method in an action", "scenes/Main.json",
         Scene(R"({"onFull": [{"target": "#tank", "method": "Drain"}]})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/onFull/0/method: test.Tank on 'Ship' has no method "
         "'Drain'"},
        {"action argument of the wrong kind", "scenes/Main.json",
         Scene(R"({"onFull": [{"target": "#tank", "method": "SetAmount", "argument": {"string": "x"}}]})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/onFull/0/argument: method 'SetAmount' takes a "
         "float, not a string"},
        {"unknown template", "scenes/Main.json", R"({"objects": [{"template": "Raft"}]})",
         "content/scenes/Main.json: /objects/0/template: no template named 'Raft'"},
        {"override of a missing target", "scenes/Main.json",
         R"({"objects": [{"template": "Buoy", "overrides": [{"target": "#mast", "fields": {}}]}]})",
         "content/scenes/Main.json: /objects/0/overrides/0/target: no object or component with id 'mast'"},
        {"fault inside a template", "templates/Buoy.json",
         R"({"components": [{"type": "test.Tank", "fields": {"level": true}}]})",
         "content/templates/Buoy.json: /components/0/fields/level: expected a number"},
        {"template cycle", "templates/Buoy.json", R"({"children": [{"template": "Chain"}]})",
         "content/templates/Chain.json: /children/0/template: template cycle: Buoy -> Chain -> Buoy"},
        {"duplicate asset name", "assets/zz.json", R"({"assets": [{"name": "SlowSettings", "type": "test.Settings"}]})",
         "content/assets/zz.json: /assets/0/name: duplicate asset name 'SlowSettings' (first in "
         "content/assets/settings.json)"},
        {"unknown asset type", "assets/more.json", R"({"assets": [{"name": "X", "type": "test.Tank"}]})",
         "content/assets/more.json: /assets/0/type: 'test.Tank' is not an asset type"},
        {"template as an asset entry", "assets/more.json", R"({"assets": [{"name": "X", "type": "engine.Template"}]})",
         "content/assets/more.json: /assets/0/type: templates are files of content/templates/, not asset entries"},
        {"asset naming a scene object", "assets/more.json",
         R"({"assets": [{"name": "X", "type": "test.Settings", "fields": {"next": "#ship"}}]})",
         "content/assets/more.json: /assets/0/fields/next: no asset named '#ship'"},
        {"asset field of the wrong kind", "assets/more.json",
         R"({"assets": [{"name": "X", "type": "test.Settings", "fields": {"speed": [1]}}]})",
         "content/assets/more.json: /assets/0/fields/speed: expected a number"},
        {"scene missing from disk", "scenes/build.json", R"({"scenes": ["Main", "Gone"]})",
         "content/scenes/build.json: /scenes/1: no scene file content/scenes/Gone.json"},
        {"scene name that is a path", "scenes/build.json", R"({"scenes": ["../Main"]})",
         "content/scenes/build.json: /scenes/0: expected a scene name"},
        {"missing build list", "scenes/build.json", "", "content/scenes/build.json: missing file"},
        {"missing assets folder", "assets", "", "content/assets: missing folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew on each pass, so the damage of one case never reaches the next.
        ScratchContent content(c.name);
        if (c.text.empty()) {
            content.Remove(c.file);
        } else {
            content.Write(c.file, c.text);
        }
        // A cycle needs two files, and a case can hold only one. Buoy now uses Chain and Chain
        // uses Buoy, and the error is reported in Chain, where the loop closes. The match is by
        // the case's name, so renaming the case means changing this text too.
        if (std::string(c.name) == "template cycle") {
            content.Write("templates/Chain.json", R"({"children": [{"template": "Buoy"}]})");
        }
        ContentReport report = ValidateContent(content.root());
        EXPECT_FALSE(report.ok());
        // The full list of errors is printed on failure, which shows whether the wording changed
        // or the fault went unnoticed.
        EXPECT_TRUE(report.Contains(c.expected)) << "got:\n" << AllErrors(report);
    }
}

/// Rules of the kind game types add, removed again when the test ends.
class RulesInPlace {
public:
    // The rules apply to each later validation in the same process, not only to the test that
    // holds this object. A second instance alive at the same time would add the same names again.
    RulesInPlace() {
        ContentRules::Add<Tank>("test.capacity", [](Tank& t, ContentCheck& check) {
            // The rule names only the field; the report adds the file and the path of the
            // component, as in "/objects/0/components/0/fields/capacity".
            if (t.capacity < 0) check.Fail("capacity", "must not be negative");
        });
        ContentRules::Add<Tank>("test.saveId", [](Tank& t, ContentCheck& check) {
            // Empty labels make no claim; otherwise two unlabelled tanks would count as duplicates
            // of each other. For a repeated label the later place gets the error, and the message
            // names the first one.
            if (!t.label.empty()) check.ClaimUnique("save id", t.label, "label");
        });
        ContentRules::Add<Settings>("test.speed", [](Settings& s, ContentCheck& check) {
            // Zero fails as well as negative values, which the "asset rule" case relies on.
            if (s.speed <= 0) check.Fail("speed", "must be above 0");
        });
    }
    ~RulesInPlace() {
        // These names must match those used in the constructor, or a rule stays behind and affects
        // tests that run later.
        for (const char* name : {"test.capacity", "test.saveId", "test.speed"}) ContentRules::Remove(name);
    }
};

TEST(ValidateContent, ChecksTheRulesThatTypesAdd) {
    RegisterContentTestTypes();
    // Must stay alive for the whole test, since its destructor removes the rules.
    RulesInPlace rules;
    // The fixture must also pass with the rules in place. Its template has the label "buoy" and so
    // does the instance in the scene, yet only one claim may count.
    ContentReport clean = ValidateContent(FixtureContentDir());
    EXPECT_TRUE(clean.ok()) << "a template's own ids are not claimed, only its instances'\n" << AllErrors(clean);

    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* expected;
    };
    // In the template case both instances take the label "buoy" from the same line, so the message
    // points to the template file where the value was written and not to the scene. In the
    // duplicate case the second tank is in the added object, hence "/objects/1".
    const Case cases[] = {
        {"field rule", "scenes/Main.json", Scene(R"({"capacity": -1})"),
         "content/scenes/Main.json: /objects/0/components/0/fields/capacity: must not be negative"},
        {"unique values across the content", "scenes/Main.json",
         Scene(R"({"label": "x"})", R"(, {"components": [{"type": "test.Tank", "fields": {"label": "x"}}]})"),
         "content/scenes/Main.json: /objects/1/components/0/fields/label: duplicate save id 'x' (first at "
         "content/scenes/Main.json: /objects/0/components/0/fields/label)"},
        {"two instances of a template with an authored id", "scenes/Main.json",
         R"({"objects": [{"template": "Buoy"}, {"template": "Buoy"}]})",
         "content/templates/Buoy.json: /components/0/fields/label: duplicate save id 'buoy'"},
        {"asset rule", "assets/zz.json",
         R"({"assets": [{"name": "Stuck", "type": "test.Settings", "fields": {"speed": 0}}]})",
         "content/assets/zz.json: /assets/0/fields/speed: must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchContent content(c.name);
        content.Write(c.file, c.text);
        ContentReport report = ValidateContent(content.root());
        // Only the expected text is required: replacing the scene or adding an asset may cause
        // further errors that the case does not care about.
        EXPECT_TRUE(report.Contains(c.expected)) << "got:\n" << AllErrors(report);
    }
}

TEST(ValidateContent, CommandExitsWithOneOnFaultsAndZeroWhenClean) {
    RegisterContentTestTypes();
    // A named string keeps the characters alive for the pointer stored in the argument array; the
    // same holds for root further down.
    std::string fixture = FixtureContentDir();
    const char* clean[] = {"offshore", "--validate", "--content", fixture.c_str()};
    std::ostringstream out;
    EXPECT_EQ(RunValidateCommand(4, clean, out), 0) << out.str();
    EXPECT_NE(out.str().find("Content is clean: 2 assets, 1 templates, 1 scenes"), std::string::npos) << out.str();

    ScratchContent content("command");
    content.Write("scenes/Main.json", "{");
    std::string root = content.root().string();
    // The program name differs as well: "offshore" is given --validate, while "offshore-validate"
    // validates without that option.
    const char* faulty[] = {"offshore-validate", "--content", root.c_str()};
    std::ostringstream faults;
    EXPECT_EQ(RunValidateCommand(3, faulty, faults), 1);
    EXPECT_NE(faults.str().find("content/scenes/Main.json: malformed JSON"), std::string::npos) << faults.str();

    const char* bad[] = {"offshore", "--frobnicate"};
    std::ostringstream usage;
    // An unknown option gives 2, so a caller can tell a wrong command line from content with
    // faults, which gives 1.
    EXPECT_EQ(RunValidateCommand(2, bad, usage), 2);
}

}  // namespace
}  // namespace engine::test
