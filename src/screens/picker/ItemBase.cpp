#include "screens/picker/ItemBase.h"

#include <optional>

#include "framework/text/NumberParser.h"
#include "framework/text/StringSplit.h"
#include "game/player/UserData.h"

bool ItemBase::IsOverLevel(const Goods& goods) {
    const uint32_t playerLevel = UserData::Instance ? UserData::Instance->Level() : 0;
    return goods.itemLevel() > playerLevel;
}

bool ItemBase::IsOverSize(const Goods& goods, const engine::Ref<engine::BoxCollider>& boxCollider) {
    if (goods.itemSize().empty() || !boxCollider) return false;
    const std::vector<std::string_view> parts = StringSplit::Split(goods.itemSize(), ',');
    if (parts.size() < 3) return false;
    glm::vec3 size;
    for (int axis = 0; axis < 3; ++axis) {
        const std::optional<float> side = NumberParser::ParseFloat(parts[axis]);
        if (!side) return false;
        size[axis] = *side;
    }
    const glm::vec3 box = boxCollider->Size();
    for (int axis = 0; axis < 3; ++axis) {
        if (size[axis] > box[axis]) return true;
    }
    return false;
}
