/*
 * Holds one row of advertisement settings as plain values for TableManager. The member table maps
 * JSON columns to fields, and GetID lets GetTableByID find a row.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "adsconfig".
class TableAdsConfig : public TableBase {
public:
    int id = 0;
    int VAdsShopMax = 0;
    // The reward columns are kept as raw text; nothing here splits or checks them.
    std::string VAdsShopRewards;
    int VAdsRoomMax = 0;
    std::string VAdsRoomRewards;
    int VAdsRatingMax = 0;
    std::string VAdsRatingRewards;
    int VAdsPurchaseMax = 0;
    int VAdsPurchaseTimes = 0;
    int VAdsNodeMax = 0;
    int XAdsCD = 0;
    int XAdsBGTime = 0;
    int AdsRoom = 0;

    int GetID() const override { return id; }

    // Column names must equal the keys in the table file. A new column needs both a field and an
    // entry here; the table is built once and shared by all reads.
    static const engine::json::MemberTable<TableAdsConfig>& Members() {
        static const engine::json::MemberTable<TableAdsConfig> table{
            {"id", &TableAdsConfig::id},
            {"VAdsShopMax", &TableAdsConfig::VAdsShopMax},
            {"VAdsShopRewards", &TableAdsConfig::VAdsShopRewards},
            {"VAdsRoomMax", &TableAdsConfig::VAdsRoomMax},
            {"VAdsRoomRewards", &TableAdsConfig::VAdsRoomRewards},
            {"VAdsRatingMax", &TableAdsConfig::VAdsRatingMax},
            {"VAdsRatingRewards", &TableAdsConfig::VAdsRatingRewards},
            {"VAdsPurchaseMax", &TableAdsConfig::VAdsPurchaseMax},
            {"VAdsPurchaseTimes", &TableAdsConfig::VAdsPurchaseTimes},
            {"VAdsNodeMax", &TableAdsConfig::VAdsNodeMax},
            {"XAdsCD", &TableAdsConfig::XAdsCD},
            {"XAdsBGTime", &TableAdsConfig::XAdsBGTime},
            {"AdsRoom", &TableAdsConfig::AdsRoom}};
        return table;
    }
};

// TableManager forms the file name from the type name, so renaming it changes which file is read.
ENGINE_TYPE_NAME(TableAdsConfig, "TableAdsConfig")
