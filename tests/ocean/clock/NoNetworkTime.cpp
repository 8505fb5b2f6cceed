#include <gtest/gtest.h>

#include "ocean/clock/InternetTimeManager.h"

namespace ocean {
namespace {

// Unit tests never reach the network: the game clock runs on the fake device clock unless
// a test hands it a fake network answer.
class NoNetworkTime final : public ::testing::Environment {
public:
    void SetUp() override { InternetTimeManager::SetNetworkTimeRequest({}); }
    void TearDown() override { InternetTimeManager::ResetNetworkTimeRequest(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new NoNetworkTime);

}  // namespace
}  // namespace ocean
