#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/Culture.h"
#include "framework/text/DateTime.h"
#include "framework/text/FormatArg.h"
#include "framework/text/FormatError.h"

// Composite formatting ("{0}", "{1:D2}", "{{" and "}}" for braces) and the value formats the game uses:
// standard numeric N, F, C, D, G with an optional precision, custom numeric patterns of '0', '#', '.',
// ',' and literals, standard date-time "G" (the culture's general form, also the default) and "u",
// and custom date-time patterns (y, M, d, H, h, m, s, f, t, ':' and '/' separators, quoted literals).
// Numbers round halves away from zero; doubles carry 15 significant digits and floats 7.
class DotNetFormat {
public:
    // Never throws: a bad composite format gives the composite text unchanged and an error in the engine log.
    template <class... A>
    static std::string Format(const Culture& culture, std::string_view composite, A&&... args) {
        const FormatArg list[] = {FormatArg(std::forward<A>(args))..., FormatArg(nullptr)};
        return FormatList(culture, composite, std::span<const FormatArg>(list, sizeof...(A)));
    }
    // The same, throwing FormatError for a bad composite format or a bad value format.
    template <class... A>
    static std::string FormatOrThrow(const Culture& culture, std::string_view composite, A&&... args) {
        const FormatArg list[] = {FormatArg(std::forward<A>(args))..., FormatArg(nullptr)};
        return FormatListOrThrow(culture, composite, std::span<const FormatArg>(list, sizeof...(A)));
    }
    // Arguments known only at run time (localised texts).
    static std::string FormatList(const Culture& culture, std::string_view composite,
                                  std::span<const FormatArg> args);
    static std::string FormatListOrThrow(const Culture& culture, std::string_view composite,
                                         std::span<const FormatArg> args);

    // One value with a value format ("" for the default text); throws FormatError for a format it cannot
    // apply.
    static std::string FormatNumber(const Culture& culture, const FormatArg& value,
                                    std::string_view format = {});
    static std::string FormatDateTime(const Culture& culture, const DateTime& value,
                                      std::string_view format = {});
};
