#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "framework/utils/AwardItem.h"
#include "social/mail.pb.h"

// Parsers of configuration and server texts (culture-invariant). Award strings: "cur" or "item", id, count
// separated by ","; award lists separated by ";". The record parsers log a failure to the debug log and
// return what they filled so far.
class StringUtils {
public:
    static int32_t StringToInt(std::string_view x);
    static uint32_t StringToUInt(std::string_view x);
    static std::vector<int32_t> StringToIntList(std::string_view str);
    static AwardItem StringToAward(std::string_view cfg);
    static std::vector<AwardItem> StringToAwards(std::string_view award);
    // "id,count", always a currency.
    static AwardItem StringToRes(std::string_view cfg);
    static AwardItem RewardsToAward(const Mail::Reward& reward);
    // "x,y,z"; the zero vector (and a debug log) on any failure.
    static glm::vec3 StringToVector3(std::string_view str);
    // "x,y,z;ex,ey,ez" with Euler angles in degrees; not two pieces: (1, 1, 1), identity, false.
    static bool ParsePosAndRot(std::string_view str, glm::vec3& position, glm::quat& rotation);
};
