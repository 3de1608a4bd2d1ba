// The scripted player as a tool: starts the real client headless on a data folder, against the game
// server it is given or one of its own in process, and plays a script (PlayerScript.h) on it.
//   player SCRIPT [--data DIR] [--content DIR] [--server URL [--resources URL]] [--clock MS]
// (PlayerOptions.h). Exits 0 when every step passed, 1 when one failed or timed out, 2 on a bad command
// line or script. A test tool, not part of the game.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerOptions.h"
#include "PlayerScript.h"
#include "app/ClientStartup.h"
#include "app/MyMain.h"
#include "app/main/DataFolder.h"
#include "app/main/EmbeddedGameServer.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

std::optional<PlayerScript> ReadScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "player: cannot read " << file << "\n";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<PlayerScript> script = PlayerScript::Parse(text.str(), error);
    if (!script) std::cerr << "player: " << file << ": " << error << "\n";
    return script;
}

// The requests the in-process server received; none are known from a server named by address.
testsupport::ScriptedPlayer::RequestLog RequestsOf(EmbeddedGameServer* server) {
    if (!server) return [] { return std::vector<std::string>{}; };
    server->Server().SetRecording(true);
    return [server] {
        std::vector<std::string> types;
        for (const auto& call : server->Server().Requests()) types.push_back(call.typeName);
        return types;
    };
}

// The client's clock in ms since 1970-01-01 UTC, which a set clock gives the server in process too.
uint64_t ClientClockMillis() {
    const auto sinceEpoch = engine::Clock::UtcNow().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

int Play(const PlayerScript& script, const PlayerOptions& options) {
    engine::Engine engine;
    engine::Clock::SetFixed(options.clockMs
                                ? engine::Clock::TimePoint(std::chrono::milliseconds(*options.clockMs))
                                : engine::Clock::UtcNow());
    testsupport::ScriptedPlayer player(engine, {});
    if (!ClientStartup::Prepare(options.launch.contentFolder)) {
        std::cerr << "player: the client's required settings are missing\n";
        return kExitFailed;
    }
    std::unique_ptr<EmbeddedGameServer> server;
    try {
        server = EmbeddedGameServer::ServeUnlessGiven(options.launch.serverUrl, options.launch.contentFolder);
    } catch (const std::exception& e) {
        std::cerr << "player: cannot serve the local game server: " << e.what() << "\n";
        return kExitFailed;
    }
    if (server && options.clockMs) server->Server().SetClock(ClientClockMillis);
    if (options.launch.resourceUrl) EmbeddedGameServer::UseResourceServer(*options.launch.resourceUrl);
    player.SetRequestLog(RequestsOf(server.get()));
    engine::Ref<MyMain> startup = engine::SceneObject::Create("GameRoot")->AddComponent<MyMain>();
    const bool passed = !startup->StartupFailed() && script.Run(player, std::cout);
    engine::DestroyImmediate(startup);
    return passed ? kExitPassed : kExitFailed;
}

}  // namespace

constexpr const char* kHelp =
    "Plays the route in SCRIPT (one step a line; see tools/player/PlayerScript.h) on the client, headless.\n"
    "  --data DIR       the persistent data folder\n"
    "  --content DIR    the game's content (default content)\n"
    "  --server URL     the game server (without it, one of its own in process)\n"
    "  --resources URL  the resource server of the game server given by --server\n"
    "  --clock MS       the instant the wall clock starts at, in ms since 1970-01-01 UTC\n"
    "  --help           this text\n"
    "Exits 0 when every step passed, 1 when one failed or timed out, 2 on a bad command line or script.\n";

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << PlayerOptions::kUsage << '\n' << kHelp;
        return kExitPassed;
    }
    const PlayerOptions::Result parsed =
        PlayerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "player: " << parsed.error << "\n" << PlayerOptions::kUsage << "\n";
        return kExitUsage;
    }
    const PlayerOptions& options = parsed.options;
    const std::optional<PlayerScript> script = ReadScript(options.script);
    if (!script) return kExitUsage;
    if (options.launch.dataFolder) engine::Application::SetPersistentDataPath(*options.launch.dataFolder);
    const std::error_code error = DataFolder::Prepare(engine::Application::PersistentDataPath());
    if (error) {
        std::cerr << "player: cannot create the data folder: " << error.message() << "\n";
        return kExitFailed;
    }
    return Play(*script, options);
}
