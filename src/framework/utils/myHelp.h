#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/DateTime.h"
#include "platform/engine/Component.h"

// The game's helper component; all members are static. The parsers are culture-invariant with a zero
// fallback; the texts use the device culture.
class myHelp : public engine::Component {
public:
    static int32_t StrToInt(std::string_view str);
    static uint32_t StrToUint(std::string_view str);
    static float StrToFloat(std::string_view str);
    // "x,y,z", each in the general number form.
    static std::string VectorToStr(const glm::vec3& v);
    // Piece `z` (from 0) of `x` split at "_"; `y` is not used. Throws std::out_of_range past the last piece.
    static std::string SplitString(std::string_view x, std::string_view y, int z);
    // The local epoch plus `unixTimeStamp` milliseconds (see TimeUtils::LocalEpoch).
    static DateTime UnixTimeToDateTime(uint64_t unixTimeStamp);
    // "HH:mm" of total hours and minutes; "" for a negative span.
    static std::string TimeSpanToString(const TimeSpan& ts);
    // "HH:mm:ss" of total hours, minutes, seconds.
    static std::string TimeSpanToString1(const TimeSpan& ts);

    // The items in order, each kept at its first occurrence only.
    template <class T>
    static std::vector<T> ClearRepetition(const std::vector<T>& listData) {
        std::vector<T> kept;
        for (const T& item : listData)
            if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
        return kept;
    }
};
