/*
 * Holds one record made up only of int settings, and pairs JSON key names with them.
 */
#pragma once

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "rewardvideo".
class TableRewardVideo : public TableBase {
public:
    int id = 0;
    // The key string repeats this spelling, as does the one for showAdLessEenergy. Changing a key
    // literal would stop it matching data written with the present name.
    int VedioRecoverEnergyCount = 0;
    int EnergyRecoverMaxEachDay = 0;
    int showAdLessEenergy = 0;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TableRewardVideo>& Members() {
        static const engine::json::MemberTable<TableRewardVideo> table{
            {"id", &TableRewardVideo::id},
            {"VedioRecoverEnergyCount", &TableRewardVideo::VedioRecoverEnergyCount},
            {"EnergyRecoverMaxEachDay", &TableRewardVideo::EnergyRecoverMaxEachDay},
            {"showAdLessEenergy", &TableRewardVideo::showAdLessEenergy}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRewardVideo, "TableRewardVideo")
