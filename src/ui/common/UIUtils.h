#pragma once

#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"

// Pictures by name on images.
class UIUtils {
public:
    // The image shows a copy of the picture `name` (Global::LoadRes); nothing changes when either is missing.
    static void SetImage(const engine::Ref<engine::Image>& image, const std::string& name);
    static void SetImage(const engine::Ref<engine::SceneObject>& go, const std::string& name);
};
