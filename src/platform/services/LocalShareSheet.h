#pragma once

#include <string>
#include <vector>

#include "platform/services/ShareSheet.h"

namespace engine {

// The share sheet of this machine: it records every share in order.
class LocalShareSheet : public ShareSheet {
public:
    struct Shared {
        std::string filePath;
        std::string title;
        std::string subject;
        std::string text;
    };

    void Share(const std::string& filePath, const std::string& title, const std::string& subject,
               const std::string& text) override {
        shares_.push_back({filePath, title, subject, text});
    }

    const std::vector<Shared>& Shares() const { return shares_; }

private:
    std::vector<Shared> shares_;
};

}  // namespace engine
