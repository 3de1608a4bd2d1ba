#include "app/LaunchOptions.h"

#include "platform/text/DecimalNumber.h"

namespace {

std::optional<int> ParseFrameCount(const std::string& text) {
    const std::optional<int> value = engine::ParseDecimal<int>(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

bool IsTextOption(const std::string& name) {
    return name == "--data" || name == "--content" || name == "--server";
}

}  // namespace

LaunchOptions::Result LaunchOptions::Parse(const std::vector<std::string>& arguments) {
    Result result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name != "--frames" && !IsTextOption(name)) {
            result.error = "unknown argument: " + name;
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = name + " needs a value";
            return result;
        }
        const std::string& value = arguments[++i];
        if (IsTextOption(name)) {
            if (value.empty()) {
                result.error = name + (name == "--server" ? " needs an address" : " needs a folder");
                return result;
            }
            if (name == "--data") {
                result.options.dataFolder = value;
            } else if (name == "--content") {
                result.options.contentFolder = value;
            } else {
                result.options.serverUrl = value;
            }
            continue;
        }
        result.options.frames = ParseFrameCount(value);
        if (!result.options.frames) {
            result.error = "--frames needs a whole number of frames, not " + value;
            return result;
        }
    }
    return result;
}
