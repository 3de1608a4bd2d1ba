/*
 * Holds one guide record, exposes its id through the TableBase interface, and pairs JSON key names
 * with the fields so they can be reached without naming them in code.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "guide".
class TableGuide : public TableBase {
public:
    int id = 0;
    std::string DesTxt;
    int DesDirection = 0;
    std::string DesOffset;
    // DesDirectionPad and DesOffsetPad have keys of their own. Nothing here copies DesDirection or
    // DesOffset into them, so when unset they stay 0 and empty.
    int DesDirectionPad = 0;
    std::string DesOffsetPad;
    std::string TargetObject;
    int TargetObjectId = 0;
    int TapCircle = 0;
    int StepId = 0;

    int GetID() const override { return id; }

    // Static, so the key list is available before any row exists. A new field needs an entry here
    // as well as its declaration.
    static const engine::json::MemberTable<TableGuide>& Members() {
        static const engine::json::MemberTable<TableGuide> table{
            {"id", &TableGuide::id},
            {"DesTxt", &TableGuide::DesTxt},
            {"DesDirection", &TableGuide::DesDirection},
            {"DesOffset", &TableGuide::DesOffset},
            {"DesDirectionPad", &TableGuide::DesDirectionPad},
            {"DesOffsetPad", &TableGuide::DesOffsetPad},
            {"TargetObject", &TableGuide::TargetObject},
            {"TargetObjectId", &TableGuide::TargetObjectId},
            {"TapCircle", &TableGuide::TapCircle},
            {"StepId", &TableGuide::StepId}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableGuide, "TableGuide")
