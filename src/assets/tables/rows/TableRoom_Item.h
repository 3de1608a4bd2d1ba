/*
 * Holds one room item record with its price, resource and attribute columns, and pairs a JSON key
 * name with each. The attribute columns come as an int with a string beside it, such as
 * Item_Material and Beizhu_Material, and the class does not keep the two in step.
 */
#pragma once

#include <string>

#include "assets/tables/TableBase.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// A row of the table "room_item".
class TableRoom_Item : public TableBase {
public:
    int id = 0;
    std::string Item_Name;
    int Item_PriceType = 0;
    int Item_Price = 0;
    int Item_Times = 0;
    int Item_Level = 0;
    // A string here but an int in TableRoom_ItemType, so the same column name needs different
    // handling depending on the row type.
    std::string Item_Size;
    int Item_Type = 0;
    std::string beizhu;
    std::string Item_2DRes;
    std::string Item_3DRes;
    std::string Item_Label;
    std::string Item_ReleaseTime;
    int Item_Material = 0;
    std::string Beizhu_Material;
    int Item_Color = 0;
    // Distinct from beizhu above: C++ names are case sensitive, so these are two fields, and each
    // has its own key differing only in the first letter.
    std::string Beizhu;
    int Item_Brand = 0;
    std::string Beizhu_Brand;
    int Item_Style = 0;
    std::string Beizhu_Style;
    int Item_Pattern = 0;
    std::string Beizhu_Pattern;

    int GetID() const override { return id; }

    // Both beizhu and Beizhu are listed below. When editing, keep the capital letter the same in
    // the key and the member pointer, because swapping them would still compile: both fields are
    // strings.
    static const engine::json::MemberTable<TableRoom_Item>& Members() {
        static const engine::json::MemberTable<TableRoom_Item> table{
            {"id", &TableRoom_Item::id},
            {"Item_Name", &TableRoom_Item::Item_Name},
            {"Item_PriceType", &TableRoom_Item::Item_PriceType},
            {"Item_Price", &TableRoom_Item::Item_Price},
            {"Item_Times", &TableRoom_Item::Item_Times},
            {"Item_Level", &TableRoom_Item::Item_Level},
            {"Item_Size", &TableRoom_Item::Item_Size},
            {"Item_Type", &TableRoom_Item::Item_Type},
            {"beizhu", &TableRoom_Item::beizhu},
            {"Item_2DRes", &TableRoom_Item::Item_2DRes},
            {"Item_3DRes", &TableRoom_Item::Item_3DRes},
            {"Item_Label", &TableRoom_Item::Item_Label},
            {"Item_ReleaseTime", &TableRoom_Item::Item_ReleaseTime},
            {"Item_Material", &TableRoom_Item::Item_Material},
            {"Beizhu_Material", &TableRoom_Item::Beizhu_Material},
            {"Item_Color", &TableRoom_Item::Item_Color},
            {"Beizhu", &TableRoom_Item::Beizhu},
            {"Item_Brand", &TableRoom_Item::Item_Brand},
            {"Beizhu_Brand", &TableRoom_Item::Beizhu_Brand},
            {"Item_Style", &TableRoom_Item::Item_Style},
            {"Beizhu_Style", &TableRoom_Item::Beizhu_Style},
            {"Item_Pattern", &TableRoom_Item::Item_Pattern},
            {"Beizhu_Pattern", &TableRoom_Item::Beizhu_Pattern}};
        return table;
    }
};

ENGINE_TYPE_NAME(TableRoom_Item, "TableRoom_Item")
