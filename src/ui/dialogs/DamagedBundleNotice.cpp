/*
 * Turns a failed window opening into a quit prompt, but only when bundles were dropped during this
 * run.
 */
#include "ui/dialogs/DamagedBundleNotice.h"

#include "assets/LocaleConfigManager.h"
#include "assets/version/VersionManager.h"
#include "platform/engine/Application.h"
#include "ui/common/Global.h"
#include "ui/dialogs/UIMsgBoxController.h"

namespace {

// Gives the key itself while no locale manager exists, so the box still has text to show.
std::string Localised(const std::string& key) {
    const LocaleConfigManager* locale = LocaleConfigManager::Instance;
    return locale ? locale->GetLocalizedString(key) : key;
}

}  // namespace

bool DamagedBundleNotice::ShowFor(const std::string& failedWindow) {
    // The box's own name is refused, as its failure would otherwise request the same box again.
    if (failedWindow == UIMsgBoxController::kWindowName || VersionManager::Instance()->ForgottenBundleCount() == 0)
        return false;
    Global::ShowMsgBox(Localised(kTitle), Localised(kContent), Localised("&key.UI_BUTTON_OK"),
                       [] { engine::Application::Quit(); }, false, nullptr, false);
    return true;
}
