/*
 * Keeps the share sheet in use in a process-wide slot; null brings back a new LocalShareSheet.
 * Current's reference doesn't keep a replaced sheet alive.
 */
#include "platform/services/ShareSheet.h"

#include <utility>

#include "platform/services/LocalShareSheet.h"
#include "platform/services/ServiceSlot.h"

namespace engine {

using ShareSheetSlot = ServiceSlot<ShareSheet, LocalShareSheet>;

ShareSheet& ShareSheet::Current() {
    return *ShareSheetSlot::Get();
}

void ShareSheet::SetCurrent(std::shared_ptr<ShareSheet> sheet) {
    ShareSheetSlot::Set(std::move(sheet));
}

}  // namespace engine
