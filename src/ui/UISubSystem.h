#pragma once

#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "framework/SubSystem.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/TypeName.h"

// Ties the window manager to the game's lifecycle: the login window once the resources are ready and
// after every logout (every other window and the post-login screen gone), and the commit-result panel
// after a commit of the current room. It also fills the UI seam of the lower layers. Main thread only.
class UISubSystem : public SubSystem, public IInitable, public IOnGameResReady, public IOnLoginLogout {
public:
    static constexpr const char* kLoginWindow = "UILogin";
    static constexpr const char* kCommitResultWindow = "UICongratsPanel";

    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnRoomCommit();
    void OnLogin() override;
    void OnLogout() override;

private:
    static void OpenLogin();

    engine::EventToken _roomCommitToken;
};

ENGINE_TYPE_NAME(UISubSystem, "UISubSystem")
