/*
 * Keeps one process-wide record of application settings, exit handler and opened addresses behind
 * the static Application methods. Getters copy a field out under the record's mutex and setters
 * replace it under the same mutex, so callers never hold a reference into shared state. Focus is
 * an atomic outside that lock, and quitting is passed on to the current engine.
 */
#include "platform/engine/Application.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// An empty XDG_DATA_HOME counts as unset. Without HOME too, the path is relative to the working
// directory. The folder is not created here.
std::string DefaultPersistentDataPath() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0') {
        return std::string(dataHome) + "/homedeco";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/homedeco";
}

struct Facts {
    std::mutex mutex;
    std::string persistentDataPath = DefaultPersistentDataPath();
    std::string streamingAssetsPath = "content/streaming";
    std::string builtinResourcesPath = "content/resources";
    std::string version = "1.0.0";
    std::string identifier = "com.mirelworks.homedeco";
    std::string productName = "HomeDeco";
    RuntimePlatform platform = RuntimePlatform::Android;
    std::atomic<bool> focused{true};
    Application::ExitHandler exitHandler;
    std::vector<std::string> openedURLs;
};

// Built on first use, which is also when the environment is read; later changes to those variables
// do not move the path.
Facts& TheFacts() {
    static Facts facts;
    return facts;
}

// V is deduced from the member pointer. The returned copy is made before the lock is released.
template <class V>
V Read(V Facts::*field) {
    Facts& facts = TheFacts();
    std::lock_guard lock(facts.mutex);
    return facts.*field;
}

template <class V>
void Write(V Facts::*field, V value) {
    Facts& facts = TheFacts();
    std::lock_guard lock(facts.mutex);
    facts.*field = std::move(value);
}

}  // namespace

std::string Application::PersistentDataPath() {
    return Read(&Facts::persistentDataPath);
}
void Application::SetPersistentDataPath(std::string path) {
    Write(&Facts::persistentDataPath, std::move(path));
}
std::string Application::StreamingAssetsPath() {
    return Read(&Facts::streamingAssetsPath);
}
void Application::SetStreamingAssetsPath(std::string path) {
    Write(&Facts::streamingAssetsPath, std::move(path));
}
std::string Application::BuiltinResourcesPath() {
    return Read(&Facts::builtinResourcesPath);
}
void Application::SetBuiltinResourcesPath(std::string path) {
    Write(&Facts::builtinResourcesPath, std::move(path));
}
std::string Application::Version() {
    return Read(&Facts::version);
}
void Application::SetVersion(std::string version) {
    Write(&Facts::version, std::move(version));
}
std::string Application::Identifier() {
    return Read(&Facts::identifier);
}
void Application::SetIdentifier(std::string identifier) {
    Write(&Facts::identifier, std::move(identifier));
}
std::string Application::ProductName() {
    return Read(&Facts::productName);
}
void Application::SetProductName(std::string name) {
    Write(&Facts::productName, std::move(name));
}

RuntimePlatform Application::Platform() {
    return Read(&Facts::platform);
}
void Application::SetPlatform(RuntimePlatform platform) {
    Write(&Facts::platform, platform);
}

bool Application::IsFocused() {
    return TheFacts().focused.load();
}
void Application::SetFocused(bool focused) {
    TheFacts().focused.store(focused);
}

void Application::Quit() {
    // Without a current engine the request is dropped, not remembered.
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

}  // namespace engine

namespace engine {

void Application::ExitProcess(int status) {
    // The handler is copied out and runs without the lock, so it may call Application again; the
    // mutex is not recursive, and calling back while holding it could deadlock.
    const ExitHandler handler = Read(&Facts::exitHandler);
    if (!handler) std::exit(status);
    handler(status);
}

void Application::SetExitHandler(ExitHandler handler) {
    Write(&Facts::exitHandler, std::move(handler));
}

void Application::OpenURL(std::string url) {
    Facts& facts = TheFacts();
    // Appending changes the list in place, so it takes the lock itself; Write can only replace a
    // whole field.
    std::lock_guard lock(facts.mutex);
    facts.openedURLs.push_back(std::move(url));
}

std::vector<std::string> Application::OpenedURLs() {
    return Read(&Facts::openedURLs);
}

void Application::ClearOpenedURLs() {
    Write(&Facts::openedURLs, std::vector<std::string>{});
}

}  // namespace engine
