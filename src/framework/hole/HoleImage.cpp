/*
 * Takes the image's stencil depth from Hole masks, starting at its own transform.
 */
#include "framework/hole/HoleImage.h"

#include "framework/hole/Hole.h"
#include "platform/ui/MaskUtilities.h"

int HoleImage::CountEnclosingMasks() const {
    return engine::MaskUtilities::StencilDepth<Hole>(*GetTransform());
}
