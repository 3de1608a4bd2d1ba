#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/text/DateTime.h"
#include "framework/text/DotNetFormat.h"
#include "framework/utils/NameValueCollection.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/Ref.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace MirelSDK {

// Clock values, time and number texts, shown player ids, array helpers, random choices and text cleaning.
// UTC clock values count from the UTC epoch; the time functions throw std::out_of_range (or
// std::overflow_error) for a date outside the representable range. Random draws are main-thread only.
class Utils {
public:
    // Snaps the object's local yaw to the nearest quarter turn (0 above 315); x and z stay.
    static void AmendBuildingRotation(const engine::Ref<engine::SceneObject>& building);
    // Plays `stateName` on `layer` from `normalizedTime`.
    static void JumpToAnimation(const engine::Ref<engine::Animator>& animator, const std::string& stateName,
                                float normalizedTime, int layer);

    static DateTime Now() { return DateTime::UtcNow(); }
    // Since the UTC epoch, halves to the even neighbour.
    static int64_t TotalSeconds();
    static int64_t TotalMilliseconds();
    // Local now minus the local epoch in whole milliseconds (TimeUtils::LocalEpoch).
    static int64_t GetTimeStamp();
    static double Countdown(const DateTime& dt);
    static double Countdown(int64_t seconds);
    static DateTime ParseTime(int64_t seconds);
    static DateTime ParseTimeMilliSecond(int64_t milliseconds);
    static DateTime ParseTimeFromNow(double countdown);
    static double PastTime(const DateTime& pastTime);
    static int GetDayBySeconds(int64_t seconds) { return static_cast<int>(seconds / 86400); }
    static int GetDayInterval(int64_t seconds1, int64_t seconds2);
    static bool IsSameDay(int64_t seconds1, int64_t seconds2) {
        return GetDayInterval(seconds1, seconds2) == 0;
    }
    static int64_t GetTomorrowTimestamp();
    static std::string GetDateString();
    // Replaces %dd/%d, %hh/%h, %mm/%m, %ss/%s and %ms by the units of `seconds`.
    static std::string GetTimeString(std::string format, int32_t seconds);
    static std::string GetTimeStampDateString(double timeStamp, std::string_view format);

    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string FormatNumber(T num) { return DotNetFormat::Format(Culture::Current(), "{0:N0}", num); }
    static std::string FormatMoney(float num);
    static std::string FormatSize(float fBytes);
    static std::string GetLevelDisplay(int levelId) { return std::to_string(levelId % 100); }
    static std::string PlayerIdToString(uint64_t playerId);
    // Throws std::invalid_argument for a text that is not hexadecimal, std::overflow_error beyond 64 bits.
    static uint64_t StringToPlayerId(std::string_view str);
    static NameValueCollection ParseQueryString(std::string_view s);

    // The cipher of SaveToLocal and ReadFromLocal; the save layer installs its RijndaelManager.
    struct LocalCipher {
        std::function<engine::crypto::Bytes(std::string_view plainText)> encrypt;
        std::function<std::string(engine::crypto::ByteView cipherText)> decrypt;
    };
    static void SetLocalCipher(LocalCipher cipher);
    // Stores base64 of the enciphered `data` in the stored settings under `key`. Throws the cipher's
    // errors (std::invalid_argument naming "plainText" for an empty text) and then stores nothing;
    // std::invalid_argument naming "Key" when no cipher is installed.
    static void SaveToLocal(std::string_view key, std::string_view data);
    // SaveToLocal with `encrypt` in place of the installed cipher; callable on any thread.
    static void SaveToLocal(std::string_view key, std::string_view data,
                            const std::function<engine::crypto::Bytes(std::string_view)>& encrypt);
    // SaveToLocal of every (key, data) in one commit of the stored settings: a crash leaves all of them
    // stored or none. Throws as SaveToLocal does, and then stores nothing.
    static void SaveAllToLocal(std::span<const std::pair<std::string_view, std::string_view>> entries);
    // `defaultData` when `key` is not stored (the cipher untouched); else the deciphered stored value.
    // Throws std::invalid_argument for a stored value that is not base64, and the cipher's errors.
    static std::string ReadFromLocal(std::string_view key, std::string_view defaultData);

