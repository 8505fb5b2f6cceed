/*
 * Runs oil sales on simulated time and checks who is paid, how much and when. Sale connects a ship
 * with its tank and seller to a refinery with pricing and a money effect. StartSell empties the
 * saved tank at once, the money arrives through addCoins a second later, and the shown amount
 * counts down until allSold is raised after about two seconds. Other tests cut into that path with
 * a second start, a stop or a quit, or send the proceeds to a warehouse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/EventTypes.h"
#include "ocean/effects/TrailBuildingFXManager.h"
#include "ocean/save/ShipDataManager.h"
#include "ocean/selling/IWarehouseStore.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/selling/ShipRefineryManager.h"
#include "ocean/selling/ShipSellManager.h"
#include "ocean/selling/SpawnerCollectables.h"
#include "ocean/ship/ShipTankManager.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::Void;

/// The area's warehouse as a sale sees it.
class TestWarehouse final : public engine::Component, public IWarehouseStore {
public:
    struct Stored {
        ResourceType type;
        float amount;
    };
    std::vector<Stored> stored;
    // Keeps a list of calls so that a test can check both the amount and that it arrived once. It
    // reports no remainder.
    bool StoreData(ResourceType type, float amount, float& remainder) override {
        stored.push_back({type, amount});
        remainder = 0.0f;
        return false;
    }
};

/// A refinery with its pricing and money effect, and a ship with its tank (inside a ship
/// record) and its seller; the player's grant adds to a wallet, as the resource grant does.
struct Sale {
    // The default amount has a fraction so that rounding shows: 37 whole units at 2.5 give 92.5,
    // while 37.8 units would give 94.5.
    explicit Sale(test::TestRun& r, float tankAmount = 37.8f, float price = 2.5f) : run(r) {
        engine::GameObject& refineryObject = run.world.CreateGameObject("MoneyRefinery");
        refinery = &refineryObject.AddComponent<SellMoneyBuilding>();
        pricing = &refineryObject.AddComponent<SellManager>();
        effect = &refineryObject.AddComponent<SpawnerCollectables>();
        auto& trail = refineryObject.AddComponent<TrailBuildingFXManager>();
        trail.requestShowTrail = trails.get();
        effect->trailBuildingFXManager = &trail;
        effect->addCoins = addCoins.get();
        pricing->moneyEffect = effect;
        pricePerUnit->SetValue(price);
        pricing->OilPricePerLiter = pricePerUnit.get();
        refinery->sellManager = pricing;
        refinery->moneyEffect = effect;

        engine::GameObject& ship = run.world.CreateGameObject("Ship");
        // The ship stays inactive until its id, variables and channels are connected, so that
        // activation and the first step find them all set.
        ship.SetActive(false);
        ship.AddComponent<ShipDataManager>().prefID = "ship";
        tank = &ship.AddComponent<ShipTankManager>();
        seller = &ship.AddComponent<ShipSellManager>();
        capacity->SetValue(100);
        tank->capacity = capacity.get();
        test::Wire(tank->currentOilAmountInTank, *amount);
        test::Wire(tank->isTankFull, *full);
        seller->onAllOilSold.eventValue = allSold.get();
        seconds->SetValue(2.0f);
        seller->sellSpeed = seconds.get();
        ship.SetActive(true);
        run.world.Step(0.02);
        amount->SetValue(tankAmount);
        full->SetValue(true);
        // Puts the filled tank into the stored ship record, so that a later savedTank of 0 proves
        // that the sale wrote it.
        tank->SaveData();
        // Connected only after the tank is filled, so the setup does not appear in shown and its
        // first entry comes from the sale.
        amount->changed = amountChanged.get();
        // The tank is the owner of these registrations. The callbacks also capture this, so a Sale
        // must not be moved once built.
        engine::Ref<ShipTankManager> owner(tank);
        amountChanged->Register(owner, [this](const float& v) { shown.push_back(v); });
        addCoins->Register(owner, [this](const float& v) {
            wallet += v;
            ++grants;
        });
        allSold->Register(owner, [this] { ++soldOut; });
    }
    // Searches the stored text itself instead of asking the tank, so it sees what a next run would
    // find. A result of -1 means no amount is stored, which differs from an empty tank's 0.
    float savedTank() const {
        const std::string record = run.prefs.GetString("ship");
        const auto at = record.find("\"currentOilAmount\": ");
        // 20 is the length of the searched text with its quotes, colon and space, so the number
        // starts right there. std::stof stops at the first character after the number.
        return at == std::string::npos ? -1.0f : std::stof(record.substr(at + 20));
    }

    test::TestRun& run;
    // The variables and channels are owned here and lent to the components as plain pointers, so
    // those components may use them only while the Sale exists.
    std::unique_ptr<engine::SharedVariable<float>> pricePerUnit = test::Variable<float>("OilPricePerLiter");
    std::unique_ptr<engine::SharedVariable<float>> seconds = test::Variable<float>("sellSpeed");
    std::unique_ptr<engine::SharedVariable<float>> capacity = test::Variable<float>("capacity");
    std::unique_ptr<engine::SharedVariable<float>> amount = test::Variable<float>("currentOilAmount");
    std::unique_ptr<engine::SharedVariable<bool>> full = test::Variable<bool>("isTankFull");
    std::unique_ptr<engine::EventChannel<float>> amountChanged = test::Channel<float>("currentOilAmount changed");
    std::unique_ptr<engine::EventChannel<float>> addCoins = test::Channel<float>("addCoins");
    std::unique_ptr<engine::EventChannel<Void>> allSold = test::Channel<Void>("onAllOilSold");
    std::unique_ptr<engine::EventChannel<engine::Ref<engine::GameObject>>> trails =
        test::Channel<engine::Ref<engine::GameObject>>("requestShowTrail");
    RefineryManager* refinery = nullptr;
    SellManager* pricing = nullptr;
    SpawnerCollectables* effect = nullptr;
    ShipTankManager* tank = nullptr;
    ShipSellManager* seller = nullptr;
    std::vector<float> shown;
    float wallet = 0.0f;
    int grants = 0;
    int soldOut = 0;
};

TEST(ShipSellManager, TheWholeUnitsArePricedAtTheStartAndGrantedASecondLater) {
    struct Case {
        const char* name;
        bool moneyPowerUp;
        float granted;
    };
    // The power-up makes a unit worth 5.0, so the same 37 units bring 185.0. The fraction of 0.8
    // is not paid in either case.
    const Case cases[] = {{"plain price", false, 92.5f}, {"the money power-up doubles the price", true, 185.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        test::TestRun run;
        Sale s(run);
        if (c.moneyPowerUp) s.pricing->OnPowerupStarted();
        s.seller->StartSell(s.refinery, false, {});
        // Both effects are visible before time has advanced: the oil leaves the stored record when
        // the sale starts, not when the money arrives.
        EXPECT_FALSE(s.full->Value());
        EXPECT_FLOAT_EQ(s.savedTank(), 0);
        // 48 steps of 0.02 end just short of one second, and the two steps of the next call
        // complete it. Together they pin the grant to that moment.
        run.world.RunFor(0.96, 0.02);
        EXPECT_EQ(s.grants, 0);
        run.world.RunFor(0.04, 0.02);
        EXPECT_EQ(s.grants, 1);
        EXPECT_FLOAT_EQ(s.wallet, c.granted);
        EXPECT_EQ(s.soldOut, 0);
        // Brings the total to 2.1 seconds, just past the sellSpeed of 2, so the countdown has
        // ended and a repeated grant would have shown up.
        run.world.RunFor(1.1, 0.02);
        EXPECT_EQ(s.soldOut, 1);
        EXPECT_EQ(s.grants, 1);
        ASSERT_FALSE(s.shown.empty());
        EXPECT_FLOAT_EQ(s.shown.front(), 37);
        EXPECT_FLOAT_EQ(s.shown.back(), 0);
        for (size_t i = 1; i < s.shown.size(); ++i) {
            EXPECT_LE(s.shown[i], s.shown[i - 1]);
            // Casting to int and back cuts off a fraction, so a shown 36.5 would fail against 36.
            // With the check above, the display only falls or holds, in whole units.
            EXPECT_FLOAT_EQ(s.shown[i], static_cast<float>(static_cast<int>(s.shown[i])));
        }
        EXPECT_FALSE(s.seller->_startReduceCapacity);
        EXPECT_TRUE(s.pricing->isAnimationStopped);
        EXPECT_TRUE(log.errors().empty());
    }
}

TEST(ShipSellManager, AnEmptyTankSellsNothing) {
    test::TestRun run;
    Sale s(run, 0.0f);
    s.seller->StartSell(s.refinery, false, {});
    // Longer than a full sale takes, so a late grant or sold-out event would be counted too.
    run.world.RunFor(3, 0.1);
    EXPECT_EQ(s.grants, 0);
    EXPECT_EQ(s.soldOut, 0);
    EXPECT_FALSE(s.seller->_startReduceCapacity);
}

TEST(ShipSellManager, ASecondStartDuringASaleChangesNothing) {
    test::TestRun run;
    Sale s(run);
    int firstStopped = 0, secondStopped = 0;
    s.seller->StartSell(s.refinery, false, [&] { ++firstStopped; });
    engine::GameObject& other = run.world.CreateGameObject("OtherRefinery");
    auto& otherRefinery = other.AddComponent<RefineryManager>();
    // Differs from the first call in refinery, helper flag and callback. If the running sale took
    // over one of them, the refinery check, the grant count or the stop counters would show it.
    s.seller->StartSell(&otherRefinery, true, [&] { ++secondStopped; });
    EXPECT_EQ(s.seller->currentRefineryManager.Get(), s.refinery);
    run.world.RunFor(1.0, 0.02);
    EXPECT_EQ(s.grants, 1);
    s.seller->StopSell(true);
    EXPECT_EQ(firstStopped, 1);
    EXPECT_EQ(secondStopped, 0);
}

TEST(ShipSellManager, AnEarlyStopCallsBackOnceAndLeavesNoOilToSellAgain) {
    test::TestRun run;
    Sale s(run);
    int stopped = 0;
    s.seller->StartSell(s.refinery, false, [&] { ++stopped; });
    run.world.RunFor(0.5, 0.02);
    s.seller->StopSell(true);
    // The callback belongs to one sale and is used up by the first stop, so stopping again must
    // not run it.
    s.seller->StopSell(true);
    EXPECT_EQ(stopped, 1);
    EXPECT_FLOAT_EQ(s.amount->Value(), 0);
    EXPECT_FLOAT_EQ(s.savedTank(), 0);
    EXPECT_EQ(s.soldOut, 0);
    // Back in the sell area: nothing is left to price a second time.
    s.seller->StartSell(s.refinery, false, {});
    run.world.RunFor(3, 0.02);
    // The single grant belongs to the first sale, which was stopped at 0.5 seconds, before its
    // money was due. Stopping keeps that money, and a second grant would mean the same oil was
    // sold twice.
    EXPECT_EQ(s.grants, 1);
    EXPECT_FLOAT_EQ(s.wallet, 92.5f);
}

TEST(ShipSellManager, OnForceStopRunsTheCallbackOnceAndStopsTheSale) {
    test::TestRun run;
    Sale s(run);
    int stopped = 0;
    s.seller->StartSell(s.refinery, false, [&] { ++stopped; });
    // Time does not advance in this test, so the callback and the end of the sale must both happen
    // inside the call.
    s.seller->OnForceStop(0, false);
    s.seller->OnForceStop(0, false);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(s.seller->_startReduceCapacity);
}

TEST(ShipSellManager, QuittingDuringTheSaleKeepsTheMoneyAndNotTheOil) {
    test::TestRun run;
    Sale s(run);
    s.seller->StartSell(s.refinery, false, {});
    run.world.RunFor(0.5, 0.02);
    EXPECT_EQ(s.grants, 0);
    // The money is still pending at 0.5 seconds, while the tank is already saved as empty. Quit
    // has to grant it at once, or the player would lose both.
    run.world.Quit();
    EXPECT_FLOAT_EQ(s.wallet, 92.5f);
    EXPECT_FLOAT_EQ(s.savedTank(), 0);
}

TEST(ShipSellManager, AHelpersSaleGoesToTheWarehouseOnly) {
    test::TestRun run;
    Sale s(run);
    // The warehouse is not handed to the seller or the refinery. Being in the world is enough for
    // the sale to reach it.
    auto& warehouse = run.world.CreateGameObject("Warehouse").AddComponent<TestWarehouse>();
    s.seller->StartSell(s.refinery, true, {});
    // Passes both the one-second grant and the two-second end, so zero grants means the player is
    // not paid, not that payment is still to come.
    run.world.RunFor(2.5, 0.02);
    ASSERT_EQ(warehouse.stored.size(), 1u);
    EXPECT_EQ(warehouse.stored[0].type, ResourceType::Oil);
    // What is stored is the priced value, 37 times 2.5, and not the 37 units of oil.
    EXPECT_FLOAT_EQ(warehouse.stored[0].amount, 92.5f);
    EXPECT_EQ(s.grants, 0);
    EXPECT_EQ(s.soldOut, 1);
}

TEST(ShipRefineryManager, EnteringTheBuildingStartsThePlayersSale) {
    test::TestRun run;
    Sale s(run);
    // The building is a child of the refinery's object and the only thing passed to the entry
    // call, so the refinery has to be found from the building's place in the hierarchy.
    engine::GameObject& building = run.world.CreateGameObject("Building", &s.refinery->gameObject());
    auto& entry = s.seller->gameObject().AddComponent<ShipRefineryManager>();
    entry.shipSellManager = s.seller;
    entry.OnEnterRefineryBuilding(&building);
    EXPECT_TRUE(s.seller->_startReduceCapacity);
    run.world.RunFor(1.0, 0.02);
    // Money in the wallet shows that the sale was started as the player's, since a helper's sale
    // grants nothing.
    EXPECT_FLOAT_EQ(s.wallet, 92.5f);
}

}  // namespace
}  // namespace ocean
