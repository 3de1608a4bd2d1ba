#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

// Facts about the running application, process-wide and thread-safe; all settable (tests, the
// executable). A new Engine does not reset them.
class Application {
public:
    // Writable per-user folder; default $XDG_DATA_HOME/homedeco or $HOME/.local/share/homedeco.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // Read-only files shipped inside the app package; default "content/streaming".
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // Root of the built-in resources; default "content/resources".
    static std::string BuiltinResourcesPath();
    static void SetBuiltinResourcesPath(std::string path);

    // Reported as Android unless set.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // The app's version text; default "1.0.0".
    static std::string Version();
    static void SetVersion(std::string version);
    // The package identifier; default "com.mirelworks.homedeco".
    static std::string Identifier();
    static void SetIdentifier(std::string identifier);
    // The product name; default "HomeDeco".
    static std::string ProductName();
    static void SetProductName(std::string name);

    // Follows Engine::SetFocus; true at start.
    static bool IsFocused();
    // Asks the current engine's Run loop to stop (safe from any thread and from a signal handler).
    static void Quit();

    // The platform's system exit: ends the process with `status`, or, while an exit handler is set
    // (tests), hands the status to it and returns.
    static void ExitProcess(int status);
    using ExitHandler = std::function<void(int status)>;
    // An empty handler restores the real exit.
    static void SetExitHandler(ExitHandler handler);

    // Opens `url` with the device's default handler. This machine has none: the address is recorded
    // (OpenedURLs, oldest first, until ClearOpenedURLs) and nothing opens.
    static void OpenURL(std::string url);
    static std::vector<std::string> OpenedURLs();
    static void ClearOpenedURLs();

private:
    friend class Engine;
    static void SetFocused(bool focused);
};

}  // namespace engine
