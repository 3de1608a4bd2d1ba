/*
 * Connects the game to the attribution library. Initialize reads the plug-in record, builds the
 * agent object and starts the client with a set of callbacks that log reports and pick up an
 * invite code. After that, TrackEvent turns an event id and JSON text into a library event. The
 * record in m_ConfigInfo is shared state: without it events are dropped with a warning and tracker
 * URLs have no token.
 */
#include "plugins/attribution/AttributionPlugin.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "assets/settings/ChangeableConfig.h"
#include "framework/DebugUtil.h"
#include "net/account/Constants.h"
#include "net/account/SDK.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/Template.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"

namespace Mirelkit {

namespace {

using Json = nlohmann::ordered_json;

void LogValue(const char* label, const std::optional<std::string>& value) {
    // An absent value logs no line, while an empty one still logs its label.
    if (value) engine::Log::Info(label + *value);
}

// The headline, then each item the library supplied (an event report also has its token and callback id).
template <class Report>
void LogReport(const char* headline, const Report& report) {
    engine::Log::Info(headline);
    LogValue("Message: ", report.message);
    LogValue("Timestamp: ", report.timestamp);
    LogValue("Adid: ", report.adid);
    // Resolved at compile time, so the template also accepts session reports, which need not have
    // these two members.
    if constexpr (std::is_same_v<Report, engine::AttributionEventReport>) {
        LogValue("EventToken: ", report.eventToken);
        LogValue("CallbackId: ", report.callbackId);
    }
    LogValue("JsonResponse: ", report.jsonResponse);
}

void LogWillRetry(bool willRetry) {
    engine::Log::Info(std::string("WillRetry: ") + (willRetry ? "True" : "False"));
}

// A member's value as partner-parameter text: a text as it is, anything else as its JSON.
std::string MemberText(const Json& value) {
    // Dumping a text would add quotes around it. A number 5 becomes "5" and a JSON null becomes
    // "null".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The result refers into the given object, so that object must outlive it. A missing name throws,
// which lets TrackEvent drop the whole event.
const Json& Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) throw std::invalid_argument(std::string("member ") + name + " is missing");
    return *found;
}

}  // namespace

AttributionPlugin::AttributionPlugin(const PluginsInfoManager& plugins, std::shared_ptr<engine::AttributionClient> client,
                                     std::string trackerUrl)
    : _plugins(plugins), _client(std::move(client)), _trackerUrl(std::move(trackerUrl)) {}

// Resets only the definition; the agent, the client and the configuration record stay as they are.
void AttributionPlugin::DisposePlugin(const std::string&) {
    m_PluginDefine = PluginDefine();
}

void AttributionPlugin::Initialize() {
    m_ConfigInfo = _plugins.GetPluginConfig<AttributionConfigInfo>(Constants::Attribution);
    // Checked before anything is built, since the lines below and LibraryConfig dereference the
    // record.
    if (!m_ConfigInfo) throw std::runtime_error("the plug-in configuration has no Attribution record");
    m_PluginDefine = PluginDefine(m_ConfigInfo->appToken, Constants::Attribution, kVersion);
    // If the agent cannot be built this throws, and the client is not started.
    CreateAgent();
    _client->Start(LibraryConfig());
    // The setter captures nothing and looks up the data provider at each call, so it does not
    // depend on this object's lifetime. A parameter set while there is no provider is dropped.
    ChangeableConfig::SetPartnerParameterSetter([](const std::string& key, const std::string& value) {
        if (const auto provider = SDK::GetInstance().dataProvider) provider->SetPartnerParameter(key, value);
    });
}

void AttributionPlugin::Shutdown() {
    if (m_Agent) engine::Destroy(m_Agent);
}

void AttributionPlugin::CreateAgent() {
    const auto agent = engine::BuiltinResources::Load<engine::Template>(kAgentTemplatePath);
    if (!agent) throw std::runtime_error(std::string("no built-in template ") + kAgentTemplatePath);
    m_Agent = agent->Instantiate();
    if (!m_Agent) throw std::runtime_error(std::string("cannot build ") + kAgentTemplatePath);
    // The instance takes the name of the template's root.
    m_Agent->SetName(agent->RootName());
    engine::DontDestroyOnLoad(m_Agent);
}

