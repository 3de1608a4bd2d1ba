#pragma once

namespace engine {

// The kinds of messages the engine's log receivers are handed.
enum class LogType { Error, Assert, Warning, Log, Exception };

// The enumeration name ("Exception").
constexpr const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "";
}

}  // namespace engine
