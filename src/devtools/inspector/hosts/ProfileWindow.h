#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "devtools/inspector/Inspector.h"
#include "platform/engine/Component.h"

class ProfilerSystem;

namespace Framework {

// A second host of the inspection pass, drawn when _CodeMemInspecting is called from a GUI callback
// (nothing in the game calls it).
class ProfileWindow : public engine::Component {
public:
    struct TextStyle {
        int fontSize = 0;
    };

    std::optional<TextStyle> _style;
    DataInspector::Inspector v;
    glm::vec2 scroll{0, 0};
    std::string inputType = "Framework.Main";

    // The profiler is not read.
    void _CodeMemInspecting(ProfilerSystem* profilerSys);

protected:
    void OnStart() override { _style = TextStyle{50}; }
};

}  // namespace Framework
