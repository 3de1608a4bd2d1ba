/*
 * Runs one re-render request at a time through a cooldown that Update counts down. The server's
 * answer stores the address and starts a download; the frame that ends the cooldown starts another
 * if an address is known.
 */
#include "game/ReRenderRoomRequester.h"

#include "assets/LocaleConfigManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "game/commands/ServerCMD.h"
#include "net/ui/UISeam.h"

namespace {

constexpr const char* kFailedKey = "&key.UI_ROOMSHOW_WRONGPHOTO_POPUP_Failed";

}  // namespace

void ReRenderRoomRequester::Request(const std::string& recordId) {
    if (_cooldown > 0.0f) return;
    // Starts before the server answers, so a failed request also blocks new ones until it runs
    // out.
    _cooldown = CooldownTime;
    _newUrl.clear();
    ServerCMD::ReRenderRoomImage(recordId, [this](bool success, const std::string& url) {
        if (!success) {
            UISeam::Get().ShowHint(LocaleConfigManager::Instance
                                       ? LocaleConfigManager::Instance->GetLocalizedString(kFailedKey)
                                       : std::string(kFailedKey));
            return;
        }
        _newUrl = url;
        _DownLoad();
    });
}

void ReRenderRoomRequester::Update(float deltaTime) {
    if (_cooldown <= 0.0f) return;
    _cooldown -= deltaTime;
    // Reached once per cooldown: 0.02 left minus a 0.03 frame gives -0.01, and the next frame
    // returns early.
    if (_cooldown <= 0.0f && !_newUrl.empty()) _DownLoad();
}

void ReRenderRoomRequester::_DownLoad() {
    _picture = OnlineImgManager::Instance().LoadImage(
        _newUrl,
        [this](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            _onDownLoad.Raise(success, sprite);
        },
        true);
}
