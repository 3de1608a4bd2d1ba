/*
 * Reads the command line as name and value pairs into server options, stopping at the first bad
 * argument and describing it in the result's error text.
 */
#include "ServerOptions.h"

#include <cstdint>

#include "platform/text/DecimalNumber.h"

namespace localserver {

ServerOptions::Result ServerOptions::Parse(const std::vector<std::string>& arguments) {
    Result result;
    // Names sit at even indexes with their values after them, so "--port 90 --db" fails at index
    // 2, where no index 3 exists. A repeated name keeps its last value.
    for (std::size_t i = 0; i < arguments.size() && result.error.empty(); i += 2) {
        const std::string& name = arguments[i];
        if (name != "--port" && name != "--db") {
            result.error = "unknown argument: " + name;
        } else if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            result.error = name + " needs a value";
        } else if (name == "--db") {
            result.options.database = arguments[i + 1];
        } else if (const auto port = engine::ParseDecimal<uint16_t>(arguments[i + 1])) {
            result.options.port = *port;
        } else {
            result.error = "--port needs a port number from 0 to 65535, not " + arguments[i + 1];
        }
    }
    return result;
}

}  // namespace localserver
