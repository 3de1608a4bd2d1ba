/*
 * Chooses between the filled implementation and a recorder that is created on first use.
 */
#include "game/player/ShopMonetisation.h"

#include "game/player/ShopMonetisationRecorder.h"

ShopMonetisationRecorder& ShopMonetisation::Recorder() {
    static ShopMonetisationRecorder s_recorder;
    return s_recorder;
}

ShopMonetisation& ShopMonetisation::Get() {
    return s_filled ? *s_filled : Recorder();
}
