/*
 * Reads the command line as pairs of option name and value and fills a LaunchOptions. Parse looks
 * each name up, takes the next argument as its value and passes both to StoreText or StoreFrames,
 * which return an empty string or the reason for failing. The first reason ends the parsing and
 * becomes the result's error.
 */
#include "app/LaunchOptions.h"

#include <algorithm>
#include <iterator>

#include "platform/text/DecimalNumber.h"

namespace {

constexpr const char* kFramesOption = "--frames";

// An option whose value is a non-empty text, with what the value names and where it goes.
struct TextOption {
    const char* name;
    const char* valueKind;
    // A plain function pointer is enough because the lambdas in the table capture nothing; this
    // also lets the table be constexpr.
    void (*store)(LaunchOptions& options, const std::string& value);
};

// A new text option needs only a row here, plus its field and the usage text; Parse finds it by
// name.
constexpr TextOption kTextOptions[] = {
    {"--data", "a folder",
     [](LaunchOptions& options, const std::string& value) { options.dataFolder = value; }},
    {"--content", "a folder",
     [](LaunchOptions& options, const std::string& value) { options.contentFolder = value; }},
    {"--server", "an address",
     [](LaunchOptions& options, const std::string& value) { options.serverUrl = value; }},
    {"--resources", "an address",
     [](LaunchOptions& options, const std::string& value) { options.resourceUrl = value; }},
};

// Points into the static table, so the result stays valid. Null covers both an unknown name and
// "--frames", which Parse tells apart.
const TextOption* FindTextOption(const std::string& name) {
    const auto found = std::find_if(std::begin(kTextOptions), std::end(kTextOptions),
                                    [&name](const TextOption& option) { return name == option.name; });
    return found == std::end(kTextOptions) ? nullptr : found;
}

// Empty on success, otherwise the reason.
std::string StoreText(const TextOption& option, const std::string& value, LaunchOptions& options) {
    if (value.empty()) return std::string(option.name) + " needs " + option.valueKind;
    option.store(options, value);
    return {};
}

std::string StoreFrames(const std::string& value, LaunchOptions& options) {
    const std::optional<int> frames = engine::ParseDecimal<int>(value);
    // "0" is accepted, while "-1" and text that is not a number are refused with the value quoted
    // in the reason.
    if (!frames || *frames < 0)
        return std::string(kFramesOption) + " needs a whole number of frames, not " + value;
    options.frames = frames;
    return {};
}

}  // namespace

LaunchOptions::Result LaunchOptions::Parse(const std::vector<std::string>& arguments) {
    Result result;
    // Checking the error here keeps the first reason from being overwritten by a later argument.
    for (std::size_t i = 0; i < arguments.size() && result.error.empty(); ++i) {
        const std::string& name = arguments[i];
        const TextOption* textOption = FindTextOption(name);
        if (!textOption && name != kFramesOption) {
            result.error = "unknown argument: " + name;
        } else if (i + 1 >= arguments.size()) {
            result.error = name + " needs a value";
        } else {
            // The step of `i` consumes the value, whatever it looks like: "--data --frames" sets
            // the folder to "--frames". An option given twice keeps its last value.
            const std::string& value = arguments[++i];
            result.error = textOption ? StoreText(*textOption, value, result.options)
                                      : StoreFrames(value, result.options);
        }
    }
    // Checked after the loop so that the two options may come in either order.
    if (result.error.empty() && result.options.resourceUrl && !result.options.serverUrl)
        result.error = "--resources needs --server";
    return result;
}
