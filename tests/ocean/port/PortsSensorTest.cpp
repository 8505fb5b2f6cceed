/*
 * Drives a port sensor through trigger enter and exit messages and checks what it does for each
 * kind of spot it touches. The fixture builds a refinery with three tagged trigger boxes and a
 * ship whose child object carries the sensor. Entering the sell area starts a sale on the ship's
 * seller and raises the sold event, and leaving it stops the sale. The refinery building only
 * raises arrival and departure events, and a box with another tag does nothing. The messages are
 * sent directly to the sensor, so no test has to move the ship into a box.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "ocean/port/PortsSensor.h"
#include "ocean/save/ShipDataManager.h"
#include "ocean/selling/RefineryManager.h"
#include "ocean/selling/ShipSellManager.h"
#include "ocean/selling/SpawnerCollectables.h"
#include "ocean/ship/ShipTankManager.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

using engine::ComponentDispatch;
using ObjectChannel = engine::EventChannel<engine::Ref<engine::GameObject>>;

/// A money refinery with its sell area and building spot, and a ship whose tank holds oil,
/// with the sensor on a child as the ship carries it.
struct Port {
    // The shared variables and channels used here are declared further down, but their
    // initializers run before this body, so their pointers are ready to be wired.
    explicit Port(test::TestRun& r) : run(r) {
        engine::GameObject& refineryObject = run.world.CreateGameObject("MoneyRefinery");
        refinery = &refineryObject.AddComponent<SellMoneyBuilding>();
        pricing = &refineryObject.AddComponent<SellManager>();
        price->SetValue(2.0f);
        pricing->OilPricePerLiter = price.get();
        refinery->sellManager = pricing;
        effect = &refineryObject.AddComponent<SpawnerCollectables>();
        effect->addCoins = addCoins.get();
        pricing->moneyEffect = effect;
        refinery->moneyEffect = effect;
        sellArea = &Spot(refineryObject, PortsSensor::SellAreaTag);
        building = &Spot(refineryObject, PortsSensor::RefineryBuildingTag);
        other = &Spot(refineryObject, "OilTracer");

        engine::GameObject& ship = run.world.CreateGameObject("Ship");
        // The ship stays inactive while its components are added and wired. It is switched on only
        // once the tank, seller and sensor have their references.
        ship.SetActive(false);
        ship.AddComponent<ShipDataManager>().prefID = "ship";
        tank = &ship.AddComponent<ShipTankManager>();
        seller = &ship.AddComponent<ShipSellManager>();
        capacity->SetValue(40);
        tank->capacity = capacity.get();
        test::Wire(tank->currentOilAmountInTank, *amount);
        test::Wire(tank->isTankFull, *full);
        seconds->SetValue(2.0f);
        seller->sellSpeed = seconds.get();
        engine::GameObject& sensorObject = run.world.CreateGameObject("Sensor");
        // The sensor sits on a child of the ship, so it gets the seller by an explicit reference
        // and not from its own object.
        sensorObject.transform().SetParent(&ship.transform());
        sensor = &sensorObject.AddComponent<PortsSensor>();
        sensor->shipSellManager = seller;
        sensor->sellOil.eventValue = sold.get();
        sensor->onEnterRefineryBuilding.eventValue = arrived.get();
        sensor->onExitRefineryBuilding.eventValue = left.get();
        ship.SetActive(true);
        run.world.Step(0.02);
        // The amount is set last, after activation and one step, so each test starts from exactly
        // 30.5. The fraction matters: a started sale brings it to 30, while an untouched tank
        // keeps 30.5.
        amount->SetValue(30.5f);
    }

    // Makes a trigger box on a child of the given object. The tag also serves as the object's
    // name, and the sensor tells the spots apart by that tag.
    engine::BoxCollider& Spot(engine::GameObject& parent, const char* tag) {
        engine::GameObject& go = run.world.CreateGameObject(tag);
        go.transform().SetParent(&parent.transform());
        go.SetTag(tag);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        return box;
    }

    // Held by reference, so the run has to outlive the port. The tests declare the run first for
    // that reason.
    test::TestRun& run;
    std::unique_ptr<engine::SharedVariable<float>> price = test::Variable<float>("OilPricePerLiter");
    std::unique_ptr<engine::SharedVariable<float>> seconds = test::Variable<float>("sellSpeed");
    std::unique_ptr<engine::SharedVariable<float>> capacity = test::Variable<float>("capacity");
    std::unique_ptr<engine::SharedVariable<float>> amount = test::Variable<float>("currentOilAmount");
    std::unique_ptr<engine::SharedVariable<bool>> full = test::Variable<bool>("isTankFull");
    std::unique_ptr<engine::EventChannel<float>> addCoins = test::Channel<float>("addCoins");
    std::unique_ptr<ObjectChannel> sold = test::Channel<engine::Ref<engine::GameObject>>("sellOil");
    std::unique_ptr<ObjectChannel> arrived = test::Channel<engine::Ref<engine::GameObject>>("onEnterRefineryBuilding");
    std::unique_ptr<ObjectChannel> left = test::Channel<engine::Ref<engine::GameObject>>("onExitRefineryBuilding");
    // These plain pointers refer to components added to objects in the run's world. The port does
    // not own them and must not delete them.
    RefineryManager* refinery = nullptr;
    SellManager* pricing = nullptr;
    SpawnerCollectables* effect = nullptr;
    ShipTankManager* tank = nullptr;
    ShipSellManager* seller = nullptr;
    PortsSensor* sensor = nullptr;
    engine::BoxCollider* sellArea = nullptr;
    engine::BoxCollider* building = nullptr;
    engine::BoxCollider* other = nullptr;
};

TEST(PortsSensor, TheSellAreaStartsTheSaleAtItsRefineryAndLeavingItStopsTheSale) {
    engine::test::LogCapture log;
    test::TestRun run;
    Port p(run);
    // The log has to be listening before the enter message, since the sold event is raised while
    // that message is handled.
    test::RaiseLog<engine::Ref<engine::GameObject>> sold(*p.sold, p.sensor);
    ComponentDispatch::TriggerEnter(*p.sensor, *p.sellArea);
    EXPECT_TRUE(p.seller->_startReduceCapacity);
    EXPECT_EQ(p.seller->currentRefineryManager.Get(), p.refinery);
    // No time has passed yet, so the drop from 30.5 to 30 comes from starting the sale and not
    // from oil being sold.
    EXPECT_FLOAT_EQ(p.tank->Amount(), 30.0f);
    ASSERT_EQ(sold.count(), 1u);
    EXPECT_EQ(sold.values[0].Get(), &p.sellArea->gameObject());

    run.world.RunFor(0.5, 0.02);
    ComponentDispatch::TriggerExit(*p.sensor, *p.sellArea);
    EXPECT_FALSE(p.seller->_startReduceCapacity);
    // The amount is read after the exit and compared with itself 2 seconds later. The test
    // therefore does not depend on how much oil was sold in the first half second.
    const float shownWhenLeft = p.tank->Amount();
    run.world.RunFor(2.0, 0.02);
    EXPECT_FLOAT_EQ(p.tank->Amount(), shownWhenLeft);
    EXPECT_TRUE(log.errors().empty());
}

TEST(PortsSensor, EachSpotIsToldApartByItsTag) {
    struct Case {
        const char* name;
        // A pointer to member names the box without needing a port. Each case builds its own port
        // later, so no box exists yet when the table is filled.
        engine::BoxCollider* Port::*spot;
        size_t sales, arrivals, departures;
    };
    const Case cases[] = {
        {"the refinery building is announced on arrival and departure", &Port::building, 0, 1, 1},
        {"any other spot is no port spot", &Port::other, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRun run;
        Port p(run);
        test::RaiseLog<engine::Ref<engine::GameObject>> sold(*p.sold, p.sensor);
        test::RaiseLog<engine::Ref<engine::GameObject>> arrived(*p.arrived, p.sensor);
        test::RaiseLog<engine::Ref<engine::GameObject>> left(*p.left, p.sensor);
        // Applies the member pointer to this case's port and then follows the pointer stored there
        // to the box itself.
        engine::BoxCollider& spot = *(p.*c.spot);
        ComponentDispatch::TriggerEnter(*p.sensor, spot);
        ComponentDispatch::TriggerExit(*p.sensor, spot);
        EXPECT_EQ(sold.count(), c.sales);
        EXPECT_EQ(arrived.count(), c.arrivals);
        EXPECT_EQ(left.count(), c.departures);
        // The case without events has empty logs, so their first element may only be read when an
        // arrival is expected.
        if (c.arrivals) {
            EXPECT_EQ(arrived.values[0].Get(), &spot.gameObject());
            EXPECT_EQ(left.values[0].Get(), &spot.gameObject());
        }
        EXPECT_FALSE(p.seller->_startReduceCapacity);
        // The fraction is still there, so neither spot started a sale even for a moment. The sell
        // area would have left 30.
        EXPECT_FLOAT_EQ(p.tank->Amount(), 30.5f);
    }
}

}  // namespace
}  // namespace ocean
