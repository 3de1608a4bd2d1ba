/*
 * Holds plain integer counters that start at 0, with the shared base supplying clearing, JSON and
 * merging through Table().
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageRecord.h"

// Rewarded-video counters carried in the save. Every setter marks and forces.
class StorageVadsCount : public MirelSDK::StorageRecord<StorageVadsCount> {
public:
    static constexpr const char* kTypeName = "StorageVadsCount";

    int32_t VAdsRating() const { return vAdsRating; }
    // Setting 3 over 3 returns at once; setting 4 stores it first and then calls
    // StorageChange::Mark(true).
    void VAdsRating(int32_t value) { Assign(vAdsRating, value, OnChange::MarkAndForce); }
    int32_t VAdsPurchase() const { return vAdsPurchase; }
    void VAdsPurchase(int32_t value) { Assign(vAdsPurchase, value, OnChange::MarkAndForce); }
    int32_t VAdsDaily() const { return vAdsDaily; }
    void VAdsDaily(int32_t value) { Assign(vAdsDaily, value, OnChange::MarkAndForce); }

    static const MirelSDK::StorageMemberTable<StorageVadsCount>& Table();

private:
    int32_t vAdsRating = 0;
    int32_t vAdsPurchase = 0;
    int32_t vAdsDaily = 0;
};
