#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// What the pig button and the piggy windows show alike: a picture group (the child named after the
// picture active, all others not), the progress ("{0}/{1}" of value and limit, the slider at value /
// limit, 0 for a limit of 0) and localised texts.
class PiggyBankView {
public:
    static constexpr const char* kProgressFormat = "{0}/{1}";

    static void ShowPicture(const engine::Ref<engine::SceneObject>& group, const std::string& name);
    static void ShowProgress(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& text,
                             uint32_t value, int limit);
    // The text of a key ("&key.…"), or the text itself.
    static std::string Localized(const std::string& key);
    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
};
