#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace fuzz {

// What every target needs once per process: an engine on the main thread with a fixed clock, the shipped
// built-in resources, a data folder of its own (removed at exit) and the engine log silenced, so that a
// run is bound by the decoder it drives.
void PrepareOnce();

// Steps the engine `count` frames.
void Frames(int count);

// Stops the process the way libFuzzer reports a finding, when a property of the decoded value fails.
inline void Require(bool condition) {
    if (!condition) __builtin_trap();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input's first line (without its line end) and the rest: targets with several decoders are told which
// by name, so that seeds made from content files need no other framing.
inline std::pair<std::string_view, std::string_view> SplitFirstLine(std::string_view input) {
    const size_t end = std::min(input.find('\n'), input.size());
    return {input.substr(0, end), input.substr(std::min(end + 1, input.size()))};
}

}  // namespace fuzz
