#include "AccountService.h"

namespace localserver {

AccountService::AccountService(LocalServerState& state) : _state(state) {}

void AccountService::AddHandlers(HandlerTable&) {}

}  // namespace localserver
