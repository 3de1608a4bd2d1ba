/*
 * Runs a timed activity from its ready event to its end. Init starts a coroutine that takes one
 * step per frame against the server clock, and the phase changes and events happen inside that
 * step. A step that returns false ends the loop.
 */
#include "monetisation/activities/NewActivityBase.h"

#include "framework/RoutineManager.h"
#include "framework/scene/myHelp.h"
#include "framework/text/TimeSpan.h"
#include "net/api/APIManager.h"
#include "platform/prefs/Prefs.h"

void NewActivityBase::Init() {
    ActivityReady.Raise();
    engine::Prefs::Save();
    if (RoutineManager::Instance != nullptr)
        RoutineManager::Instance->StartRoutine(CountDown(weak_from_this(), StartTime, EndTime, RewardEndTime));
}

engine::Routine NewActivityBase::CountDown(std::weak_ptr<NewActivityBase> activity, uint64_t, uint64_t endTime,
                                           uint64_t rewardEndTime) {
    // The activity is held only within a step, never across the wait.
    const auto step = [&activity, endTime, rewardEndTime] {
        // This temporary owner keeps the activity alive while its listeners run, even if one of
        // them drops the last other reference.
        const std::shared_ptr<NewActivityBase> self = activity.lock();
        return self && self->CountDownStep(MirelSDK::APIManager::Instance()->GetServerTime(), endTime, rewardEndTime);
    };
    while (step()) co_await engine::NextFrame{};
}

bool NewActivityBase::CountDownStep(uint64_t now, uint64_t endTime, uint64_t rewardEndTime) {
    if (now >= rewardEndTime) {
        IsReady = false;
        ActivityState = ACTIVITYSTATE::None;
        ActivityOver.Raise();
        return false;
    }
    // An activity already fetched in Show skips this block, so ShowReady marks only a change made
    // while counting.
    if (now >= endTime && ActivityState != ACTIVITYSTATE::Show) {
        ActivityState = ACTIVITYSTATE::Show;
        ShowReady.Raise();
        StateShow();
    }
    // The unsigned difference cannot wrap, because now >= rewardEndTime has already returned.
    TimeCount.Raise(myHelp::TimeSpanToString(TimeSpan::FromMilliseconds(static_cast<int64_t>(rewardEndTime - now))));
    return true;
}
