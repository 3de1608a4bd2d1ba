/*
 * Creates the shared readiness flag's holder on first use, with a second look under the lock.
 */
#include "plugins/services/ServicesState.h"

namespace Mirelkit {

ServicesState& ServicesState::Instance() {
    if (ServicesState* existing = instance.load()) return *existing;
    std::lock_guard lock(syslock);
    if (instance.load() == nullptr) instance.store(new ServicesState());
    return *instance.load();
}

}  // namespace Mirelkit
