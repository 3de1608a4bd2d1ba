/*
 * Answers with the installed offers, or with one shared recording object while none is installed,
 * and works out the piggy-bank value a commit carries.
 */
#include "screens/roompage/CommitRoadOffers.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<CommitRoadOffers>& Installed() {
    static std::shared_ptr<CommitRoadOffers> offers;
    return offers;
}

// The scaled amount, to the nearest integer with halves to the even one, within 0..65535.
uint32_t AddOf(uint32_t allItemValues, float scale) {
    const float scaled = std::nearbyint(static_cast<float>(allItemValues) * scale);
    // The negated test also catches NaN, which the integer cast below could not convert.
    if (!(scaled > 0.0f)) return 0;
    constexpr uint32_t kMax = CommitRoadOffers::PigBank::kMaxAdd;
    return scaled >= static_cast<float>(kMax) ? kMax : static_cast<uint32_t>(scaled);
}

}  // namespace

uint32_t CommitRoadOffers::PigBank::CommitValue(uint32_t allItemValues) const {
    switch (State) {
        case ActivityState::Activity:
            // With 100 held, items worth 50, scale 0.5 and limit 120, 25 is added and min(125,
            // 120) gives 120.
            return std::min(NowPigValue + AddOf(allItemValues, NowScaleValue), NowMaxValue);
        case ActivityState::Show:
            return NowPigValue;
        default:
            return 0;
    }
}

CommitRoadOffers& CommitRoadOffers::Get() {
    static RecordingCommitRoadOffers recording;
    return Installed() ? *Installed() : recording;
}

void CommitRoadOffers::Install(std::shared_ptr<CommitRoadOffers> offers) {
    Installed() = std::move(offers);
}
