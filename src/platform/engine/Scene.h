/*
 * Defines a scene as a bare name, plus the modes for loading one.
 */
#pragma once

#include <string>

namespace engine {

struct Scene {
    std::string name;
};

enum class LoadSceneMode { Single, Additive };

}  // namespace engine
