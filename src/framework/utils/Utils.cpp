/*
 * Shared helpers for clock arithmetic, time and size texts, player ids, ciphered preferences,
 * random picks, text filters and small scene operations. The mutable state kept between calls is
 * the installed local cipher and the random generator, both function-local statics. SetLocalCipher
 * has to run before the saves and reads that use the installed cipher. A saved value passes
 * through the cipher, then Base64, then Prefs, and ReadFromLocal takes the same path backwards.
 * The random helpers all draw through RandomRange.
 */
#include "framework/utils/Utils.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <random>
#include <regex>
#include <stdexcept>
#include <utility>

#include "framework/DebugUtil.h"
#include "framework/text/StringSplit.h"
#include "framework/text/Utf16.h"
#include "framework/utils/TimeUtils.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"
#include "platform/services/DeviceInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/EulerAngles.h"

namespace MirelSDK {

namespace {

// PlayerIdToString adds this and StringToPlayerId subtracts it, so both must use the same value.
// Unsigned arithmetic wraps, which keeps the round trip exact even for ids near the top of the
// range.
constexpr uint64_t kPlayerIdOffset = 11715540;

int64_t TicksSinceUtcEpoch() {
    return DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks;
}

// ticks / unit, halves to the even neighbour.
int64_t RoundHalfEven(int64_t ticks, int64_t unit) {
    // Division truncates toward zero and the remainder keeps the sign of ticks, so direction moves
    // the quotient away from zero. With a unit of 10, 25 gives 2 because a tie stays on an even
    // quotient, 35 gives 4 and -26 gives -3.
    int64_t quotient = ticks / unit;
    const int64_t twiceRemainder = 2 * std::abs(ticks % unit);
    const int64_t direction = ticks < 0 ? -1 : 1;
    if (twiceRemainder > unit || (twiceRemainder == unit && quotient % 2 != 0)) quotient += direction;
    return quotient;
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view by) {
    // The search goes on behind the inserted text, so a token inside `by` is not replaced again.
    // The token must not be empty, or the search would not end.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}

bool Contains(const std::string& text, std::string_view token) {
    return text.find(token) != std::string::npos;
}

// Replaces the two-letter token (with a leading "0" when `padded`) or else the one-letter token by
// `value`; true when either was present.
bool ReplaceUnit(std::string& text, std::string_view twoLetter, bool padded, int32_t value) {
    const std::string_view oneLetter = twoLetter.substr(0, 2);
    // The long token is tested first because it contains the short one: "%h" would also match
    // inside "%hh" and leave an "h" behind.
    if (Contains(text, twoLetter)) {
        ReplaceAll(text, twoLetter, (padded ? "0" : "") + std::to_string(value));
        return true;
    }
    if (Contains(text, oneLetter)) {
        ReplaceAll(text, oneLetter, std::to_string(value));
        return true;
    }
    return false;
}

std::wstring RangeClass(std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
    std::wstring pattern = L"[";
    for (const auto& [low, high] : ranges) {
        // The bounds go into the pattern unescaped, so a character with a meaning inside brackets,
        // such as "]", must not be a bound. Code points above 0xFFFF need a 32-bit wchar_t.
        pattern += static_cast<wchar_t>(low);
        if (high != low) {
            pattern += L'-';
            pattern += static_cast<wchar_t>(high);
        }
    }
    return pattern + L"]";
}

Utils::LocalCipher& InstalledLocalCipher() {
    // Created on first use, so it is ready whatever the order in which other static objects are
    // initialised.
    static Utils::LocalCipher cipher;
    return cipher;
}

const Utils::LocalCipher& RequireLocalCipher() {
    const Utils::LocalCipher& cipher = InstalledLocalCipher();
    // Asks for both directions even when only one is needed, so a save fails at once if nothing
    // could read the value back.
    if (!cipher.encrypt || !cipher.decrypt) throw std::invalid_argument("Key: no cipher for the stored values");
    return cipher;
}

std::mt19937_64& GlobalGenerator() {
    // Seeded once per process and then shared. It has no lock, so draws must not run on two
    // threads at the same time.
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

int64_t Utils::TotalSeconds() {
    // Rounds to the nearest second, so the result can be up to half a second ahead of the clock.
    return RoundHalfEven(TicksSinceUtcEpoch(), TimeSpan::TicksPerSecond);
}

int64_t Utils::TotalMilliseconds() {
    return RoundHalfEven(TicksSinceUtcEpoch(), TimeSpan::TicksPerMillisecond);
}

int64_t Utils::GetTimeStamp() {
    // This division truncates, where TotalMilliseconds rounds.
    return (DateTime::Now().Ticks() - TimeUtils::LocalEpoch().Ticks()) / TimeSpan::TicksPerMillisecond;
}

double Utils::Countdown(const DateTime& dt) {
    // Positive while `dt` lies ahead and negative once it has passed. `dt` has to be a UTC value,
    // since it is compared with UtcNow.
    return (dt - DateTime::UtcNow()).TotalSeconds();
}

double Utils::Countdown(int64_t seconds) {
    return static_cast<double>(seconds) - TimeSpan(TicksSinceUtcEpoch()).TotalSeconds();
}

DateTime Utils::ParseTime(int64_t seconds) {
    return DateTime::UnixEpoch().Add(TimeSpan::FromSeconds(seconds));
}

DateTime Utils::ParseTimeMilliSecond(int64_t milliseconds) {
    return DateTime::UnixEpoch().Add(TimeSpan::FromMilliseconds(milliseconds));
}

DateTime Utils::ParseTimeFromNow(double countdown) {
    return DateTime::UtcNow().AddSeconds(countdown);
}

double Utils::PastTime(const DateTime& pastTime) {
    return (DateTime::UtcNow() - pastTime).TotalSeconds();
}

int Utils::GetDayInterval(int64_t seconds1, int64_t seconds2) {
    return std::abs(GetDayBySeconds(seconds1) - GetDayBySeconds(seconds2));
}

int64_t Utils::GetTomorrowTimestamp() {
    // Adds the day before cutting off the time, so the ends of months and years carry over. The
    // result is the next UTC midnight, not the local one.
    const DateTime midnight = DateTime::UtcNow().AddDays(1).Date();
    return (midnight.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

std::string Utils::GetDateString() {
    return DotNetFormat::FormatDateTime(Culture::Current(), DateTime::Now(), "G");
}

std::string Utils::GetTimeString(std::string format, int32_t seconds) {
    const int32_t d = seconds / 86400;
    // Hours, minutes and seconds start as totals, and each is reduced only when the next larger
    // unit was found in the format. For 3661 seconds, "%hh:%mm" gives "01:01" while "%mm:%ss"
    // gives "61:01".
    int32_t h = seconds / 3600;
    int32_t m = seconds / 60;
    int32_t s = seconds;
    int32_t ms = static_cast<int32_t>(static_cast<int64_t>(seconds) * 1000);  // wraps like 32-bit arithmetic
    // 863999 is the last second before ten full days, so the leading zero goes to day counts of
    // one digit, as the tests for 9 do below.
    if (ReplaceUnit(format, "%dd", seconds <= 863999, d)) h %= 24;
    if (ReplaceUnit(format, "%hh", h <= 9, h)) m %= 60;
    if (ReplaceUnit(format, "%mm", m <= 9, m)) s %= 60;
    if (ReplaceUnit(format, "%ss", s <= 9, s)) ms %= 1000;
    if (Contains(format, "ms")) ReplaceAll(format, "%ms", std::to_string(ms));
    return format;
}

std::string Utils::GetTimeStampDateString(double timeStamp, std::string_view format) {
    // Takes the offset in force now for every time stamp, so the result can differ from
    // TimeUtils::UnixTimeToLocalTime by the daylight saving shift.
    const auto offset = engine::Clock::ZoneOffsetAt(engine::Clock::UtcNow());
    const DateTime shifted =
        DateTime::UnixEpoch().Add(TimeSpan::FromSeconds(offset.count())).AddMilliseconds(timeStamp);
    return DotNetFormat::FormatDateTime(Culture::Current(), shifted, format);
}

std::string Utils::FormatMoney(float num) {
    return DotNetFormat::FormatNumber(Culture::Current(), num, "C2");
}

std::string Utils::FormatSize(float fBytes) {
    if (fBytes <= 0) return "0K";
    // 102.4 bytes are a tenth of 1024; the fixed text keeps very small sizes from being rounded
    // down to zero. Above it, 1536 bytes come out as 1.5 with a "K".
    if (fBytes < 102.4f) return "0.1K";
    if (fBytes < 1048576) return DotNetFormat::Format(Culture::Current(), "{0:F1}K", fBytes / 1024);
    return DotNetFormat::Format(Culture::Current(), "{0:F1}M", fBytes / 1048576);
}

std::string Utils::PlayerIdToString(uint64_t playerId) {
    // A uint64_t has at most 16 hexadecimal digits, so to_chars cannot run out of room. It writes
    // no terminator, which is why the string is built from the end pointer.
    char buffer[17];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, playerId + kPlayerIdOffset, 16).ptr;
    return std::string(buffer, end);
}

uint64_t Utils::StringToPlayerId(std::string_view str) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(str.data(), str.data() + str.size(), value, 16);
    if (error == std::errc::result_out_of_range)
        throw std::overflow_error("Value was either too large or too small for a UInt64.");
    // The whole text must be digits: an empty text, trailing characters and a "0x" prefix, where
    // parsing stops at the "x", are all refused.
    if (error != std::errc() || end != str.data() + str.size())
        throw std::invalid_argument("Could not find any recognizable digits: \"" + std::string(str) + "\"");
    return value - kPlayerIdOffset;
}

NameValueCollection Utils::ParseQueryString(std::string_view s) {
    // Keeps what follows the first "?"; a text without one is taken as the query itself.
    if (const size_t question = s.find('?'); question != std::string_view::npos) s = s.substr(question + 1);
    NameValueCollection collection;
    for (const std::string_view piece : StringSplit::Split(s, '&')) {
        DebugUtil::Log("vp = " + std::string(piece));
        const auto parts = StringSplit::Split(piece, '=');
        // Only a piece with exactly one "=" has a value: "a=1" adds "1", while "a" and "a=b=c" add
        // "a" with an empty value. Percent escapes are not decoded here.
        const std::string_view value = parts.size() == 2 ? parts[1] : std::string_view();
        collection.Add(parts[0], value);
        DebugUtil::Log("key = " + std::string(parts[0]) + " value = " + std::string(value));
    }
    return collection;
}

void Utils::SetLocalCipher(LocalCipher cipher) {
    InstalledLocalCipher() = std::move(cipher);
}

void Utils::SaveToLocal(std::string_view key, std::string_view data) {
    SaveToLocal(key, data, RequireLocalCipher().encrypt);
}

void Utils::SaveToLocal(std::string_view key, std::string_view data,
                        const std::function<engine::crypto::Bytes(std::string_view)>& encrypt) {
    // The cipher returns raw bytes and Prefs stores text, hence the Base64 step.
    engine::Prefs::SetString(key, engine::crypto::Base64::Encode(encrypt(data)));
}

void Utils::SaveAllToLocal(std::span<const std::pair<std::string_view, std::string_view>> entries) {
    const auto& encrypt = RequireLocalCipher().encrypt;
    std::vector<std::string> stored;
    stored.reserve(entries.size());
    // Enciphers every value before anything is written, so an exception from the cipher leaves
    // Prefs unchanged.
    for (const auto& [key, data] : entries) stored.push_back(engine::crypto::Base64::Encode(encrypt(data)));
    std::vector<std::pair<std::string_view, std::string_view>> values;
    // These are views into `stored` and the caller's entries, so `stored` must stay unchanged
    // until SetStrings returns.
    for (size_t i = 0; i < entries.size(); ++i) values.emplace_back(entries[i].first, stored[i]);
    engine::Prefs::SetStrings(values);
}

std::string Utils::ReadFromLocal(std::string_view key, std::string_view defaultData) {
    // The default is returned as given, without deciphering, and a missing key needs no installed
    // cipher.
    if (!engine::Prefs::HasKey(key)) return std::string(defaultData);
    const auto enciphered = engine::crypto::Base64::Decode(engine::Prefs::GetString(key));
    if (!enciphered)
        throw std::invalid_argument("The stored value of \"" + std::string(key) + "\" is not base64");
    return RequireLocalCipher().decrypt(*enciphered);
}

std::vector<int> Utils::GetRandomList(int beginInt, int endInt) {
    std::vector<int> list;
    // Both ends are included, and a begin above the end gives an empty list. The 64-bit counter
    // lets the loop end even when endInt is the largest int.
    for (int64_t value = beginInt; value <= endInt; ++value) list.push_back(static_cast<int>(value));
    for (size_t p = 0; p < list.size(); ++p) {
        // q lies between beginInt + p and endInt, so q - beginInt is an index from p to the last;
        // positions before p are settled and not touched again. For 3 to 5 and p = 1, q is 4 or 5
        // and the index 1 or 2.
        const int64_t q =
            RandomRange(static_cast<int64_t>(beginInt) + static_cast<int64_t>(p), int64_t{endInt} + 1);
        std::swap(list[p], list[static_cast<size_t>(q - beginInt)]);
    }
    return list;
}

int Utils::RandomByWeight(std::span<const int> weightList) {
    int64_t sum = 0;
    for (const int weight : weightList) sum += weight;
    // r runs from 0 to sum - 1, so an index is hit by as many values as its weight. Weights 1, 0,
    // 3 give index 0 for r = 0 and index 2 for r = 1 to 3; weights must not be negative for this
    // to hold.
    const int64_t r = RandomRange(0, sum);
    int64_t total = 0;
    for (size_t i = 0; i < weightList.size(); ++i) {
        total += weightList[i];
        if (total > r) return static_cast<int>(i);
    }
    // Reached for an empty list or when all weights are 0, as no total then exceeds r. A caller
    // with an empty list must not use the result as an index.
    return 0;
}

std::string Utils::LoadTextBlocking(const std::string& fileName) {
    const auto request = engine::HttpRequest::Create(engine::HttpMethod::Get, fileName, nullptr);
    std::string error;
    // Holds the calling thread until the request is done. A null response leaves the reason in
    // `error`, while a response with a failing status is reported by its code.
    const std::unique_ptr<engine::HttpResponse> response = engine::HttpClient::Perform(*request, error);
    if (response && response->IsSuccess()) return response->Body();
    engine::Log::Error("Utils.LoadTextBlocking: " + fileName + ": " +
                       (response ? "status " + std::to_string(response->StatusCode()) : error));
    // Callers cannot tell a failure from an empty body by the result; only the log shows it.
    return {};
}

void Utils::GetADIDByPlatformAsync(
    std::function<void(const std::string& adid, bool success, const std::string& error)> callback) {
    engine::DeviceInfo::RequestAdvertisingIdentifierAsync(std::move(callback));
}

std::string Utils::GetMD5Hash(std::string_view input) {
    std::string ascii;
    // Hashes the ASCII form of the text: each UTF-16 unit from 0x80 up becomes "?", so a character
    // outside the basic plane, being a surrogate pair, counts as two.
    for (const char16_t unit : Utf16::FromUtf8(input)) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    std::string hex = engine::crypto::Hash::Md5Hex(ascii);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string Utils::RemoveEmoji(std::string_view text, std::wstring_view pattern) {
    const std::u32string points = Utf16::ToCodePoints(text);
    // One wide character per code point lets the pattern match a character above 0xFFFF as a whole
    // instead of as two surrogates; this needs a 32-bit wchar_t. A malformed pattern makes
    // std::wregex throw std::regex_error.
    const std::wstring wide(points.begin(), points.end());
    const std::wstring kept = std::regex_replace(wide, std::wregex(pattern.begin(), pattern.end()), L"");
    return Utf16::FromCodePoints(std::u32string(kept.begin(), kept.end()));
}

std::string Utils::Validate(std::string_view text) {
    // Built once, on the first call. The last range takes in everything above 0xFFFF, so emoji and
    // rare ideographs go along with the control and format characters.
    static const std::wstring otherCategory = RangeClass({
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C},
        {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
        {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F}, {0xE000, 0xF8FF},
        {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xFFFE, 0xFFFF}, {0x10000, 0x10FFFF},
    });
    return RemoveEmoji(text, otherCategory);
}

std::string Utils::ValidateEx(std::string_view text) {
    // Narrower than Validate: only these blocks are removed, and other characters above 0xFFFF
    // stay.
    static const std::wstring pictographs = RangeClass({{0x1F300, 0x1F5FF}});
    static const std::wstring supplemental =
        RangeClass({{0x1F910, 0x1F918}, {0x1F980, 0x1F984}, {0x1F9C0, 0x1F9C0}});
    return RemoveEmoji(RemoveEmoji(text, pictographs), supplemental);
}

int64_t Utils::RandomRange(int64_t min, int64_t max) {
    // max is excluded. An empty or reversed range gives min, since the distribution requires its
    // lower bound not to exceed its upper one.
    if (max <= min) return min;
    return std::uniform_int_distribution<int64_t>(min, max - 1)(GlobalGenerator());
}

void Utils::AmendBuildingRotation(const engine::Ref<engine::SceneObject>& building) {
    const auto transform = building->GetTransform();
    const glm::vec3 euler = engine::EulerAngles::FromQuaternion(transform->LocalRotation());
    // fmod keeps the sign, so a negative yaw is lifted by one turn: -90 becomes 270.
    float yaw = std::fmod(euler.y, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    // The quaternion round trip leaves a few millionths of a degree, which must not move a boundary.
    constexpr float kTolerance = 1e-3f;
    // Also the result above 315, which none of the branches takes: 350 snaps to 0. A yaw on a
    // boundary goes to the lower step, so 45 gives 0 and 135 gives 90.
    float snapped = 0;
    if (yaw <= 45 + kTolerance) snapped = 0;
    else if (yaw <= 135 + kTolerance) snapped = 90;
    else if (yaw <= 225 + kTolerance) snapped = 180;
    else if (yaw <= 315 + kTolerance) snapped = 270;
    transform->SetLocalRotation(engine::EulerAngles::ToQuaternion({euler.x, snapped, euler.z}));
}

void Utils::JumpToAnimation(const engine::Ref<engine::Animator>& animator, const std::string& stateName,
                            float normalizedTime, int layer) {
    // Play takes the layer before the time, the reverse of this method's own parameters.
    animator->Play(stateName, layer, normalizedTime);
}

}  // namespace MirelSDK
