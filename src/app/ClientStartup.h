#pragma once

#include <filesystem>

// What the client sets up on the current engine before its start-up object wakes, and the start-up's
// report to the engine log. Main thread only.
class ClientStartup {
public:
    static constexpr const char* kBuiltinFolder = "builtin";
    static constexpr const char* kPackageFolder = "package";
    // The main scene's camera, through which the rooms are seen; each room places it. It carries the
    // visitor that copies one of its frames for the decorating screen's room picture.
    static constexpr const char* kMainCameraName = "Main Camera";

    // Points the built-in and package resources at `contentFolder`, loads the required settings, fills
    // the hooks that lower layers leave to the start-up and registers the main scene. False, logged, when a required setting is
    // missing: the client cannot start then.
    static bool Prepare(const std::filesystem::path& contentFolder);

    // Logs which parts of the framework and the save came up.
    static void ReportFramework();
    // Logs whether the start-up loading screen exists.
    static void ReportLoadingScreen();

private:
    static void _UseContentFolder(const std::filesystem::path& contentFolder);
    static void _InstallHooks();
    static void _RegisterScenes();
    static void _MakeMainCamera();
};
