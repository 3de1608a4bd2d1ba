/*
 * Turns an opened link into a DeepLinkEvent and a stored setting. Init registers a static handler
 * on the library and Shutdown takes it off again, using the token kept from Init. The handler
 * touches no member of the object, working from the activation it is given.
 */
#include "plugins/deeplink/DeepLinkPlugin.h"

#include <string>
#include <utility>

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
    // Looked at again under the lock, since another thread may have made the object after the
    // first load.
    if (instance.load() == nullptr) instance.store(new DeepLinkPlugin());
    return *instance.load();
}

void DeepLinkPlugin::Init(std::shared_ptr<engine::DeepLinks> links) {
    Shutdown();
    _links = std::move(links);
    _listener = _links->linkActivated.Add(&DeepLinkPlugin::OnLinkActivated);
    engine::Log::Info("DeepLink New Init Finished");
}

void DeepLinkPlugin::Shutdown() {
    // Removal comes before the reset, because the token belongs to this library's event. With no
    // library held, as on the first Init, nothing is removed.
    if (_links) _links->linkActivated.Remove(_listener);
    _links.reset();
}

void DeepLinkPlugin::OnLinkActivated(const engine::DeepLinkActivation& activation) {
    MirelSDK::DebugUtil::Log("DeepLink New RawQueryString: " + activation.rawQuery);
    MirelSDK::DebugUtil::Log("DeepLink New QueryString: " + QueryText(activation.query));
    MirelSDK::DebugUtil::Log("DeepLink New Uri: " + activation.link);
    if (activation.rawQuery.empty()) return;
    const NameValueCollection query = MirelSDK::Utils::ParseQueryString(activation.rawQuery);
    MirelSDK::EventManager::Instance().Trigger<MirelSDK::SDKEvents::DeepLinkEvent>()->Data(&query).Trigger();
    engine::Prefs::SetString(kRawQueryKey, activation.rawQuery);
}

std::string DeepLinkPlugin::QueryText(const std::map<std::string, std::string>& query) {
    std::string text;
    // The separator goes in front of each pair but the first: a=1 and b=2 give "a=1&b=2", in the
    // map's name order.
    for (const auto& [name, value] : query) text += (text.empty() ? "" : "&") + name + "=" + value;
    return text;
}

}  // namespace Mirelkit
