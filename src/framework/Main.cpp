/*
 * Creates the game on waking and forwards later callbacks only while it is running, that is
 * created, started without failure and not yet released.
 */
#include "framework/Main.h"

void Main::OnWake() {
    engine::DontDestroyOnLoad(GetSceneObject());
    _game = _CreateGame();
    if (!_game) {
        engine::Log::Error("Framework.Main: no game instance created");
        return;
    }
    try {
        _game->Init();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Framework.Main: start-up stopped, ") + e.what());
        // From here on _Running is false, so OnDestroy does not release the game a second time.
        _startupFailed = true;
        _game->Release();
    }
}

void Main::OnStart() {
    if (_Running()) {
        _game->Start();
    }
}

void Main::OnFrame(float) {
    if (_Running()) {
        _game->Update();
    }
}

void Main::OnPause(bool paused) {
    if (_Running()) {
        _game->OnAppPause(paused);
    }
}

void Main::OnDestroy() {
    if (_Running()) {
        _released = true;
        _game->Release();
    }
}
