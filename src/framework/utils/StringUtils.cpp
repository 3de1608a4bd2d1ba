/*
 * Turns separated configuration texts into numbers, awards and transforms. A text that is no
 * number becomes 0 in the integer parsers but an exception in FloatOrThrow, and PieceAt throws for
 * a missing piece. The record parsers catch these exceptions, log them and return a usable value,
 * so callers get no exception for a malformed record.
 */
#include "framework/utils/StringUtils.h"

#include <optional>
#include <stdexcept>

#include "framework/DebugUtil.h"
#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "platform/ui/EulerAngles.h"

namespace {

using Pieces = std::vector<std::string_view>;

// The pieces are views into the text that was split and must not outlive it.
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

// "cur" or "item"; nullopt for any other text.
std::optional<RewardType> RewardTypeOf(std::string_view text) {
    if (text == "cur") return CUR;
    if (text == "item") return ITEM;
    return std::nullopt;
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
    // A piece that is no number adds 0 instead of being dropped, so positions are kept: "1,x,3"
    // gives 1, 0, 3.
    for (const std::string_view piece : StringSplit::Split(str, ',')) list.push_back(StringToInt(piece));
    return list;
}

AwardItem StringUtils::StringToAward(std::string_view cfg) {
    AwardItem item;
    const Pieces pieces = StringSplit::Split(cfg, ',');
    // Relies on Split returning at least one piece for whatever text it gets.
    const std::optional<RewardType> type = RewardTypeOf(pieces[0]);
    // An unknown type returns the award with all fields 0 and logs nothing.
    if (!type) return item;
    item.type = *type;
    try {
        // The fields are filled in order: "item,5" gives ITEM with id 5, then logs the missing
        // count and leaves it 0.
        item.id = StringToInt(PieceAt(pieces, 1));
        item.count = StringToUInt(PieceAt(pieces, 2));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
    return item;
}

std::vector<AwardItem> StringUtils::StringToAwards(std::string_view award) {
    std::vector<AwardItem> awards;
    // A piece of unknown type still adds an award with all fields 0, so the list has one award per
    // piece.
    for (const std::string_view piece : StringSplit::Split(award, ';'))
        awards.push_back(StringToAward(piece));
    return awards;
}

AwardItem StringUtils::StringToRes(std::string_view cfg) {
    AwardItem item;
    const Pieces pieces = StringSplit::Split(cfg, ',');
    try {
        item.type = CUR;
        // There is no type piece here, so the id comes first: "7,100" is 100 of currency 7.
        item.id = StringToInt(PieceAt(pieces, 0));
        item.count = StringToUInt(PieceAt(pieces, 1));
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(error.what());
    }
    return item;
}

AwardItem StringUtils::RewardsToAward(const Mail::Reward& reward) {
    AwardItem item;
    // Mail rewards carry their type as text, unlike the Reward that AwardItem::Parse reads, so it
    // goes through the same lookup as the configuration strings.
    const std::optional<RewardType> type = RewardTypeOf(reward.reward_type());
    if (!type) return item;
    item.type = *type;
    item.id = static_cast<int32_t>(reward.reward_id());
    item.count = reward.reward_value();
    return item;
}

glm::vec3 StringUtils::StringToVector3(std::string_view str) {
    try {
        const Pieces pieces = StringSplit::Split(str, ',');
        // A braced list is evaluated left to right, so the first bad piece is the one logged.
        // Pieces after the third are ignored.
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
    // From here the result is true: a half that does not parse becomes the zero vector and is only
    // logged.
    position = StringToVector3(pieces[0]);
    rotation = engine::EulerAngles::ToQuaternion(StringToVector3(pieces[1]));
    return true;
}
