/*
 * Holds one promotion pack record and pairs JSON key names with its fields. It has the columns of
 * TablePromotionPackTime plus UnlockLv and Duration, but the two classes share no base other than
 * TableBase, so a change to a common column has to be made in both.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "promotionpacklevel".
class TablePromotionPackLevel : public TableBase {
public:
    int id = 0;
    int User_Type = 0;
    int UnlockLv = 0;
    // Text, while UnlockLv next to it is an int, so it needs converting before it can be used as a
    // number.
    std::string Duration;
    std::string Pack_Name;
    std::string Pack_Des;
    std::string Original_Price;
    // Both prices are strings. Comparing them directly compares characters, so "10" sorts before
    // "9".
    std::string Proposed_Price;
    int Shop_id = 0;
    std::string Note;
    std::string Item;
    std::string BackGroundPic;
    std::string BackGroundPicUrl;
    // Defaults to 0, so a row whose value was not set reads the same as one that holds 0.
    int Is_visible = 0;

    int GetID() const override { return id; }

    static const engine::json::MemberTable<TablePromotionPackLevel>& Members() {
        static const engine::json::MemberTable<TablePromotionPackLevel> table{
            {"id", &TablePromotionPackLevel::id},
            {"User_Type", &TablePromotionPackLevel::User_Type},
            {"UnlockLv", &TablePromotionPackLevel::UnlockLv},
            {"Duration", &TablePromotionPackLevel::Duration},
            {"Pack_Name", &TablePromotionPackLevel::Pack_Name},
            {"Pack_Des", &TablePromotionPackLevel::Pack_Des},
            {"Original_Price", &TablePromotionPackLevel::Original_Price},
            {"Proposed_Price", &TablePromotionPackLevel::Proposed_Price},
            {"Shop_id", &TablePromotionPackLevel::Shop_id},
            {"Note", &TablePromotionPackLevel::Note},
            {"Item", &TablePromotionPackLevel::Item},
            {"BackGroundPic", &TablePromotionPackLevel::BackGroundPic},
            {"BackGroundPicUrl", &TablePromotionPackLevel::BackGroundPicUrl},
            {"Is_visible", &TablePromotionPackLevel::Is_visible}};
        return table;
    }
};

ENGINE_TYPE_NAME(TablePromotionPackLevel, "TablePromotionPackLevel")