// Needs m_ConfigInfo, so it runs only after Initialize has loaded the record. The logging
// callbacks capture nothing and can outlive the plug-in; the attribution one needs the object and
// has its own check.
engine::AttributionConfig AttributionPlugin::LibraryConfig() {
    engine::AttributionConfig config;
    config.appToken = m_ConfigInfo->appToken;
    config.environment = engine::AttributionEnvironment::Production;
    config.logLevel = engine::AttributionLogLevel::Info;
    config.sendInBackground = false;
    config.eventBufferingEnabled = true;
    config.launchDeferredDeeplink = true;
    config.delayStartSeconds = kStartDelaySeconds;
    config.logDelegate = [](const std::string& line) { MirelSDK::DebugUtil::Log(line); };
    config.eventSuccess = [](const engine::AttributionEventReport& report) {
        LogReport("Event tracked successfully!", report);
    };
    config.eventFailure = [](const engine::AttributionEventReport& report) {
        LogReport("Event tracking failed!", report);
        LogWillRetry(report.willRetry);
    };
    config.sessionSuccess = [](const engine::AttributionSessionReport& report) {
        LogReport("Session tracked successfully!", report);
    };
    config.sessionFailure = [](const engine::AttributionSessionReport& report) {
        LogReport("Session tracking failed!", report);
        LogWillRetry(report.willRetry);
    };
    config.deferredDeeplink = [](const std::optional<std::string>& link) {
        engine::Log::Info("Deferred deeplink reported!");
        engine::Log::Info(link ? "Deeplink URL: " + *link : std::string("Deeplink URL is null!"));
    };
    config.attributionChanged =
        [this, alive = std::weak_ptr<bool>(_alive)](const engine::AttributionInfo& attribution) {
            if (alive.lock()) OnAttributionChanged(attribution);
        };
    return config;
}

void AttributionPlugin::OnAttributionChanged(const engine::AttributionInfo& attribution) {
    engine::Log::Info("Attribution changed!");
    LogValue("Tracker name: ", attribution.trackerName);
    LogValue("Tracker token: ", attribution.trackerToken);
    LogValue("Network: ", attribution.network);
    LogValue("Campaign: ", attribution.campaign);
    LogValue("Adgroup: ", attribution.adgroup);
    LogValue("Creative: ", attribution.creative);
    LogValue("Click label: ", attribution.clickLabel);
    LogValue("ADID: ", attribution.adid);
    // An absent tracker name does not equal the constant, so it fails the test. A later
    // attribution from another tracker, or one without a click label, leaves an invite code
    // already found in place.
    if (attribution.trackerName == kInviteTracker && attribution.clickLabel &&
        !attribution.clickLabel->empty())
        inviteCode = attribution.clickLabel;
}

void AttributionPlugin::TrackEvent(const std::string& eventId, int64_t, const std::string& info) {
    // The game's event id is translated to the library's token through the record. No record and
    // an id without a token both end as an empty token and the same warning.
    const std::string token = m_ConfigInfo ? m_ConfigInfo->GetValue(eventId) : std::string();
    if (token.empty()) {
        engine::Log::Warning("config not contain the event : " + eventId);
        return;
    }
    std::optional<engine::AttributionEvent> event;
    try {
        // Bad JSON, a non-object, a missing purchase member or one of the wrong type all throw
        // here. The event is then logged and dropped, and the caller sees no exception.
        event = BuildEvent(eventId, token, info);
    } catch (...) {
        engine::Log::Warning(std::string(Constants::Attribution) + "send event invalid json");
        engine::Log::Warning("Error is " + engine::ExceptionText());
        return;
    }
    // Kept outside the try block, so an exception from the client is not reported as invalid JSON.
    _client->TrackEvent(*event);
}

engine::AttributionEvent AttributionPlugin::BuildEvent(const std::string& eventId, const std::string& token,
                                                       const std::string& info) {
    engine::AttributionEvent event(token);
    const Json parsed = Json::parse(info);
    if (!parsed.is_object()) throw std::invalid_argument("the event information is not a JSON object");
    // Every top-level member becomes a partner parameter, the purchase members included:
    // {"level":3} adds level with the text "3".
    for (const auto& [name, value] : parsed.items()) event.AddPartnerParameter(name, MemberText(value));
    if (eventId == kPurchaseEvent) {
        // All four members are read even for a test purchase, so a missing one rejects the event
        // either way. The price must be a JSON number: 4.99 is accepted, the text "4.99" throws.
        const auto price = Member(parsed, "price").get<double>();
        auto currency = Member(parsed, "currency").get<std::string>();
        auto transactionId = Member(parsed, "transactionId").get<std::string>();
        // With price 4.99, currency "USD" and isTest false, the event carries a revenue of 4.99
        // USD. With isTest true it is still sent, but without revenue or transaction id.
        if (!Member(parsed, "isTest").get<bool>()) {
            event.SetRevenue(price, std::move(currency));
            event.SetTransactionId(std::move(transactionId));
        }
    }
    return event;
}

std::string AttributionPlugin::GetTrackerUrl(const std::string& name) {
    // Before the record is loaded, the result is the base URL alone.
    return _trackerUrl + (m_ConfigInfo ? m_ConfigInfo->GetTrackerToken(name) : std::string());
}

void AttributionPlugin::SetPartnerParameter(const std::string& key, const std::string& value) {
    // Goes to the client as a session parameter, unlike the members in BuildEvent, which belong to
    // a single event.
    _client->AddSessionPartnerParameter(key, value);
}

}  // namespace Mirelkit
