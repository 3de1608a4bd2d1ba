/*
 * Sets up the process-wide state a test runs in, and puts it back afterwards. The data folder and
 * clock are set before the engine is created.
 */
#include "support/EngineFixture.h"

#include <cstdlib>
#include <stdexcept>

namespace {

std::filesystem::path MakeTemporaryFolder() {
    // mkdtemp replaces the X characters in place, so the string must be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "hd-engine-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

std::chrono::system_clock::time_point EngineFixture::FixedNow() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1709294400));
}

EngineFixture::EngineFixture()
    : dataFolder_(MakeTemporaryFolder()), previousDataPath_(engine::Application::PersistentDataPath()) {
    engine::Application::SetPersistentDataPath(dataFolder_.string());
    engine::Clock::SetFixed(FixedNow());
    engine::Clock::SetTimeZone(kTimeZone);
    engine_ = std::make_unique<engine::Engine>();
}

EngineFixture::~EngineFixture() {
    // Goes first, so that component teardown still sees the fixed clock and the test's folder.
    engine_.reset();
    engine::Clock::UseSystem();
    engine::Application::SetPersistentDataPath(previousDataPath_);
    // With an error code, remove_all reports a failure without throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}
