#include "ProfileService.h"

namespace localserver {

ProfileService::ProfileService(LocalServerState& state) : _state(state) {}

void ProfileService::AddHandlers(HandlerTable&) {}

}  // namespace localserver
