#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "devtools/inspector/Inspector.h"
#include "platform/engine/Component.h"

namespace Framework {

// Draws the inspection pass with its own inspector, scroll position and typed class name.
class MBCodeMemInspector : public engine::Component {
public:
    DataInspector::Inspector v;
    glm::vec2 scroll{0, 0};
    std::string inputType = "Framework.Main";

protected:
    void OnGui() override;
};

}  // namespace Framework
