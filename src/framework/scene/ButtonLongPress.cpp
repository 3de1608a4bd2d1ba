/*
 * Turns the held state set by the pointer handlers into per-frame events.
 */
#include "framework/scene/ButtonLongPress.h"

void ButtonLongPress::OnFrame(float) {
    if (_isPressing) onPress.Raise();
}
