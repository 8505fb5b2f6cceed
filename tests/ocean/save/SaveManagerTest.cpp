/*
 * Exercises how records become JSON text in the preferences and how that text becomes a record
 * again. A load by text key reads the kind number in the text and creates the class registered for
 * it, while a typed load names its class in the call and takes its key from the kind. Text that
 * cannot be read gives no record and moves to the same key with ".bad" appended. The fixture
 * registers the record classes once for the suite and gives each test a run with its own store.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "ocean/save/SaveBehaviour.h"
#include "ocean/save/SaveManager.h"
#include "ocean/save/SaveTypeRegistration.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

// Stand-ins for the record classes that the warehouse and missions features register.
class WarehouseStandIn final : public DataSaver {
public:
    int storedOil = 0;
    void ReadJson(const engine::Json& in) override {
        DataSaver::ReadJson(in);
        // The base class reads the kind first, then this adds the derived field. A text without
        // storedOil, such as the kind 0 record of another test might be, is a matter for
        // ReadMember and not for this class.
        ReadMember(in, "storedOil", storedOil);
    }
};
class UpgradeLevelsStandIn final : public DataSaver {};
class MissionsStandIn final : public DataSaver {};

// A record that is not a DataSaver, stored under its kind's name.
struct FishesStandIn {
    std::vector<int> collected;
};
void to_json(engine::Json& out, const FishesStandIn& r) { out = {{"collected", r.collected}}; }
void from_json(const engine::Json& in, FishesStandIn& r) { ReadMember(in, "collected", r.collected); }

class SaveManagerTest : public ::testing::Test {
protected:
    // Registration is a static call, so it needs no manager and can happen once, before a test has
    // built its run.
    static void SetUpTestSuite() {
        RegisterSaveTypes();
        SaveManager::RegisterRecordClass<WarehouseStandIn>(DataSaverTypes::WareHouseData);
        SaveManager::RegisterRecordClass<UpgradeLevelsStandIn>(DataSaverTypes::WareHouseUpgradeData);
        SaveManager::RegisterRecordClass<MissionsStandIn>(DataSaverTypes::ListOfMissions);
    }

    test::TestRun run;
    // Members are initialised in declaration order, so the run is complete by the time Instance is
    // called and dereferenced here. Keep this member after run.
    SaveManager& manager = *SaveManager::Instance();
};

TEST_F(SaveManagerTest, LoadByKeyPicksTheRecordClassFromItsKind) {
    enum class Gives { Nothing, Base, Warehouse, Upgrade, Missions, Player };
    struct Case {
        const char* name;
        // nullopt leaves the key out of the store, while "" stores an empty text. Both give no
        // record, and neither is treated as damaged.
        std::optional<std::string> stored;
        Gives gives;
        // A plain number and not the enum, so that rows can expect values without a registered
        // class, such as 99 and -1, to come through the load unchanged. It is not compared when
        // the row gives Nothing.
        int kind;
        bool setAside;
    };
    const Case cases[] = {
        {"no key", std::nullopt, Gives::Nothing, 0, false},
        {"empty text", "", Gives::Nothing, 0, false},
        {"no kind member", R"({"storedOil":7})", Gives::Warehouse, 0, false},
        {"kind 0", R"({"dataSaverTypes":0,"storedOil":7})", Gives::Warehouse, 0, false},
        {"kind 1", R"({"dataSaverTypes":1})", Gives::Upgrade, 1, false},
        {"kind 2", R"({"dataSaverTypes":2})", Gives::Missions, 2, false},
        {"kind 3", R"({"dataSaverTypes":3,"playerPositionX":1.5,"playerPositionZ":-2})", Gives::Player, 3, false},
        {"kind 4 is the base record", R"({"dataSaverTypes":4,"week":[1,2]})", Gives::Base, 4, false},
        {"kind 5 is the base record", R"({"dataSaverTypes":5})", Gives::Base, 5, false},
        {"unknown kind", R"({"dataSaverTypes":99})", Gives::Base, 99, false},
        {"negative kind", R"({"dataSaverTypes":-1})", Gives::Base, -1, false},
        {"garbage text", "{\"dataSaverTypes\":3,", Gives::Nothing, 0, true},
        {"not an object", "[3]", Gives::Nothing, 0, true},
        {"kind of the wrong type", R"({"dataSaverTypes":"PlayerData"})", Gives::Nothing, 0, true},
        {"field of the wrong type", R"({"dataSaverTypes":3,"playerPositionX":"far"})", Gives::Nothing, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        // The rows share the fixture's store, so the "owner-id" and "owner-id.bad" keys of the
        // previous row have to go first. Otherwise the row with no key would load the text of an
        // earlier one.
        run.prefs.DeleteAll();
        if (c.stored) run.prefs.SetString("owner-id", *c.stored);

        std::unique_ptr<DataSaver> record = manager.LoadData("owner-id");

        // std::type_index has no default constructor, so it starts from typeid(void). Rows that
        // give Nothing keep that value and do not reach the comparison.
        std::type_index expected = typeid(void);
        switch (c.gives) {
            case Gives::Nothing:
                break;
            case Gives::Base:
                expected = typeid(DataSaver);
                break;
            case Gives::Warehouse:
                expected = typeid(WarehouseStandIn);
                break;
            case Gives::Upgrade:
                expected = typeid(UpgradeLevelsStandIn);
                break;
            case Gives::Missions:
                expected = typeid(MissionsStandIn);
                break;
            case Gives::Player:
                expected = typeid(PlayerData);
                break;
        }
        ASSERT_EQ(record == nullptr, c.gives == Gives::Nothing);
        if (record) {
            // typeid of the dereferenced pointer names the dynamic class, so this demands an exact
            // match. A dynamic_cast to DataSaver would also accept PlayerData for kind 99, where
            // the plain base record is expected.
            EXPECT_EQ(std::type_index(typeid(*record)), expected);
            EXPECT_EQ(static_cast<int>(record->dataSaverTypes), c.kind);
        }
        EXPECT_EQ(run.prefs.HasKey("owner-id.bad"), c.setAside);
        // Setting aside is a move: the text survives unchanged under the ".bad" key, and the
        // original key disappears, so a later load finds nothing there instead of failing again.
        if (c.setAside) {
            EXPECT_EQ(run.prefs.GetString("owner-id.bad"), *c.stored);
            EXPECT_FALSE(run.prefs.HasKey("owner-id"));
            EXPECT_TRUE(log.Contains("owner-id.bad", engine::LogLevel::Error));
        } else {
            EXPECT_TRUE(log.errors().empty());
        }
    }
}

TEST_F(SaveManagerTest, DispatchedRecordsReadTheirOwnFields) {
    // This text has no kind member, which counts as kind 0, so the manager creates a
    // WarehouseStandIn and its own ReadJson fills storedOil with 7.
    run.prefs.SetString("warehouse", R"({"storedOil":7})");
    run.prefs.SetString("player", R"({"dataSaverTypes":3,"playerPositionX":1.5,"playerPositionZ":-2})");
    std::unique_ptr<DataSaver> stored = manager.LoadData("warehouse");
    auto* warehouse = dynamic_cast<WarehouseStandIn*>(stored.get());
    ASSERT_NE(warehouse, nullptr);
    EXPECT_EQ(warehouse->storedOil, 7);
    std::unique_ptr<DataSaver> loaded = manager.LoadData("player");
    auto* player = dynamic_cast<PlayerData*>(loaded.get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->playerPositionX, 1.5f);
    EXPECT_EQ(player->playerPositionZ, -2.0f);
}

TEST_F(SaveManagerTest, RecordsAreCompactJsonOfTheirDynamicClass) {
    PlayerData player;
    player.playerPositionX = 1.5f;
    player.playerPositionZ = -2.25f;
    // Saving through the base reference shows that the text follows the dynamic class. Writing by
    // static class would lose both positions.
    const DataSaver& asBase = player;
    manager.RequestSaveDate("by-base", asBase);
    manager.RequestSaveDate(player, std::string("by-key"));
    manager.RequestSaveDate(player, DataSaverTypes::PlayerData);

    // 1.5 and -2.25 are exact in binary, so the float values print without stray digits and the
    // whole text can be compared. All three ways of saving must give it, and only the key differs.
    const std::string expected = R"({"dataSaverTypes":3,"playerPositionX":1.5,"playerPositionZ":-2.25})";
    EXPECT_EQ(run.prefs.GetString("by-base"), expected);
    EXPECT_EQ(run.prefs.GetString("by-key"), expected);
    EXPECT_EQ(run.prefs.GetString("PlayerData"), expected);

    std::optional<PlayerData> back = manager.LoadData<PlayerData>(DataSaverTypes::PlayerData);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->playerPositionX, 1.5f);
    EXPECT_EQ(back->playerPositionZ, -2.25f);
}

TEST_F(SaveManagerTest, KindKeyedSavesUseTheKindsValueName) {
    FishesStandIn fishes;
    fishes.collected = {3, 1, 4};
    // The key is the name of the enum value, and the text carries no kind number. The load below
    // therefore has to name FishesStandIn itself.
    manager.RequestSaveDate(fishes, DataSaverTypes::CollectedFishes);
    EXPECT_EQ(run.prefs.GetString("CollectedFishes"), R"({"collected":[3,1,4]})");
    std::optional<FishesStandIn> back = manager.LoadData<FishesStandIn>(DataSaverTypes::CollectedFishes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->collected, (std::vector<int>{3, 1, 4}));
    // A key without a stored text gives an empty optional, not a record filled with defaults.
    EXPECT_FALSE(manager.LoadData<FishesStandIn>(DataSaverTypes::DailyRewards).has_value());
}

TEST_F(SaveManagerTest, AGenericLoadOfGarbageLogsTheParserMessageAndSetsTheTextAside) {
    engine::test::LogCapture log;
    run.prefs.SetString("CollectedFishes", "{\"collected\":[3,");
    EXPECT_FALSE(manager.LoadData<FishesStandIn>(DataSaverTypes::CollectedFishes).has_value());
    EXPECT_EQ(run.prefs.GetString("CollectedFishes.bad"), "{\"collected\":[3,");
    // Asserted and not just expected, because the next line reads the first error by index.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("parse error"), std::string::npos) << log.errors()[0];

    // The owner starts from defaults and its next save is a good record again.
    manager.RequestSaveDate(FishesStandIn{{9}}, DataSaverTypes::CollectedFishes);
    ASSERT_TRUE(manager.LoadData<FishesStandIn>(DataSaverTypes::CollectedFishes).has_value());
}

class PlayerOwner final : public SaveBehaviour {};

TEST_F(SaveManagerTest, AnOwnerSavesUnderItsKindStampedWithIt) {
    auto& owner = run.world.CreateGameObject("Player").AddComponent<PlayerOwner>();
    owner.dataSaverType = DataSaverTypes::PlayerData;
    PlayerData data;
    // Deliberately a different kind from the owner's. SaveData overwrites it with PlayerData in
    // the caller's record as well as in the text, so the argument is changed by the call.
    data.dataSaverTypes = DataSaverTypes::DailyRewards;
    data.playerPositionX = 4.0f;
    owner.SaveData(data);
    EXPECT_EQ(data.dataSaverTypes, DataSaverTypes::PlayerData);
    // playerPositionZ was not set by this test and is still written, as 0.0, and the whole number
    // 4 keeps its decimal.
    EXPECT_EQ(run.prefs.GetString("PlayerData"), R"({"dataSaverTypes":3,"playerPositionX":4.0,"playerPositionZ":0.0})");

    std::optional<PlayerData> back = owner.LoadData<PlayerData>();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->playerPositionX, 4.0f);
    // Passing a kind makes the owner read that kind's key instead of its own, and nothing was
    // saved under ListOfMissions.
    EXPECT_FALSE(owner.LoadData<PlayerData>(DataSaverTypes::ListOfMissions).has_value());
}

}  // namespace
}  // namespace ocean
