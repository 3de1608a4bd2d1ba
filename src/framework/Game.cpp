/*
 * Relays callbacks to one subsystem manager; Init comes first, as it initialises the manager
 * before the derived game's hook runs.
 */
#include "framework/Game.h"

void Game::Init() {
    _subSystemManager.Init();
    _InitSubSystems();
}

void Game::Start() {
    _subSystemManager.Start();
}

void Game::Update() {
    _subSystemManager.Update(engine::Time::deltaTime());
}

void Game::OnAppPause(bool pauseStatus) {
    _subSystemManager.OnAppPause(pauseStatus);
}

void Game::Release() {
    _subSystemManager.Release();
}

void Game::Login() {
    if (login) {
        return;
    }
    _subSystemManager.Login();
    // Set last, so a login that throws can be tried again.
    login = true;
}

void Game::Logout() {
    if (!login) {
        return;
    }
    _subSystemManager.Logout();
    login = false;
}
