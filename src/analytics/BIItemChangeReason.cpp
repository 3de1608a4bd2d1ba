/*
 * Reports one change of an item's amount by filling the item_change part of the shared event and
 * committing it through BIBase. The commit adds the game header and queues the event before
 * SetData returns.
 */
#include "analytics/BIItemChangeReason.h"

void BIItemChangeReason::SetData(BiEventHome::ItemChangeReason itemChangeReason,
                                 BiEventHome::GamePosition position, BiEventHome::Item item, int64_t amount,
                                 uint64_t current, uint32_t roomId, BiEventHome::FurnitureType decorType,
                                 uint32_t decorId, const std::optional<std::string>& data1,
                                 const std::optional<std::string>& data2,
                                 const std::optional<std::string>& data3) {
    BiEventHome::ItemChange& change = *biEventHome().mutable_item_change();
    // Values from the previous report would otherwise remain in the shared message.
    change.Clear();
    change.set_reason(itemChangeReason);
    change.set_position(position);
    change.set_item(item);
    change.set_amount(amount);
    change.set_current(current);
    change.set_room_id(roomId);
    change.set_decor_type(decorType);
    change.set_decor_id(decorId);
    change.set_data1(data1.value_or(""));
    change.set_data2(data2.value_or(""));
    change.set_data3(data3.value_or(""));
    // The reason's number and name go along for diagnostics; CommitBI does not put them into the
    // event.
    CommitBI("BIItemChangeReason", static_cast<int32_t>(itemChangeReason),
             BiEventHome::ItemChangeReason_Name(itemChangeReason));
}
