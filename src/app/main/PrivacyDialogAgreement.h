#pragma once

#include "platform/engine/Engine.h"

// The headless client's answer to the privacy dialog: a native bridge on which "popupPrivacy" agrees one
// frame after it is shown, by a message to the receiver the call names.
class PrivacyDialogAgreement {
public:
    // Makes that bridge the current one; `engine` must outlive it.
    static void Install(engine::Engine& engine);
};
