#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: on unless silenced, every line goes to stderr as "[info] text", "[warning] text" or
// "[error] text". Callable from any thread.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    // Records every line written while it lives (lines still go to stderr). Several may be active.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Line> Lines() const;
        // True when some captured line contains `text`.
        bool Contains(std::string_view text) const;
        // True when some captured line of `level` contains `text`.
        bool Contains(LogLevel level, std::string_view text) const;
        int Count(LogLevel level) const;
        void Clear();

    private:
        friend class Log;
        std::vector<Line> lines_;
    };

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Stops (or resumes) the copy to stderr; captures still record. For runs bound by their decoder.
    static void SetSilent(bool silent);
};

}  // namespace engine
