/*
 * Answers questions about the device and passes notification requests to the Android activity.
 * System name, memory, model and similar facts are captured together on first use and served from
 * that copy until Reset. Device id, culture, time zone, screen shape, network state and clock are
 * read afresh on each call. The saved id and the network state can come from functions set by the
 * caller, which should be in place before the first query that needs them.
 */
#include "framework/device/DeviceHelper.h"

#include <chrono>
#include <regex>
#include <string_view>

#include "framework/DebugUtil.h"
#include "framework/device/MirelNativeBridge.h"
#include "framework/text/Culture.h"
#include "framework/text/StringSplit.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/NativeBridge.h"
#include "platform/text/DecimalNumber.h"

namespace MirelSDK {
namespace {

bool OnAndroid() {
    return engine::Application::Platform() == engine::RuntimePlatform::Android;
}

// A decimal piece of a version text; 0 when it is not a number.
std::int32_t VersionNumber(std::string_view piece) {
    return engine::ParseDecimal<std::int32_t>(piece).value_or(0);
}

// The pieces are views into text, which must outlive them. Dropping empty ones means "14..2"
// yields 14 and 2.
std::vector<std::string_view> NonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces = StringSplit::Split(text, separator);
    std::erase_if(pieces, [](std::string_view piece) { return piece.empty(); });
    return pieces;
}

}  // namespace

void DeviceHelper::SetSavedDeviceId(SavedDeviceId record) {
    s_savedDeviceId = std::move(record);
}

void DeviceHelper::SetReachabilityProvider(std::function<std::int32_t()> provider) {
    s_reachability = std::move(provider);
}

void DeviceHelper::Reset() {
    // Only the captured facts are dropped; the saved-id record and the reachability provider stay
    // set.
    s_facts.reset();
}

DeviceHelper::Facts& DeviceHelper::Captured() {
    // The returned reference is to the cached copy, so values written by the version setters last
    // until Reset and are then parsed anew.
    if (!s_facts) s_facts = Capture();
    return *s_facts;
}

DeviceHelper::Facts DeviceHelper::Capture() {
    const engine::DeviceFacts device = engine::DeviceInfo::Get();
    Facts facts;
    facts.s_OSName = device.operatingSystem;
    facts.s_Resolution = engine::DeviceInfo::ResolutionText();
    facts.s_SystemLanguage = device.systemLanguage;
    facts.s_AppVersion = engine::Application::Version();
    facts.s_SystemMemorySize = device.systemMemorySize;
    facts.s_DeviceModel = device.deviceModel;
    facts.s_ProcessorType = device.processorType;
    // Parsing reads s_OSName, so it has to follow the assignment above.
    ParseOSVersion(facts);
    return facts;
}

void DeviceHelper::ParseOSVersion(Facts& facts) {
    // On Android the number after "API-" is taken, so "Android OS 13 / API-33" gives 33 and 0.
    // Elsewhere the first run of digits and dots counts: "iOS 17.4.1" gives 17 and 4.
    const std::regex pattern(OnAndroid() ? R"(API-([\d|\.]*))" : R"([^\d]*([\d|\.]*))", std::regex::icase);
    std::smatch match;
    // A name without the pattern leaves both version fields as they were.
    if (!std::regex_search(facts.s_OSName, match, pattern)) return;
    // The text needs its own variable because the pieces below point into it; a temporary would
    // leave them dangling.
    const std::string version = match[1].str();
    const std::vector<std::string_view> pieces = NonEmptyPieces(version, '.');
    facts.s_mainOSVersion = pieces.empty() ? 0 : VersionNumber(pieces[0]);
    facts.s_secondaryOSVersion = pieces.size() < 2 ? 0 : VersionNumber(pieces[1]);
}

void DeviceHelper::ApplyDeviceCulture() {
    const std::string cultureName = engine::DeviceInfo::Get().cultureName;
    // An empty name selects the invariant culture, while an unknown one falls back to en-US with a
    // warning, so number and date formats stay predictable.
    if (cultureName.empty()) {
        Culture::SetCurrent(Culture::Invariant());
    } else if (cultureName == Culture::EnUS().name) {
        Culture::SetCurrent(Culture::EnUS());
    } else {
        engine::Log::Warning("DeviceHelper: the device culture \"" + cultureName +
                             "\" is not known; using en-US");
        Culture::SetCurrent(Culture::EnUS());
    }
}

std::string DeviceHelper::GetDeviceId() {
    const std::optional<std::string> saved = s_savedDeviceId.read ? s_savedDeviceId.read() : std::nullopt;
    const std::string engineId = engine::DeviceInfo::Get().deviceUniqueIdentifier;
    // No value and an empty value differ: without a record the engine's id is returned and nothing
    // is written, while an empty record is filled with that id so later calls can return it from
    // there.
    if (!saved) return engineId;
    if (!saved->empty()) return *saved;
    if (s_savedDeviceId.write) s_savedDeviceId.write(engineId);
    return engineId;
}

