#pragma once

// Runs each time the main scene has loaded.
class IOnGameResReady {
public:
    virtual ~IOnGameResReady() = default;
    virtual void OnGameResReady() = 0;
};
