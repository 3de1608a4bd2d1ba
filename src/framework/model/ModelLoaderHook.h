#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/model/ModelResHandle.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The model loader of model units: the on-demand resource service's request of a scene-object template by
// path or address (GetRes with the template type). The assets layer fills it at start-up.
//
// A loader returns the request's handle at once (null when there is none, as for an empty path) and calls
// `report` exactly once, unless the handle was disposed first: with a fresh copy of the model, or with a
// null Ref when the path is empty, the download or checksum failed, the file is missing or garbled, or
// the asset is not a template. `report` may run before the loader returns. `onProgressChange` is passed
// to the download unchanged.
//
// Without an installed loader a request reports a null Ref before it returns and gives no handle.
class ModelLoaderHook {
public:
    using Report = std::function<void(engine::Ref<engine::SceneObject> model)>;
    using ProgressFunction = std::function<void(int, int)>;
    using LoadFunction = std::function<std::unique_ptr<ModelResHandle>(
        const std::string& path, Report report, ProgressFunction onProgressChange, bool needDownFromPoint,
        const std::string& md5)>;

    static void Install(LoadFunction load);
    static bool IsInstalled();

    // Never throws: an exception from the loader is logged and reported as a null Ref (once).
    static std::unique_ptr<ModelResHandle> GetRes(const std::string& path, Report report,
                                                  ProgressFunction onProgressChange, bool needDownFromPoint,
                                                  const std::string& md5);

private:
    static inline LoadFunction s_load;
};
