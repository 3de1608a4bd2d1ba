#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "devtools/inspector/Inspector.h"

namespace Framework {

// The rows a host draws on every GUI event, inside a screen-wide vertical group and a scroll view: the
// inspector's own options, the "Input Type" field, the class typed there (its statics), the room manager,
// and the engine's quality and lightmap settings. An error ends the pass with every group closed and is
// swallowed: the next event draws again from the options.
class InspectionPass {
public:
    static void Run(DataInspector::Inspector& inspector, glm::vec2& scroll, std::string& inputType);

    // A class by its full name: the game's own classes first, then every class.
    static const reflect::TypeInfo* FindClass(const std::string& name);
};

}  // namespace Framework
