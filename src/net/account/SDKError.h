#pragma once

#include <string>

namespace Mirelkit {

// A plug-in's error record; err 0 is success.
struct SDKError {
    int err = 0;
    int channelErrno = 0;
    std::string errmsg;
};

}  // namespace Mirelkit
