#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "framework/text/DateTime.h"
#include "home/home_common.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

// The countdowns of the timed live rooms, one per room, hosted by the room list: each writes the room's
// time left ("HH:mm" on the device clock) into the text now bound to its room every 60 s, and when the
// room has closed tells the list once and ends, whether or not any text shows it. A text handed to one
// room no longer hears of the room it showed before. A room found closed at the start is told one frame
// later, so that the list is never rebuilt while it is binding cells. A text handed to a running countdown
// shows the time left at once. Main thread only.
class RoomCountdowns {
public:
    using OnClosed = std::function<void(uint32_t roomId)>;
    static constexpr float kInterval = 60.0f;

    RoomCountdowns(engine::Ref<engine::Component> host, OnClosed onClosed);
    ~RoomCountdowns();
    RoomCountdowns(const RoomCountdowns&) = delete;
    RoomCountdowns& operator=(const RoomCountdowns&) = delete;

    // Hands `text` to the room's countdown, starting one when the room has none.
    void Start(const engine::Ref<engine::Text>& text, const std::shared_ptr<Room>& room);
    // The text no longer shows any room.
    void Release(const engine::Ref<engine::Text>& text);

    size_t Count() const { return _countdowns.size(); }
    bool Has(uint32_t roomId) const { return _countdowns.contains(roomId); }

private:
    struct Countdown {
        DateTime end;
        // A null text while no cell shows the room.
        engine::Ref<engine::Text> text;
    };

    static engine::Routine _CountDown(std::shared_ptr<RoomCountdowns*> self, uint32_t roomId, DateTime end);
    // Writes the time left; false once the room has closed.
    static bool _Write(const Countdown& countdown);
    void _Close(uint32_t roomId);

    engine::Ref<engine::Component> _host;
    OnClosed _onClosed;
    std::unordered_map<uint32_t, Countdown> _countdowns;
    std::shared_ptr<RoomCountdowns*> _self = std::make_shared<RoomCountdowns*>(this);
};
