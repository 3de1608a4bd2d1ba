/*
 * Lists the request methods and gives each its HTTP name.
 */
#pragma once

#include <string_view>

namespace engine {

enum class HttpMethod { Get, Head, Post };

constexpr std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Head:
            return "HEAD";
        case HttpMethod::Post:
            return "POST";
    }
    // Reached only by a value outside the enumerators.
    return "GET";
}

}  // namespace engine
