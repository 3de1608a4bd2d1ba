#pragma once

#include <memory>
#include <string>

#include "framework/GlobalSystem.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TypeName.h"

// Makes the named textures that downloaded pictures are loaded into. Main thread only.
class Texture2DFactory : public GlobalSystem<Texture2DFactory> {
public:
    // A 2 x 2 texture of the default format named `name`; loading image bytes gives it its real size,
    // so width and height are not used.
    std::shared_ptr<engine::Texture2D> CreateTexture(const std::string& name, int width, int height);
    // Releases the texture's pixels. Safe only while the caller is the texture's one holder, which holds
    // for the textures the picture loader makes per request; nothing for a missing texture.
    void DestroyTexture(const std::shared_ptr<engine::Texture2D>& texture);
};

ENGINE_TYPE_NAME(Texture2DFactory, "Texture2DFactory")
