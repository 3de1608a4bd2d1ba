/*
 * Keeps one routine per room, which looks its entry up by room id at each wake, so the text can be
 * swapped or dropped while it sleeps. Start makes or re-targets an entry, Release only blanks the
 * text, and _Close removes the entry.
 */
#include "screens/roomlist/RoomCountdowns.h"

#include "framework/scene/myHelp.h"
#include "framework/utils/TimeUtils.h"

RoomCountdowns::RoomCountdowns(engine::Ref<engine::Component> host, OnClosed onClosed)
    : _host(std::move(host)), _onClosed(std::move(onClosed)) {}

// The routines share this pointer and end at their next wake once it is null.
RoomCountdowns::~RoomCountdowns() {
    *_self = nullptr;
}

void RoomCountdowns::Start(const engine::Ref<engine::Text>& text, const std::shared_ptr<Room>& room) {
    if (!room || !_host) return;
    // A reused text must leave its former room first, or two countdowns would write into it.
    Release(text);
    const uint32_t roomId = room->room_id();
    if (const auto found = _countdowns.find(roomId); found != _countdowns.end()) {
        found->second.text = text;
        _Write(found->second);
        return;
    }
    const DateTime end = TimeUtils::UnixTimeToLocalTime(room->close_time());
    // The entry must exist before the routine looks for it, as a routine that finds none ends.
    _countdowns.emplace(roomId, Countdown{end, text});
    _host->StartRoutine(_CountDown(_self, roomId, end));
}

void RoomCountdowns::Release(const engine::Ref<engine::Text>& text) {
    if (!text) return;
    for (auto& [roomId, countdown] : _countdowns) {
        if (countdown.text == text) countdown.text = {};
    }
}

engine::Routine RoomCountdowns::_CountDown(std::shared_ptr<RoomCountdowns*> self, uint32_t roomId,
                                           DateTime end) {
    if (end <= DateTime::Now()) co_await engine::NextFrame{};
    while (*self != nullptr) {
        const auto found = (*self)->_countdowns.find(roomId);
        if (found == (*self)->_countdowns.end()) co_return;
        if (!_Write(found->second)) {
            (*self)->_Close(roomId);
            co_return;
        }
        co_await engine::Seconds{kInterval};
    }
}

bool RoomCountdowns::_Write(const Countdown& countdown) {
    const DateTime now = DateTime::Now();
    if (countdown.end <= now) return false;
    if (countdown.text) countdown.text->SetText(myHelp::TimeSpanToString(countdown.end - now));
    return true;
}

void RoomCountdowns::_Close(uint32_t roomId) {
    // Erased before the callback, so a Start made from inside it begins a new countdown.
    _countdowns.erase(roomId);
    if (_onClosed) _onClosed(roomId);
}
