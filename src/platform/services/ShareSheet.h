#pragma once

#include <memory>
#include <string>

namespace engine {

// The platform's share sheet: offers one file with a title, a subject and a text to the apps that take
// it. Main thread only.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    virtual void Share(const std::string& filePath, const std::string& title, const std::string& subject,
                       const std::string& text) = 0;

    // The sheet in use; a LocalShareSheet until set.
    static ShareSheet& Current();
    static void SetCurrent(std::shared_ptr<ShareSheet> sheet);
};

}  // namespace engine
