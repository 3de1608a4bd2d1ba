// The head of a reply as the transfer library hands it over, line by line: status lines start a reply
// afresh, header lines are split into name and value and kept, everything else is skipped.
#include <string_view>

#include "platform/http/HttpHeaderLine.h"
#include "platform/http/HttpHeaders.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view head = fuzz::AsText(data, size);
    engine::HttpHeaders headers;
    while (!head.empty()) {
        const size_t end = std::min(head.find('\n'), head.size() - 1);
        const std::string_view line = head.substr(0, end + 1);
        head.remove_prefix(end + 1);
        if (engine::HttpHeaderLine::StatusOf(line)) {
            headers = engine::HttpHeaders();
        } else if (const auto header = engine::HttpHeaderLine::HeaderOf(line)) {
            const auto [name, value] = *header;
            fuzz::Require(name.find(':') == std::string_view::npos);
            headers.Add(name, value);
            fuzz::Require(headers.Has(name));
        }
    }
    return 0;
}
