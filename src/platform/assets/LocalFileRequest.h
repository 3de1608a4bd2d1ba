#pragma once

#include <memory>
#include <string>

#include "platform/assets/AsyncOperation.h"
#include "platform/crypto/Bytes.h"

namespace engine {

// The engine's web request for local files: a "file://" address, or a plain path (the app package's
// folders). The file is read at a later frame; Error() then tells why it could not be.
class LocalFileRequest : public AsyncOperation {
public:
    static std::shared_ptr<LocalFileRequest> Get(std::string url);

    const std::string& Url() const { return url_; }
    bool Succeeded() const { return IsDone() && error_.empty(); }
    const std::string& Error() const { return error_; }
    const crypto::Bytes& Data() const { return data_; }
    std::string Text() const { return crypto::ToText(data_); }

    // The file path an address names: "file://" is cut off, a plain path stays as it is.
    static std::string PathOf(const std::string& url);

private:
    std::string url_;
    std::string error_;
    crypto::Bytes data_;
};

}  // namespace engine
