/*
 * Hands the row to the base while it is still intact, and only then moves it into the pack's own
 * copy.
 */
#include "monetisation/packs/ActivityPromotionPack.h"

#include <utility>

ActivityPromotionPack::ActivityPromotionPack(TablePromotionPackTime row, uint64_t startTime, uint64_t endTime,
                                             bool manualEnd)
    : PromotionPack(PackType::Activity, row, startTime),
      _activityCfg(std::move(row)),
      _endTime(endTime),
      _close(manualEnd) {}
