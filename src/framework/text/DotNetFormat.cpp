/*
 * Expands composite texts by copying literals and replacing each item with a formatted argument.
 * FormatListOrThrow scans the text and calls AppendItem at an opening brace; that reads the index
 * and format, has FormatNumber write the value and returns where the scan goes on. FormatNumber
 * chooses the date-time or number formatter by the argument's stored type. FormatList wraps the
 * same path and turns a FormatError into a log entry.
 */
#include "framework/text/DotNetFormat.h"

#include <charconv>

#include "framework/text/DateTimeFormat.h"
#include "framework/text/NumberFormat.h"
#include "platform/engine/Log.h"

namespace {

[[noreturn]] void BadComposite(std::string_view composite, std::string_view why) {
    throw FormatError("Input string was not in a correct format (" + std::string(why) + "): \"" +
                      std::string(composite) + "\"");
}

// One format item "{index[:format]}" starting at `open`; returns the position after its closing brace.
size_t AppendItem(const Culture& culture, std::string_view composite, size_t open,
                  std::span<const FormatArg> args, std::string& out) {
    size_t at = open + 1;
    size_t index = 0;
    // from_chars skips no blanks and takes no sign for an unsigned index, so "{}", "{ 0}" and
    // "{-1}" fail here, as does an index too large for size_t.
    const auto [end, error] =
        std::from_chars(composite.data() + at, composite.data() + composite.size(), index);
    if (error != std::errc()) BadComposite(composite, "no argument index");
    at = static_cast<size_t>(end - composite.data());
    while (at < composite.size() && composite[at] == ' ') ++at;
    std::string_view format;
    if (at < composite.size() && composite[at] == ':') {
        // The format ends at the first brace, so it cannot contain one. In "{1:D2}" the colon is
        // at 2 and the close at 5, which gives "D2".
        const size_t close = composite.find_first_of("{}", at + 1);
        if (close == std::string_view::npos || composite[close] == '{')
            BadComposite(composite, "unclosed item");
        format = composite.substr(at + 1, close - at - 1);
        at = close;
    }
    // An alignment such as "{0,5}" also fails here, because a comma is neither ':' nor '}'.
    if (at >= composite.size() || composite[at] != '}') BadComposite(composite, "unclosed item");
    if (index >= args.size())
        BadComposite(composite, "index " + std::to_string(index) + " with " + std::to_string(args.size()) +
                                    " arguments");
    out += DotNetFormat::FormatNumber(culture, args[index], format);
    return at + 1;
}

}  // namespace

std::string DotNetFormat::FormatListOrThrow(const Culture& culture, std::string_view composite,
                                            std::span<const FormatArg> args) {
    std::string out;
    out.reserve(composite.size() + 16 * args.size());
    for (size_t i = 0; i < composite.size();) {
        const char c = composite[i];
        // Pairs are taken from the left: "{{{0}}}" with 5 writes "{", then the item, then "}",
        // giving "{5}". Equal letters also count as doubled, but only braces advance by two.
        const bool doubled = i + 1 < composite.size() && composite[i + 1] == c;
        if (c == '{' && !doubled) {
            i = AppendItem(culture, composite, i, args, out);
        } else if (c == '}' && !doubled) {
            BadComposite(composite, "stray '}'");
        } else {
            out += c;
            i += (c == '{' || c == '}') ? 2 : 1;
        }
    }
    return out;
}

std::string DotNetFormat::FormatList(const Culture& culture, std::string_view composite,
                                     std::span<const FormatArg> args) {
    try {
        return FormatListOrThrow(culture, composite, args);
    } catch (const FormatError& error) {
        engine::Log::Error(error.what());
        // The partial output is lost with the exception, so the caller gets either the full result
        // or the untouched composite.
        return std::string(composite);
    }
}

std::string DotNetFormat::FormatNumber(const Culture& culture, const FormatArg& value,
                                       std::string_view format) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Bools and texts ignore the format. The branches must be constexpr because
            // NumberFormat has no overload for texts or dates.
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, DateTime>) {
                return DateTimeFormat::Format(culture, v, format);
            } else {
                return NumberFormat::Format(culture, v, format);
            }
        },
        value.Get());
}

std::string DotNetFormat::FormatDateTime(const Culture& culture, const DateTime& value,
                                         std::string_view format) {
    return DateTimeFormat::Format(culture, value, format);
}
