#pragma once

#include "platform/services/DeepLinks.h"

namespace engine {

// The deep-link library of this machine: a test opens a link, which is announced at once. Main thread.
class LocalDeepLinks : public DeepLinks {
public:
    void Open(const DeepLinkActivation& activation) { linkActivated.Raise(activation); }
};

}  // namespace engine
