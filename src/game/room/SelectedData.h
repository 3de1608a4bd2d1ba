#pragma once

#include <cstdint>
#include <string>

#include "game/room/MainType.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// One selected filter value of the item picker's filter bar: the attribute, the tab it was chosen on, the
// chosen table row's id and the value's sprite name.
class SelectedData {
public:
    ::MainType MainType = ::MainType::Brand;
    engine::Ref<engine::SceneObject> EarObj;
    int32_t ChildTypeId = 0;
    std::string ChildRes;
};