std::string DeviceHelper::GetAppVersion() {
    return Captured().s_AppVersion;
}
std::int64_t DeviceHelper::GetTotalMemory() {
    return Captured().s_SystemMemorySize;
}
std::string DeviceHelper::GetDeviceModel() {
    return Captured().s_DeviceModel;
}
std::string DeviceHelper::GetRegion() {
    return Captured().s_SystemLanguage;
}
std::string DeviceHelper::GetCountry() {
    return Captured().s_SystemLanguage;
}
std::string DeviceHelper::GetLanguage() {
    return Captured().s_SystemLanguage;
}
std::string DeviceHelper::GetOSName() {
    return Captured().s_OSName;
}
std::string DeviceHelper::GetOSVersion() {
    return Captured().s_OSName;
}
std::string DeviceHelper::GetCPU() {
    return Captured().s_ProcessorType;
}
std::string DeviceHelper::GetResolution() {
    return Captured().s_Resolution;
}
std::int32_t DeviceHelper::s_mainOSVersion() {
    return Captured().s_mainOSVersion;
}
void DeviceHelper::s_mainOSVersion(std::int32_t value) {
    Captured().s_mainOSVersion = value;
}
std::int32_t DeviceHelper::s_secondaryOSVersion() {
    return Captured().s_secondaryOSVersion;
}
void DeviceHelper::s_secondaryOSVersion(std::int32_t value) {
    Captured().s_secondaryOSVersion = value;
}

std::string DeviceHelper::GetTimezone() {
    try {
        return engine::DeviceInfo::TimeZoneStandardName();
    } catch (const std::exception&) {
        // A failed lookup becomes a fixed text, so callers need no handling for standard
        // exceptions.
        return "UNKNOWN";
    }
}

bool DeviceHelper::IsWideScreenDevice() {
    // The casts keep the fraction; whole-number division would turn 1920 / 1080 into 1.
    const float ratio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    // 2048 x 1536 gives 1.33 and true; 1920 x 1080 gives 1.78 and false.
    return ratio <= 1.5f;
}

DeviceHelper::NetworkStatus DeviceHelper::GetNetworkStatus() {
    const std::int32_t reachability =
        s_reachability ? s_reachability()
                       : static_cast<std::int32_t>(engine::DeviceInfo::Get().internetReachability);
    // Values 0, 1 and 2 map to statuses 1, 2 and 3. The unsigned cast turns a negative value into
    // a huge one, so -1 fails the same single test as 3 and becomes Unknown.
    if (static_cast<std::uint32_t>(reachability) < 3) return static_cast<NetworkStatus>(reachability + 1);
    return NetworkStatus::Unknown;
}

std::string DeviceHelper::GetDeviceType() {
    return MirelNativeBridge::AndroidDeviceType();
}

std::uint64_t DeviceHelper::CurrentTimeMillis() {
    const auto sinceEpoch = engine::Clock::UtcNow().time_since_epoch();
    const double millis = std::chrono::duration<double, std::milli>(sinceEpoch).count();
    // The fraction of a millisecond is cut off. A time before the epoch becomes 0, since
    // converting a negative double to an unsigned type is undefined.
    return millis > 0 ? static_cast<std::uint64_t>(millis) : 0;
}

void DeviceHelper::CallActivityFunction(const std::string& methodName, const std::vector<std::string>& args) {
    // On other platforms the call is silently dropped, so callers need no platform check of their
    // own.
    if (!OnAndroid()) return;
    try {
        engine::NativeBridge& bridge = engine::NativeBridge::Current();
        const auto activity = engine::NativeAs<engine::NativeObject>(
            bridge.GetStatic(engine::NativeBridge::kPlayerClass, "currentActivity"));
        // Every argument travels as a string, in the order given, so the activity's method must
        // accept the same number of strings.
        bridge.Call(activity, methodName, std::vector<engine::NativeValue>(args.begin(), args.end()));
    } catch (const std::exception& error) {
        // A failed bridge call is logged and goes no further; the caller cannot tell it from a
        // success.
        DebugUtil::Log(error.what());
    }
}

void DeviceHelper::CancelNotification(std::int32_t id) {
    CallActivityFunction("CancelNotification", {std::to_string(id)});
}

void DeviceHelper::ScheduleLocalNotification(std::int32_t id, const std::string& title,
                                             const std::string& message, std::int32_t seconds, bool) {
    // Numbers are turned into text to fit the string-only arguments: id 7 in 60 seconds sends "7",
    // the title, the message and "60".
    CallActivityFunction("ScheduleLocalNotification",
                         {std::to_string(id), title, message, std::to_string(seconds)});
}

}  // namespace MirelSDK
