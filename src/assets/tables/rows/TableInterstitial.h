/*
 * Holds one record made up only of int settings, and pairs a JSON key name with each of them.
 */
#pragma once

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "interstitial".
class TableInterstitial : public TableBase {
public:
    // Like the other fields it starts at 0, so a value of 0 does not tell a loaded zero from a
    // field that was not set.
    int id = 0;
    int UnlockLevel = 0;
    int CD = 0;
    int BackgroundTimeLength = 0;
    int Max = 0;

    int GetID() const override { return id; }

    // The function-local static is constructed once, and the reference stays usable until program
    // exit.
    static const engine::json::MemberTable<TableInterstitial>& Members() {
        static const engine::json::MemberTable<TableInterstitial> table{
            {"id", &TableInterstitial::id},
            {"UnlockLevel", &TableInterstitial::UnlockLevel},
            {"CD", &TableInterstitial::CD},
            {"BackgroundTimeLength", &TableInterstitial::BackgroundTimeLength},
            {"Max", &TableInterstitial::Max}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableInterstitial, "TableInterstitial")
