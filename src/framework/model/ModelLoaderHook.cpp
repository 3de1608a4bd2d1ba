/*
 * Passes model requests to an installed loader and wraps the caller's report so that it runs at
 * most once, whichever path ends the request.
 */
#include "framework/model/ModelLoaderHook.h"

#include <exception>
#include <utility>

#include "platform/engine/Log.h"

void ModelLoaderHook::Install(LoadFunction load) {
    s_load = std::move(load);
}

bool ModelLoaderHook::IsInstalled() {
    return static_cast<bool>(s_load);
}

std::unique_ptr<ModelResHandle> ModelLoaderHook::GetRes(const std::string& path, Report report,
                                                        ProgressFunction onProgressChange,
                                                        bool needDownFromPoint, const std::string& md5) {
    // Shared, so that all copies of the wrapper see the same flag.
    auto reported = std::make_shared<bool>(false);
    Report once = [reported, report = std::move(report)](engine::Ref<engine::SceneObject> model) {
        // The flag is set before the caller's report runs, so a nested call is dropped too.
        if (std::exchange(*reported, true)) return;
        if (report) report(model);
    };
    if (!s_load) {
        once({});
        return nullptr;
    }
    try {
        return s_load(path, once, std::move(onProgressChange), needDownFromPoint, md5);
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("ModelLoaderHook: ") + error.what());
        // Does nothing if the loader had already reported before it threw.
        once({});
        return nullptr;
    }
}
