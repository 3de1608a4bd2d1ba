#include "BiCollector.h"

namespace localserver {

BiCollector::BiCollector(LocalServerState& state) : _state(state) {}

void BiCollector::AddHandlers(HandlerTable&) {}

}  // namespace localserver
