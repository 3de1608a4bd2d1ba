/*
 * Splits the command line in three: the first argument is the script, the tool's own option is
 * taken out with its value, and the rest goes to LaunchOptions::Parse, which therefore never meets
 * --clock as an option name. The first error found ends up in the result.
 */
#include "PlayerOptions.h"

#include "platform/text/DecimalNumber.h"

namespace {

constexpr const char* kClock = "--clock";

// Takes the tool's own options out of `arguments` into `options`; empty on success, otherwise the reason.
std::string TakeOwnOptions(std::vector<std::string>& arguments, PlayerOptions& options) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name != kClock) {
            rest.push_back(name);
            // The word after any other name moves along unexamined, so in "--data --clock" the
            // second word counts as the value of --data, not as the clock option.
            if (i + 1 < arguments.size()) rest.push_back(arguments[++i]);
            continue;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return name + " needs a value";
        const std::string& value = arguments[++i];
        if (const auto ms = engine::ParseDecimal<int64_t>(value); ms && *ms >= 0) {
            // Zero is accepted, and when the option is repeated the last value wins.
            options.clockMs = ms;
        } else {
            return std::string(kClock) + " needs milliseconds since 1970, not " + value;
        }
    }
    arguments = std::move(rest);
    return {};
}

}  // namespace

PlayerOptions::Result PlayerOptions::Parse(const std::vector<std::string>& arguments) {
    Result result;
    if (arguments.empty() || arguments.front().starts_with("--")) {
        result.error = "the script file comes first";
        return result;
    }
    result.options.script = arguments.front();
    std::vector<std::string> launch(arguments.begin() + 1, arguments.end());
    result.error = TakeOwnOptions(launch, result.options);
    if (!result.error.empty()) return result;
    const LaunchOptions::Result parsed = LaunchOptions::Parse(launch);
    result.options.launch = parsed.options;
    if (!parsed.error.empty()) {
        result.error = parsed.error;
    } else if (parsed.options.frames) {
        result.error = "--frames is not an option here";
    }
    return result;
}
