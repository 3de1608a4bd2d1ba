#include "net/account/SDK.h"

#include "net/account/FacebookUserLogin.h"

namespace Mirelkit {

void SDK::InitImmediately() {
    if (!loginService) loginService = std::make_shared<FacebookUserLogin>(loginDispatcher);
}

}  // namespace Mirelkit
