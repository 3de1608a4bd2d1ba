#pragma once

#include <memory>

#include "framework/Game.h"
#include "platform/engine/Engine.h"

// The start-up component: kept across scene loads, it creates the game when it wakes and forwards
// the engine's start, frame, pause and destroy callbacks to it.
class Main : public engine::Component {
public:
    static ::Game* Game() { return _game.get(); }

    // True when registration stopped because a subsystem could not be created; the game was released.
    bool StartupFailed() const { return _startupFailed; }

protected:
    virtual std::unique_ptr<::Game> _CreateGame() = 0;

    void OnWake() override;
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    bool _Running() const { return _game && !_startupFailed && !_released; }

    static inline std::unique_ptr<::Game> _game;
    bool _startupFailed = false;
    bool _released = false;
};
