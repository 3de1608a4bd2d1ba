/*
 * Checks which service a slot type's static Get returns as Set installs one and then clears it
 * with null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/ServiceSlot.h"

namespace {

struct Service {
    // A virtual member makes the type polymorphic, which the dynamic_cast checks below need.
    virtual ~Service() = default;
};
struct StandIn : Service {};
struct Installed : Service {};

using Slot = engine::ServiceSlot<Service, StandIn>;

}  // namespace

TEST(ServiceSlotTest, HoldsTheStandInUntilSetAndAFreshOneAfterNull) {
    const auto first = Slot::Get();
    EXPECT_NE(dynamic_cast<StandIn*>(first.get()), nullptr);
    EXPECT_EQ(Slot::Get(), first);

    const auto installed = std::make_shared<Installed>();
    Slot::Set(installed);
    EXPECT_EQ(Slot::Get(), installed);

    Slot::Set(nullptr);
    const auto restored = Slot::Get();
    EXPECT_NE(dynamic_cast<StandIn*>(restored.get()), nullptr);
    EXPECT_NE(restored, first);
}
