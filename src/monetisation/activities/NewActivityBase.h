#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeName.h"

// A timed activity of the game server. It becomes ready (ActivityReady) in the phase its fetch found,
// then a countdown routine on the shared routine host follows the server clock: at EndTime a running
// activity enters Show (ShowReady, StateShow), at RewardEndTime it is over (ActivityOver, IsReady false)
// and the routine ends. While it runs, TimeCount carries the time left until RewardEndTime every frame.
// Listeners of TimeCount are windows and buttons; each removes its listener before it goes. The routine
// holds the activity weakly and ends when the activity is gone. Main thread only.
class NewActivityBase : public std::enable_shared_from_this<NewActivityBase> {
public:
    enum class ACTIVITYSTATE : int32_t { None = 0, Activity = 1, Show = 2 };

    virtual ~NewActivityBase() = default;

    std::string ActivityId;
    std::string Config;
    bool IsReady = false;
    engine::Event<> ActivityReady;
    engine::Event<> ShowReady;
    engine::Event<> ActivityOver;
    std::string ResPath;
    engine::Event<std::string> TimeCount;
    uint64_t StartTime = 0;
    uint64_t EndTime = 0;
    uint64_t RewardEndTime = 0;
    ACTIVITYSTATE ActivityState = ACTIVITYSTATE::None;

    // Raises ActivityReady, flushes the stored settings and starts the countdown.
    virtual void Init();
    virtual void StateShow() {}

    // The countdown on the server clock (ms since 1970-01-01 UTC); `startTime` is not read.
    static engine::Routine CountDown(std::weak_ptr<NewActivityBase> activity, uint64_t startTime, uint64_t endTime,
                                     uint64_t rewardEndTime);

private:
    // One frame of the countdown; false once the activity is over.
    bool CountDownStep(uint64_t now, uint64_t endTime, uint64_t rewardEndTime);
};

ENGINE_TYPE_NAME(NewActivityBase, "NewActivityBase")
