#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

// The loading bar of one room. The room model writes the real value (the download share, then 1 once the
// model has loaded); each Update moves the shown value toward it, by 0.005 while the real value is below
// 1 and by 0.03 from then on, and once the shown value reaches 1 the state becomes Loaded and LoadFinish
// fires 0.2 s later on the routine host. Main thread only.
class RoomLoadingSystem {
public:
    enum class LOADSTATE : int32_t { UnLoad = 0, Downing = 1, Loading = 2, Loaded = 3 };
    using DelegateLoadFinish = engine::Event<>;
    using DelegateLoadValueRefresh = engine::Event<float>;
    using DelegateLoadState = engine::Event<LOADSTATE>;

    static constexpr float kSlowStep = 0.005f;
    static constexpr float kFastStep = 0.03f;
    static constexpr float kFinishDelay = 0.2f;

    RoomLoadingSystem();
    ~RoomLoadingSystem();
    RoomLoadingSystem(const RoomLoadingSystem&) = delete;
    RoomLoadingSystem& operator=(const RoomLoadingSystem&) = delete;

    float _realValue = 0;
    float _nowValue = 0;
    DelegateLoadFinish LoadFinish;
    DelegateLoadValueRefresh LoadValueRefresh;
    DelegateLoadState delegateLoadState;
    uint32_t RoomId = 0;

    LOADSTATE LoadState() const { return _loadstate; }
    // Both values 0 and the state UnLoad, told to the state listeners.
    void InitData();
    // Tells the state listeners, also when the state does not change.
    void SetLoadState(LOADSTATE state);
    void SetRealValue(float realValue) { _realValue = realValue; }
    // Freezes the bar where it is shown.
    void BreakLoading() { _realValue = _nowValue; }
    void Update();

private:
    static engine::Routine _FinishLater(std::shared_ptr<RoomLoadingSystem*> bar);

    LOADSTATE _loadstate = LOADSTATE::UnLoad;
    // Shared with the finish routine; points at the bar while it exists.
    std::shared_ptr<RoomLoadingSystem*> _self;
};
