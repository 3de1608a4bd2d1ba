#pragma once

#include "framework/SubSystemManager.h"

// The game object: owns the subsystem manager and forwards the start-up component's callbacks to it.
class Game {
public:
    virtual ~Game() = default;

    void Init();
    void Start();
    void Update();
    void OnAppPause(bool pauseStatus);
    void Release();

    // Login and Logout alternate: a repeated call without the other between does nothing.
    void Login();
    void Logout();
    bool IsLogin() const { return login; }

    SubSystemManager& GetSubSystemManager() { return _subSystemManager; }
    const SubSystemManager& GetSubSystemManager() const { return _subSystemManager; }

protected:
    virtual void _InitSubSystems() = 0;

    SubSystemManager _subSystemManager;
    bool login = false;
};
