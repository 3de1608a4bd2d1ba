/*
 * Copies the reference's world position to its own transform each frame.
 */
#include "framework/scene/PositionFollower.h"

void PositionFollower::OnFrame(float) {
    if (reference) GetTransform()->SetPosition(reference->Position());
}
