/*
 * Carries mail read state from the game save to the badge listeners: the installed hook receives
 * the mail map, each id is checked against the save, and the result is stored and raised.
 */
#include "ui/RedSpotSystem.h"

#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "ui/common/Global.h"

void RedSpotSystem::Init() {}

void RedSpotSystem::Release() {}

void RedSpotSystem::OnGameResReady() {}

void RedSpotSystem::OnLogin() {}

void RedSpotSystem::OnLogout() {}

void RedSpotSystem::InstallHooks() {
    Global::Hooks().setEmailRedSpot = [](const GameUI::MailMap& mails) {
        // The instance is looked up at call time, so an update arriving while none exists is
        // dropped.
        if (RedSpotSystem* badges = GlobalSystem<RedSpotSystem>::Instance) badges->SetEmailRedSpot(mails);
    };
}

void RedSpotSystem::UninstallHooks() {
    Global::Hooks().setEmailRedSpot = nullptr;
}

void RedSpotSystem::SetEmailRedSpot(const GameUI::MailMap& listMail) {
    bool unread = false;
    // An empty map leaves this false, which turns the badge off.
    for (const auto& mailId : listMail.Keys()) unread = unread || !IsOpened(mailId);
    _emailRedSpotState = unread;
    GetEmailRedSpot();
}

void RedSpotSystem::GetEmailRedSpot() {
    if (DlgtHasRedSpotEmail.Count() > 0) DlgtHasRedSpotEmail.Raise(_emailRedSpotState);
}

bool RedSpotSystem::IsOpened(const std::string& mailId) {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    if (!storage) return false;
    int32_t state = 0;
    return storage->MailData().MailState().TryGetValue(mailId, state) && state != 0;
}
