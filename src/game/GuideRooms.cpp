/*
 * Answers tutorial questions from row 1 of the new-player table, which each call fetches again. A
 * missing row counts as a default-constructed one, so callers need no check of their own. The room
 * queries share one helper that picks an entry by position.
 */
#include "game/GuideRooms.h"

#include <optional>
#include <string_view>

#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableNewUser.h"
#include "framework/text/StringSplit.h"
#include "framework/utils/StringUtils.h"

namespace {

TableNewUser NewUserRow() {
    return MirelSDK::TableManager::Instance()->GetTableByID<TableNewUser>(1).value_or(TableNewUser{});
}

}  // namespace

std::string GuideRooms::_GuideRoomEntry(size_t index) {
    const TableNewUser row = NewUserRow();
    const std::vector<std::string_view> entries = StringSplit::Split(row.Guide_Room, ',');
    // The entries are views into the local row, so the chosen one is copied out before the row
    // goes away. For "12,15", index 1 gives "15" and index 2 an empty text.
    return index < entries.size() ? std::string(entries[index]) : std::string();
}

uint32_t GuideRooms::GetGuideRoomId() {
    return StringUtils::StringToUInt(_GuideRoomEntry(0));
}

bool GuideRooms::IsGuideRoom(uint32_t roomId) {
    return std::to_string(roomId) == _GuideRoomEntry(0);
}

bool GuideRooms::IsGuideRoom2(uint32_t roomId) {
    // An absent second entry matches no room, because a number's text is never empty.
    return std::to_string(roomId) == _GuideRoomEntry(1);
}

std::vector<int32_t> GuideRooms::GetGuideRoomItemList() {
    return StringUtils::StringToIntList(NewUserRow().Guide_Item);
}
