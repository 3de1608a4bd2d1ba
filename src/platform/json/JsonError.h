#pragma once

#include <stdexcept>
#include <string>

namespace engine::json {

// A parse failure, or a value that does not fit the member it is read into. Path() names where
// ("guide.steps[2]"), empty at the top level; what() is "path: reason".
class JsonError : public std::runtime_error {
public:
    explicit JsonError(std::string reason, std::string path = {});

    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }

    // The same error seen from one level up: a member name or an "[index]".
    JsonError Within(const std::string& segment) const;

private:
    std::string _reason;
    std::string _path;
};

}  // namespace engine::json
