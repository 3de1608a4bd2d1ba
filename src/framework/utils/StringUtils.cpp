#include "framework/utils/StringUtils.h"

#include <stdexcept>

#include "framework/DebugUtil.h"
#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"

namespace {

using Pieces = std::vector<std::string_view>;

std::string_view PieceAt(const Pieces& pieces, size_t index) {
    if (index >= pieces.size()) throw std::out_of_range("Index was outside the bounds of the array.");
    return pieces[index];
}

float FloatOrThrow(std::string_view text) {
    const auto value = NumberParser::ParseFloat(text);
    if (!value)
        throw std::invalid_argument("Input string was not in a correct format: \"" + std::string(text) +
                                    "\"");
    return *value;
}

// The engine's Euler convention: rotation about z, then x, then y.
glm::quat EulerDegrees(const glm::vec3& angles) {
    const glm::vec3 r = glm::radians(angles);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

int32_t StringUtils::StringToInt(std::string_view x) {
    return NumberParser::ParseInt32(x).value_or(0);
}

uint32_t StringUtils::StringToUInt(std::string_view x) {
    return NumberParser::ParseUInt32(x).value_or(0);
}

std::vector<int32_t> StringUtils::StringToIntList(std::string_view str) {
    std::vector<int32_t> list;
    for (const std::string_view piece : StringSplit::Split(str, ',')) list.push_back(StringToInt(piece));
    return list;
}

AwardItem StringUtils::StringToAward(std::string_view cfg) {
    AwardItem item;
    const Pieces pieces = StringSplit::Split(cfg, ',');
    if (pieces[0] == "cur") {
        item.type = CUR;
    } else if (pieces[0] == "item") {
        item.type = ITEM;
    } else {
        return item;
    }
    try {
        item.id = StringToInt(PieceAt(pieces, 1));
        item.count = StringToUInt(PieceAt(pieces, 2));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
    return item;
}

std::vector<AwardItem> StringUtils::StringToAwards(std::string_view award) {
    std::vector<AwardItem> awards;
    for (const std::string_view piece : StringSplit::Split(award, ';'))
        awards.push_back(StringToAward(piece));
    return awards;
}

AwardItem StringUtils::StringToRes(std::string_view cfg) {
    AwardItem item;
    const Pieces pieces = StringSplit::Split(cfg, ',');
    try {
        item.type = CUR;
        item.id = StringToInt(PieceAt(pieces, 0));
        item.count = StringToUInt(PieceAt(pieces, 1));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
    return item;
}

AwardItem StringUtils::RewardsToAward(const Mail::Reward& reward) {
    AwardItem item;
    if (reward.reward_type() == "cur") {
        item.type = CUR;
    } else if (reward.reward_type() == "item") {
        item.type = ITEM;
    } else {
        return item;
    }
    item.id = static_cast<int32_t>(reward.reward_id());
    item.count = reward.reward_value();
    return item;
}

glm::vec3 StringUtils::StringToVector3(std::string_view str) {
    try {
        const Pieces pieces = StringSplit::Split(str, ',');
        return {FloatOrThrow(PieceAt(pieces, 0)), FloatOrThrow(PieceAt(pieces, 1)),
                FloatOrThrow(PieceAt(pieces, 2))};
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
        return glm::vec3(0);
    }
}

bool StringUtils::ParsePosAndRot(std::string_view str, glm::vec3& position, glm::quat& rotation) {
    const Pieces pieces = StringSplit::Split(str, ';');
    if (pieces.size() != 2) {
        position = glm::vec3(1);
        rotation = glm::quat(1, 0, 0, 0);
        return false;
    }
    position = StringToVector3(pieces[0]);
    rotation = EulerDegrees(StringToVector3(pieces[1]));
    return true;
}
