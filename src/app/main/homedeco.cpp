// The client executable: the start-up object "GameRoot" with MyMain, stepped in real time until
// SIGINT/SIGTERM or the frame count of --frames, then shut down through the release hooks.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/ClientStartup.h"
#include "app/LaunchOptions.h"
#include "app/MyMain.h"
#include "app/main/DataFolder.h"
#include "app/main/EmbeddedGameServer.h"
#include "app/main/PrivacyDialogAgreement.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kExitOk = 0;
// A failed start and a wrong command line have different codes, so a calling script can tell them
// apart.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Runs in signal context, where only async-signal-safe work is allowed, so the shutdown itself is
// left to main once Run has returned.
void RequestQuit(int) {
    engine::Application::Quit();
}

void InstallQuitSignals() {
    // The zeroed flags leave SA_RESTART off, so a blocking system call that one of these signals
    // interrupts can return with EINTR.
    struct sigaction action {};
    action.sa_handler = RequestQuit;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool PrepareDataFolder() {
    const std::string folder = engine::Application::PersistentDataPath();
    const std::error_code error = DataFolder::Prepare(folder);
    if (error) {
        engine::Log::Error("homedeco: cannot create the data folder " + folder + ": " + error.message());
        return false;
    }
    return true;
}

// Once the first frame has run its start hooks, the start-up loading screen exists.
void ReportLoadingScreenAfterFirstFrame(engine::Engine& engine) {
    engine.AddPollerUntil([] {
        if (engine::Time::frameCount() < 2) return false;
        ClientStartup::ReportLoadingScreen();
        return true;
    });
}

void StopAfterFrames(engine::Engine& engine, int frames) {
    engine.AddPoller([&engine, frames] {
        // Compares with >= so that a count already past the limit still stops the run.
        if (engine::Time::frameCount() >= frames) {
            engine.Quit();
        }
    });
}

}  // namespace

constexpr const char* kHelp =
    "The game client, headless.\n"
    "  --frames N     stop after N frames\n"
    "  --data DIR     the persistent data folder\n"
    "  --content DIR  the game's content (its builtin and package folders; default content)\n"
    "  --server URL   the game server (without it, one of its own on loopback)\n"
    "  --help         this text\n";

int main(int argc, char** argv) {
    // Help is recognised here only as the sole argument; beside others it goes to the parser.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << LaunchOptions::kUsage << '\n' << kHelp;
        return 0;
    }
    const LaunchOptions::Result parsed =
        LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "homedeco: " << parsed.error << '\n' << LaunchOptions::kUsage << '\n';
        return kExitUsage;
    }
    const LaunchOptions& options = parsed.options;
    // Must come before PrepareDataFolder, which reads this path; the embedded server later derives
    // its state folder from it too.
    if (options.dataFolder) {
        engine::Application::SetPersistentDataPath(*options.dataFolder);
    }
    if (!PrepareDataFolder()) {
        return kExitFailed;
    }

    // Declared before the server and the start-up reference, and so destroyed after them. The
    // pollers and the privacy bridge hold it by reference.
    engine::Engine engine;
    InstallQuitSignals();
    // Installed before MyMain is created, so a privacy dialog shown during start-up already finds
    // its answer.
    PrivacyDialogAgreement::Install(engine);
    engine::Log::Info("homedeco: starting, data folder " + engine::Application::PersistentDataPath());
    if (!ClientStartup::Prepare(options.contentFolder)) {
        engine::Log::Info("homedeco: required settings missing, exiting");
        return kExitFailed;
    }
    // Declared outside the try block so that the server lives until main returns, past the
    // destruction of the start-up component. It stays null when a server address was given.
    std::unique_ptr<EmbeddedGameServer> embeddedServer;
    try {
        embeddedServer = EmbeddedGameServer::ServeUnlessGiven(options.serverUrl, options.contentFolder);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("homedeco: cannot serve the local game server: ") + e.what());
        return kExitFailed;
    }
    // Comes after ServeUnlessGiven, which may point the resource server at the embedded release;
    // an address given in the options thus wins.
    if (options.resourceUrl) EmbeddedGameServer::UseResourceServer(*options.resourceUrl);

    engine::Ref<MyMain> startup = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    if (startup->StartupFailed()) {
        engine::Log::Info("homedeco: start-up failed, exiting");
        return kExitFailed;
    }
    engine::Log::Info("homedeco: started");
    ClientStartup::ReportFramework();
    ReportLoadingScreenAfterFirstFrame(engine);

    if (options.frames) {
        StopAfterFrames(engine, *options.frames);
    }
    // With a frame count of 0 the loop is skipped and the client goes from start-up straight to
    // shutdown; without a count it runs until something asks it to quit.
    if (!options.frames || *options.frames > 0) {
        engine.Run();
    }

    engine::Log::Info("homedeco: shutting down");
    // Destroys the component while the engine and the embedded server still exist, so its release
    // hooks run with both in place.
    engine::DestroyImmediate(startup);
    engine::Log::Info("homedeco: shut down");
    return kExitOk;
}
