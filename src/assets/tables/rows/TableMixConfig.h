/*
 * Gathers many unrelated settings into one record and pairs a JSON key name with each of them. The
 * fields are public and unchecked, so range and format rules are left to the code that reads them.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "mixconfig".
class TableMixConfig : public TableBase {
public:
    int id = 0;
    int MaxPreview = 0;
    int CashValue = 0;
    int EnergyValue = 0;
    int DesignMinShow = 0;
    int RateWindow = 0;
    int RateTimes = 0;
    int RateNode = 0;
    // The reward fields here are strings kept exactly as assigned. Splitting or converting them is
    // up to the reader, which also has to cope with an empty string, the default.
    std::string RoomRatingReward;
    std::string LinkFBReward;
    std::string LikeFBReward;
    std::string FacebookURL;
    std::string FacebookPageId;
    std::string GPStoreURL;
    std::string APPStoreURL;
    int MsgExpiredDefault = 0;
    // Independent of MsgExpiredDefault: the class does not substitute one for the other, so an
    // unset value is simply 0.
    int MsgExpiredRating = 0;
    std::string DailyFixReward;
    int PreloadItemNum = 0;
    int PreloadRoomNum = 0;
    std::string NotiTime;
    std::string NotiDays;
    int ExRewardsConf = 0;
    // Differs from ExRewardsConf by its last letter only, but this one is text and the other is an
    // int. The keys differ in the same single letter, so check both the key and the member when
    // editing.
    std::string ExRewardsCont;

    int GetID() const override { return id; }

    // Each entry ties a key to a member pointer, and the pointer carries the field's type.
    // Changing a field from int to std::string therefore changes its entry too, without an edit to
    // this list.
    static const engine::json::MemberTable<TableMixConfig>& Members() {
        static const engine::json::MemberTable<TableMixConfig> table{
            {"id", &TableMixConfig::id},
            {"MaxPreview", &TableMixConfig::MaxPreview},
            {"CashValue", &TableMixConfig::CashValue},
            {"EnergyValue", &TableMixConfig::EnergyValue},
            {"DesignMinShow", &TableMixConfig::DesignMinShow},
            {"RateWindow", &TableMixConfig::RateWindow},
            {"RateTimes", &TableMixConfig::RateTimes},
            {"RateNode", &TableMixConfig::RateNode},
            {"RoomRatingReward", &TableMixConfig::RoomRatingReward},
            {"LinkFBReward", &TableMixConfig::LinkFBReward},
            {"LikeFBReward", &TableMixConfig::LikeFBReward},
            {"FacebookURL", &TableMixConfig::FacebookURL},
            {"FacebookPageId", &TableMixConfig::FacebookPageId},
            {"GPStoreURL", &TableMixConfig::GPStoreURL},
            {"APPStoreURL", &TableMixConfig::APPStoreURL},
            {"MsgExpiredDefault", &TableMixConfig::MsgExpiredDefault},
            {"MsgExpiredRating", &TableMixConfig::MsgExpiredRating},
            {"DailyFixReward", &TableMixConfig::DailyFixReward},
            {"PreloadItemNum", &TableMixConfig::PreloadItemNum},
            {"PreloadRoomNum", &TableMixConfig::PreloadRoomNum},
            {"NotiTime", &TableMixConfig::NotiTime},
            {"NotiDays", &TableMixConfig::NotiDays},
            {"ExRewardsConf", &TableMixConfig::ExRewardsConf},
            {"ExRewardsCont", &TableMixConfig::ExRewardsCont}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableMixConfig, "TableMixConfig")
