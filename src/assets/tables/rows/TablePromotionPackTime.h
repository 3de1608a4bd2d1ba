/*
 * Holds one promotion pack record and pairs JSON key names with its fields. It matches
 * TablePromotionPackLevel except that it has no UnlockLv or Duration, so code that needs those two
 * cannot treat the row types alike.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "promotionpacktime".
class TablePromotionPackTime : public TableBase {
public:
    int id = 0;
    int User_Type = 0;
    std::string Pack_Name;
    std::string Pack_Des;
    std::string Original_Price;
    // Text, like Original_Price, so working out a difference between the two means parsing both
    // first.
    std::string Proposed_Price;
    int Shop_id = 0;
    std::string Note;
    std::string Item;
    std::string BackGroundPic;
    // Kept separately from BackGroundPic. The class sets no precedence between them, so the reader
    // decides which one to use and what to do when either is empty.
    std::string BackGroundPicUrl;
    int Is_visible = 0;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TablePromotionPackTime>& Members() {
        static const engine::json::MemberTable<TablePromotionPackTime> table{
            {"id", &TablePromotionPackTime::id},
            {"User_Type", &TablePromotionPackTime::User_Type},
            {"Pack_Name", &TablePromotionPackTime::Pack_Name},
            {"Pack_Des", &TablePromotionPackTime::Pack_Des},
            {"Original_Price", &TablePromotionPackTime::Original_Price},
            {"Proposed_Price", &TablePromotionPackTime::Proposed_Price},
            {"Shop_id", &TablePromotionPackTime::Shop_id},
            {"Note", &TablePromotionPackTime::Note},
            {"Item", &TablePromotionPackTime::Item},
            {"BackGroundPic", &TablePromotionPackTime::BackGroundPic},
            {"BackGroundPicUrl", &TablePromotionPackTime::BackGroundPicUrl},
            {"Is_visible", &TablePromotionPackTime::Is_visible}};
        return table;
    }
};

ENGINE_TYPE_NAME(TablePromotionPackTime, "TablePromotionPackTime")
