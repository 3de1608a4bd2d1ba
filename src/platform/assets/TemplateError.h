#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A template that cannot be read or instantiated; what() names the template, the node and the field.
class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