    template <class Array, class Condition>
    static auto ArrayFind(const Array& array, Condition condition) {
        using T = std::ranges::range_value_t<Array>;
        for (const auto& item : array)
            if (condition(item)) return T(item);
        return T{};
    }
    template <class Array, class Condition>
    static int ArrayFindIndex(const Array& array, Condition condition) {
        int index = 0;
        for (const auto& item : array) {
            if (condition(item)) return index;
            ++index;
        }
        return -1;
    }
    template <class Array, class Item>
    static auto ArrayAdd(const Array& array, Item&& item) {
        std::vector<std::ranges::range_value_t<Array>> grown(std::begin(array), std::end(array));
        grown.push_back(std::forward<Item>(item));
        return grown;
    }
    // Element texts joined by ","; an absent element (nullopt, null text) gives nothing between its commas.
    template <class Array>
    static std::string ArrayToString(const Array& array) {
        std::string text;
        bool first = true;
        for (const auto& item : array) {
            if (!first) text += ',';
            first = false;
            text += ElementText(item);
        }
        return text;
    }

    // The integers beginInt..endInt in random order; empty when endInt < beginInt.
    static std::vector<int> GetRandomList(int beginInt, int endInt);
    // A key chosen with the probability of its weight, in the map's order; the last key when no weight
    // counts.
    template <class Map>
    requires requires { typename Map::mapped_type; }
    static typename Map::key_type RandomByWeight(const Map& idWeights) {
        int64_t sum = 0;
        typename Map::key_type last{};
        for (const auto& [id, weight] : idWeights) {
            sum += weight;
            last = id;
        }
        const int64_t r = RandomRange(0, sum);
        int64_t total = 0;
        for (const auto& [id, weight] : idWeights) {
            total += weight;
            if (total > r) return id;
        }
        return last;
    }
    // An index chosen with the probability of its weight; 0 when no weight counts.
    static int RandomByWeight(std::span<const int> weightList);

    // Sends a GET for the address `fileName` and waits on the calling thread until it has ended: the body
    // as text; empty, with an error line, when it failed or its status is not a success.
    static std::string LoadTextBlocking(const std::string& fileName);
    // Asks the platform for the advertising id; `callback` gets (id, success, error) later.
    static void GetADIDByPlatformAsync(
        std::function<void(const std::string& adid, bool success, const std::string& error)> callback);

    // MD5 of the text as ASCII (other characters as "?"), 32 upper-case hexadecimal digits.
    static std::string GetMD5Hash(std::string_view input);
    // Removes every match of `pattern`, an ECMAScript regular expression over Unicode code points.
    // Throws std::regex_error for a bad pattern.
    static std::string RemoveEmoji(std::string_view text, std::wstring_view pattern);
    // Removes control, format, private-use and non-character code points and everything outside the
    // basic multilingual plane (emoji among them).
    static std::string Validate(std::string_view text);
    // Removes the emoji of U+1F300-U+1F5FF, then those of U+1F910-U+1F918, U+1F980-U+1F984 and U+1F9C0.
    static std::string ValidateEx(std::string_view text);

private:
    // The global generator: an integer in [min, max), min when max is not above min.
    static int64_t RandomRange(int64_t min, int64_t max);

    static std::string ElementText(std::string_view item) { return std::string(item); }
    static std::string ElementText(const char* item) { return item ? item : ""; }
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string ElementText(T item) { return DotNetFormat::FormatNumber(Culture::Current(), item); }
    template <class T>
    static std::string ElementText(const std::optional<T>& item) {
        return item ? ElementText(*item) : std::string();
    }
};

}  // namespace MirelSDK
