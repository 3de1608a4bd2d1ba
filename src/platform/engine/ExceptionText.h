#pragma once

#include <exception>
#include <string>

namespace engine {

// The text of an exception for a log line: what() of a std::exception, "unknown exception" for anything
// else. Without an argument, the exception being handled (call it inside a catch block).
std::string ExceptionText(std::exception_ptr error = std::current_exception());

}  // namespace engine
