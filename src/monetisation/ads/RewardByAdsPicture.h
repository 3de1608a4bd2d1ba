#pragma once

#include <cstdint>
#include <memory>

#include "assets/deco/ResObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

// Puts the catalogue picture of an item into `image` once it has loaded; nothing for an item the
// catalogue lacks, an asset that is no sprite or an image gone by then. The window keeps the handle for
// as long as it shows the picture.
std::shared_ptr<ResObject> LoadRewardByAdsPicture(const engine::Ref<engine::Image>& image, int32_t itemId);
