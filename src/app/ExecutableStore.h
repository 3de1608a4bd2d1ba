#pragma once

#include <memory>

#include "platform/services/LocalStoreService.h"

// The store the executable plays against: every product of the shop table offered at the row's price in
// US dollars ("US$" and the price), receipts signed under the build settings' receipt key. A purchase is
// granted at once, with no store screen. Main thread only.
class ExecutableStore {
public:
    static std::shared_ptr<engine::LocalStoreService> Make();
};
