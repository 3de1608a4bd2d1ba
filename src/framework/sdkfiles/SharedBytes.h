#pragma once

#include <memory>

#include "platform/crypto/Bytes.h"

namespace MirelSDK {

// A shared, read-only byte array: caches hand out the array they hold, not a copy. Null means absent.
using SharedBytes = std::shared_ptr<const engine::crypto::Bytes>;

}  // namespace MirelSDK
