#pragma once

// pauseStatus is true when the application pauses, false when it resumes.
class IOnAppPause {
public:
    virtual ~IOnAppPause() = default;
    virtual void OnAppPause(bool pauseStatus) = 0;
};
