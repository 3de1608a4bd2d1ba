#pragma once

#include <string>

namespace Mirelkit {

// A plug-in's error record; err 0 is success, channelErrno -1 marks a failure of the outside library.
struct SDKError {
    int err = 0;
    int channelErrno = 0;
    std::string errmsg;

    // "[SDKPluginError err(…), channelErrno(…), errmsg(…)]".
    std::string ToString() const {
        return "[SDKPluginError err(" + std::to_string(err) + "), channelErrno(" +
               std::to_string(channelErrno) + "), errmsg(" + errmsg + ")]";
    }
};

}  // namespace Mirelkit
