/*
 * Hands callers the filled implementation, or one shared recorder while none is set.
 */
#include "screens/decorate/DecoratingMonetisation.h"

DecoratingMonetisation& DecoratingMonetisation::Get() {
    return s_filled ? *s_filled : Recorder();
}

DecoratingMonetisation::Recording& DecoratingMonetisation::Recorder() {
    static Recording recording;
    return recording;
}
