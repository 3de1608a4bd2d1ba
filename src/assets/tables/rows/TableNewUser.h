/*
 * Holds one record of starting values for a user, and pairs a JSON key name with each field so the
 * record can be handled by name.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "newuser".
class TableNewUser : public TableBase {
public:
    int id = 0;
    int AvgScore = 0;
    int Energy = 0;
    int MaxEnergy = 0;
    int Cash = 0;
    int Gem = 0;
    // An int rather than a bool, so values other than 0 and 1 can be stored; the default is 0.
    int hasFirstLead = 0;
    std::string Guide_Room;
    std::string Guide_Item;
    int ActRoomOpen = 0;
    // A number, whereas Guide_Room is a string, so the two cannot be compared directly.
    int GuideRating_Room = 0;

    int GetID() const override { return id; }

    // The list must name each field that is to be reached by key; declaring a field does not add
    // it.
    static const engine::json::MemberTable<TableNewUser>& Members() {
        static const engine::json::MemberTable<TableNewUser> table{
            {"id", &TableNewUser::id},
            {"AvgScore", &TableNewUser::AvgScore},
            {"Energy", &TableNewUser::Energy},
            {"MaxEnergy", &TableNewUser::MaxEnergy},
            {"Cash", &TableNewUser::Cash},
            {"Gem", &TableNewUser::Gem},
            {"hasFirstLead", &TableNewUser::hasFirstLead},
            {"Guide_Room", &TableNewUser::Guide_Room},
            {"Guide_Item", &TableNewUser::Guide_Item},
            {"ActRoomOpen", &TableNewUser::ActRoomOpen},
            {"GuideRating_Room", &TableNewUser::GuideRating_Room}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableNewUser, "TableNewUser")
