/*
 * Asks the game server for the lowest supported version code and turns the answer into an
 * AppUpdateResult. CheckAppVersion starts a request when one is due and answers its caller from
 * the stored status; the reply arrives in a later frame and ends in Finish or Fail, which update
 * VersionManager and publish the event. The time stamp is set when a request starts and put back
 * on failure, so it holds off further checks meanwhile and leaves failed ones uncounted.
 */
#include "net/api/AppVersionCheck.h"


#include "framework/DebugUtil.h"
#include "framework/events/EventManager.h"
#include "framework/events/sdkevents/CheckUpdateEvent.h"
#include "framework/text/AsciiSpace.h"
#include "net/api/APIEnvironment.h"
#include "net/api/APIManager.h"
#include "platform/engine/Time.h"
#include "platform/json/Json.h"
#include "protocol/EnumNames.h"
#include "social/others.pb.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/DecimalNumber.h"

namespace MirelSDK {

namespace {

using engine::json::Json;
using EventType = SDKEvents::CheckUpdateEvent::CheckUpdateEventType;

// A value "taken as text": a string as it stands, any other value as its JSON text.
std::string AsText(const Json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// Accepts the number 120 as well as the strings "120" and " 120 ", since both kinds are reduced to
// text first. A JSON null becomes the text null and gives nullopt.
std::optional<int> ParseInteger(const Json& value) {
    const std::string text = AsText(value);
    return engine::ParseDecimal<int>(AsciiSpace::Trim(text));
}

// Case and surrounding spaces are ignored, so " True" counts, but 1 and 0 are not booleans here
// and give nullopt.
std::optional<bool> ParseBoolean(const Json& value) {
    const std::string text = engine::AsciiCase::Lower(AsciiSpace::Trim(AsText(value)));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// An object, or a text holding one.
std::optional<Json> ParseObject(const Json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return std::nullopt;
    std::optional<Json> parsed = engine::json::TryParse(value.get<std::string>());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

void Publish(EventType type, AppUpdateResult result, std::string error) {
    EventManager::Instance()
        .Trigger<SDKEvents::CheckUpdateEvent>()
        ->Data(type, result, std::move(error))
        .Trigger();
}

}  // namespace

void AppVersionCheck::CheckAppVersion(const std::function<void(AppUpdateResult)>& callback) {
    const engine::Ref<VersionManager> versions = VersionManager::Instance();
    if (IsCheckDue(*versions)) StartCheck(versions);
    // A check started just above has not been answered yet, so this is the status that stood
    // before it.
    if (callback) callback(versions->versionStatus);
}

bool AppVersionCheck::IsCheckDue(const VersionManager& versions) {
    if (versions.OfflineMode) return false;
    // A stamp of 0 or less means no check counts yet, and one is due even while the game clock is
    // still below checkAppVersionCD.
    return versions.lastCheckAppVersionTime <= 0 ||
           engine::Time::time() - versions.lastCheckAppVersionTime >= VersionManager::checkAppVersionCD;
}

void AppVersionCheck::StartCheck(const engine::Ref<VersionManager>& versions) {
    const double previousCheckTime = versions->lastCheckAppVersionTime;
    // Stamped before sending, so that calls made while the reply is pending do not send again
    // within the cooldown.
    versions->lastCheckAppVersionTime = engine::Time::time();
    Publish(EventType::CHECK_UPDATE_EVENT_TYPE_START, AppUpdateResult::Newest, "");
    const int localVersionCode = APIEnvironment::AndroidVersionCode();
    CGetConfig request;
    request.set_route(kRoute);
    APIManager::Instance()->Send<CGetConfig, SGetConfig>(
        request,
        [versions, localVersionCode, previousCheckTime](const std::shared_ptr<SGetConfig>& reply) {
            if (versions) Finish(*versions, reply->config().json(), localVersionCode, previousCheckTime);
        },
        [versions, previousCheckTime](ErrorCode code, const std::string&, const std::shared_ptr<SGetConfig>&) {
            if (versions) Fail(*versions, EnumNames::Of(code), previousCheckTime);
        });
}

std::optional<AppUpdateResult> AppVersionCheck::Evaluate(const std::string& configJson,
                                                         int localVersionCode) {
    const std::optional<Json> config = engine::json::TryParse(configJson);
    if (!config || !config->is_object() || !config->contains("google")) return std::nullopt;
    const std::optional<int> minimum = ParseInteger(config->at("google"));
    if (!minimum) return std::nullopt;
    AppUpdateResult outdated = AppUpdateResult::Suggested;
    // "force" is read before the versions are compared, so an unusable one voids the whole check
    // even when the installed version is new enough.
    if (config->contains("force")) {
        const std::optional<Json> force = ParseObject(config->at("force"));
        if (!force || !force->contains("google")) return std::nullopt;
        const std::optional<bool> forced = ParseBoolean(force->at("google"));
        if (!forced) return std::nullopt;
        outdated = *forced ? AppUpdateResult::Force : AppUpdateResult::Suggested;
    }
    DebugUtil::Log("localVersionCode : " + std::to_string(localVersionCode) +
                   "   remoteVersionCode : " + std::to_string(*minimum));
    // With "google" at 120, an installed 118 gives Suggested, or Force when the "google" value
    // inside "force" is true; an installed 120 gives Newest, as the minimum itself is still
    // supported.
    return localVersionCode < *minimum ? outdated : AppUpdateResult::Newest;
}

void AppVersionCheck::Finish(VersionManager& versions, const std::string& configJson, int localVersionCode,
                             double previousCheckTime) {
    const std::optional<AppUpdateResult> status = Evaluate(configJson, localVersionCode);
    if (!status) {
        Fail(versions, EnumNames::Of(ErrorCode::UNKNOWN_ERROR), previousCheckTime);
        return;
    }
    versions.versionStatus = *status;
    Publish(EventType::CHECK_UPDATE_EVENT_TYPE_FINISH, versions.versionStatus, "");
}

void AppVersionCheck::Fail(VersionManager& versions, const std::string& error, double previousCheckTime) {
    versions.lastCheckAppVersionTime = previousCheckTime;
    // An earlier Suggested or Force does not survive a failed check: both the stored status and
    // the event fall back to Newest.
    versions.versionStatus = AppUpdateResult::Newest;
    Publish(EventType::CHECK_UPDATE_EVENT_TYPE_FAILURE, AppUpdateResult::Newest, error);
}

}  // namespace MirelSDK
