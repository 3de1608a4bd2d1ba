#include "plugins/deeplink/DeepLinkPlugin.h"

#include <string>

#include "framework/DebugUtil.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/DeepLinkEvent.h"
#include "framework/utils/Utils.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace Mirelkit {

DeepLinkPlugin& DeepLinkPlugin::Instance() {
    if (DeepLinkPlugin* existing = instance.load()) return *existing;
    std::lock_guard lock(syslock);
    if (instance.load() == nullptr) instance.store(new DeepLinkPlugin());
    return *instance.load();
}

void DeepLinkPlugin::Init(engine::DeepLinks& links) {
    links.linkActivated.Add(&DeepLinkPlugin::OnLinkActivated);
    engine::Log::Info("DeepLink New Init Finished");
}

void DeepLinkPlugin::OnLinkActivated(const engine::DeepLinkActivation& activation) {
    MirelSDK::DebugUtil::Log("DeepLink New RawQueryString: " + activation.rawQuery);
    MirelSDK::DebugUtil::Log("DeepLink New Uri: " + activation.link);
    if (activation.rawQuery.empty()) return;
    const NameValueCollection query = MirelSDK::Utils::ParseQueryString(activation.rawQuery);
    MirelSDK::EventManager::Instance().Trigger<MirelSDK::SDKEvents::DeepLinkEvent>()->Data(&query).Trigger();
    engine::Prefs::SetString(kRawQueryKey, activation.rawQuery);
}

}  // namespace Mirelkit
