/*
 * Builds the path of a JSON error from the inside out, each enclosing level making a new error
 * with its own segment in front.
 */
#include "platform/json/JsonError.h"

namespace engine::json {
namespace {

std::string Describe(const std::string& reason, const std::string& path) {
    return path.empty() ? reason : path + ": " + reason;
}

}  // namespace

JsonError::JsonError(std::string reason, std::string path)
    : std::runtime_error(Describe(reason, path)), _reason(std::move(reason)), _path(std::move(path)) {}

JsonError JsonError::Within(const std::string& segment) const {
    if (_path.empty()) return JsonError(_reason, segment);
    // "[2]" within "steps" gives "steps[2]", and that within "guide" gives "guide.steps[2]".
    const char* separator = _path.front() == '[' ? "" : ".";
    return JsonError(_reason, segment + separator + _path);
}

}  // namespace engine::json
