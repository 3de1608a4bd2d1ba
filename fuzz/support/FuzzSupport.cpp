/*
 * Keeps one engine alive for the whole process in a function-local static: the first PrepareOnce
 * or Frames call builds it, and later calls reuse it. The log, paths and clock are set before the
 * engine is constructed, so it starts with them in place.
 */
#include "support/FuzzSupport.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace fuzz {
namespace {

class FuzzProcess {
public:
    FuzzProcess() : folder_(MakeFolder()) {
        engine::Log::SetSilent(true);
        engine::Application::SetPersistentDataPath(folder_.string());
        engine::Application::SetBuiltinResourcesPath((std::filesystem::path(HD_SOURCE_DIR) / "content/builtin").string());
        engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1709294400)));
        engine_ = std::make_unique<engine::Engine>();
    }
    ~FuzzProcess() {
        // The engine goes before its data folder is deleted. The error_code overload keeps a
        // failed removal from throwing out of the destructor.
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    engine::Engine& Engine() { return *engine_; }

private:
    static std::filesystem::path MakeFolder() {
        // mkdtemp replaces the X characters in place, so this must be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "hd-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        return pattern;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

FuzzProcess& Process() {
    static FuzzProcess process;
    return process;
}

}  // namespace

void PrepareOnce() {
    Process();
}

void Frames(int count) {
    Process().Engine().RunFrames(count);
}

}  // namespace fuzz
