/*
 * Holds two saved values whose setters go through Assign, so setting an equal value neither marks
 * nor forces, while loading through the table writes the fields directly.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "net/save/StorageRecord.h"

// The piggy-bank activity's id (null at first) and level. Both setters mark and force.
class StoragePigBank : public MirelSDK::StorageRecord<StoragePigBank> {
public:
    static constexpr const char* kTypeName = "StoragePigBank";

    const MirelSDK::StorageText& ActivityId() const { return activityId; }
    void ActivityId(MirelSDK::StorageText value) {
        Assign(activityId, std::move(value), OnChange::MarkAndForce);
    }
    int32_t NowPigLevel() const { return nowPigLevel; }
    void NowPigLevel(int32_t value) { Assign(nowPigLevel, value, OnChange::MarkAndForce); }

    // Built on first use and then shared by every instance.
    static const MirelSDK::StorageMemberTable<StoragePigBank>& Table();

private:
    MirelSDK::StorageText activityId;
    int32_t nowPigLevel = 0;
};
