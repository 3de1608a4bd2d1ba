/*
 * A pair of shared textures; copying the struct shares them rather than duplicating images.
 */
#pragma once

#include <memory>

#include "platform/engine/Texture.h"

namespace engine {

struct LightmapData {
    std::shared_ptr<Texture> color;
    std::shared_ptr<Texture> dir;
};

}  // namespace engine
