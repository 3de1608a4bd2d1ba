#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/account/IDataStatProvider.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AttributionClient.h"
#include "plugins/config/AttributionConfigInfo.h"
#include "plugins/config/PluginsInfoManager.h"

namespace Mirelkit {

// The install-attribution service over the attribution library: named game events become the library's
// events (a real purchase with its revenue), session partner parameters pass through, and it hands out
// the device's attribution id and the invite code that an "Invite" tracker's click label carries. Its
// identity holds the app token, a secret: it is never logged. Main thread only.
class AttributionPlugin : public IDataStatProvider {
public:
    static constexpr const char* kVersion = "1.0";
    // The built-in template of the library's scene object.
    static constexpr const char* kAgentTemplatePath = "Attribution/AttributionAgent";
    static constexpr double kStartDelaySeconds = 10;
    static constexpr const char* kPurchaseEvent = "purchase";
    static constexpr const char* kInviteTracker = "Invite";

    // `trackerUrl` is the base of the tracker links.
    AttributionPlugin(const PluginsInfoManager& plugins, std::shared_ptr<engine::AttributionClient> client,
                      std::string trackerUrl);

    void DisposePlugin(const std::string& pluginId) override;
    // Reads the Attribution record, makes the library's scene object and starts the library; from then
    // on the remote configuration's partner parameters go to the published attribution service
    // (SDK.dataProvider). Throws when the record or the template is missing.
    void Initialize() override;
    // Destroys the library's scene object.
    void Shutdown() override;
    // Sends the event of `eventId`'s token with every member of the JSON object `info` as a partner
    // parameter; `secondsInUTC` is not used. An unknown event or a malformed `info` sends nothing.
    void TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& info) override;
    std::string GetTrackeeID() override { return _client->GetAdid(); }
    // The tracker link base followed by the tracker's token ("" for an unknown tracker).
    std::string GetTrackerUrl(const std::string& name) override;
    std::string GetInviteCode() override { return inviteCode.value_or(""); }
    void SetPartnerParameter(const std::string& key, const std::string& value) override;

    std::optional<std::string> inviteCode;
    engine::Ref<engine::SceneObject> m_Agent;
    std::shared_ptr<AttributionConfigInfo> m_ConfigInfo;
    float m_LastTimeScale = 1;

private:
    void CreateAgent();
    engine::AttributionConfig LibraryConfig();
    // The event for `eventId` filled from `info`; throws when `info` is malformed.
    static engine::AttributionEvent BuildEvent(const std::string& eventId, const std::string& token,
                                               const std::string& info);
    void OnAttributionChanged(const engine::AttributionInfo& attribution);

    const PluginsInfoManager& _plugins;
    std::shared_ptr<engine::AttributionClient> _client;
    std::string _trackerUrl;
    // Lets the library's callbacks outlive this plug-in harmlessly.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Mirelkit
