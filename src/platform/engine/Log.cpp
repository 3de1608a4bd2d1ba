/*
 * Sends every message through Write, which prints it to stderr unless silenced and appends it to
 * each registered Capture. One process-wide mutex guards the silent flag, the list of captures and
 * their lines, so a capture can be read while other threads log. The mutex is not recursive: code
 * that holds it must not log or call a Capture method.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Built on first use, like the two statics below, so logging also works during the static
// initialisation of other source files.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

bool& Silent() {
    static bool silent = false;
    return silent;
}

std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace

Log::Capture::Capture() {
    std::lock_guard lock(LogMutex());
    // The list holds this object's raw address, so a Capture cannot be copied and has to remove
    // itself in its destructor.
    Captures().push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard lock(LogMutex());
    std::erase(Captures(), this);
}

std::vector<Log::Line> Log::Capture::Lines() const {
    std::lock_guard lock(LogMutex());
    // The copy is made under the lock, so the caller can iterate it while other threads keep
    // logging.
    return lines_;
}

bool Log::Capture::Contains(std::string_view text) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(text) != std::string::npos; });
}

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

int Log::Capture::Count(LogLevel level) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) { return line.level == level; }));
}

void Log::Capture::Clear() {
    std::lock_guard lock(LogMutex());
    lines_.clear();
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(LogMutex());
    // A string_view need not end in a null character, so the length is passed explicitly, as the
    // int that %.*s expects.
    if (!Silent()) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    // Runs even when silenced, and each capture stores its own copy because the caller's text may
    // not outlive the call.
    for (Capture* capture : Captures()) capture->lines_.push_back(Line{level, std::string(text)});
}

void Log::SetSilent(bool silent) {
    std::lock_guard lock(LogMutex());
    Silent() = silent;
}

}  // namespace engine
