#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "net/ui/GameUI.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"

// The mail badge: on while any cached mail has not been opened on this device (its read state in the
// game save is missing or 0). Screens showing the badge listen to DlgtHasRedSpotEmail.
class RedSpotSystem : public GlobalSystem<RedSpotSystem>,
                      public IInitable,
                      public IOnGameResReady,
                      public IOnLoginLogout {
public:
    using DlgtHasRedSpot = engine::Event<bool>;

    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnLogin() override;
    void OnLogout() override;

    // Recomputes the badge from the mail cache's map, keeps it and tells the listeners.
    void SetEmailRedSpot(const GameUI::MailMap& listMail);
    // Tells the listeners the kept state (for a screen that has just subscribed).
    void GetEmailRedSpot();
    // Fills the global hook the mail cache reaches the badge through, and empties it.
    static void InstallHooks();
    static void UninstallHooks();

    DlgtHasRedSpot DlgtHasRedSpotEmail;
    DlgtHasRedSpot DlgtHasRedSpotOther;
    bool _emailRedSpotState = false;

private:
    static bool IsOpened(const std::string& mailId);
};

ENGINE_TYPE_NAME(RedSpotSystem, "RedSpotSystem")
