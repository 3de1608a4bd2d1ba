#pragma once

#include <stdexcept>

// A composite or value format the formatter cannot apply (stray brace, missing argument, unknown specifier).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
