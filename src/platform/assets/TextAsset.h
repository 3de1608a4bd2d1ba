#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/crypto/Bytes.h"
#include "platform/engine/Object.h"

namespace engine {

// A text or raw-bytes asset. Bytes() always holds the content; Text() is null for a bytes asset.
class TextAsset : public Object {
public:
    TextAsset(std::string name, crypto::Bytes bytes, bool isText)
        : Object(std::move(name)), bytes_(std::move(bytes)) {
        if (isText) text_ = crypto::ToText(bytes_);
    }

    const std::optional<std::string>& Text() const { return text_; }
    const crypto::Bytes& Bytes() const { return bytes_; }

private:
    crypto::Bytes bytes_;
    std::optional<std::string> text_;
};

}  // namespace engine
