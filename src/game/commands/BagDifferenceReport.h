#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "analytics/schema/home/home_bi.pb.h"
#include "home/home_common.pb.h"

// The analytics item changes a new bag makes against the player state before it is applied: for every
// entry of the bag's items, in wire order, that the catalogue holds and whose count changed, one event per
// decor reason; then for gem, cash and energy, where the balance changed, one event per currency reason.
// Items gone from the bag and experience are not reported. Main thread only.
class BagDifferenceReport {
public:
    using Reasons = std::initializer_list<BiEventHome::ItemChangeReason>;

    static void Send(const Bag& bag, Reasons decorReasons, Reasons currencyReasons,
                     BiEventHome::GamePosition position, uint32_t roomId, const std::string& data1 = "",
                     const std::string& data2 = "", const std::string& data3 = "");
    // One reason for decor and currencies alike.
    static void Send(const Bag& bag, BiEventHome::ItemChangeReason reason, BiEventHome::GamePosition position,
                     uint32_t roomId, const std::string& data1 = "") {
        Send(bag, {reason}, {reason}, position, roomId, data1);
    }
};
