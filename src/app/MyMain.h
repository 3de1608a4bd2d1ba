#pragma once

#include <memory>
#include <string>

#include "framework/IPrivacyResponsor.h"
#include "framework/Main.h"

// The start-up component of "GameRoot". The platform layer reaches its answer methods by name
// (SceneObject::SendMessage).
class MyMain : public Main, public IPrivacyResponsor {
public:
    void OnPrivacyAccepted(const std::string& message) override;
    void OnPrivacyRefused(const std::string& message);
    // Postpone the rate-us popup by one day or one calendar month from now (local time).
    void LaterOneDay();
    void LaterOneMonth();
    void RateUsNow();

    bool OnMessage(const std::string& method, const std::string& argument) override;

protected:
    std::unique_ptr<::Game> _CreateGame() override;
    // After the game's release, the process-wide state of the run goes too: the plug-in root's services and
    // the vote cache.
    void OnDestroy() override;
};

ENGINE_REGISTER_COMPONENT(MyMain, "MyMain")
