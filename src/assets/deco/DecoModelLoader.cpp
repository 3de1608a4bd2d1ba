/*
 * Connects the model loader hook to the decoration asset manager by passing each request on to
 * GetRes and translating both results: the loaded object for the report, and the handle for the
 * caller.
 */
#include "assets/deco/DecoModelLoader.h"

#include <memory>
#include <utility>

#include "assets/NewDecoAssetManager.h"
#include "framework/model/ModelLoaderHook.h"
#include "platform/assets/Template.h"

void DecoModelLoader::Install() {
    ModelLoaderHook::Install([](const std::string& path, ModelLoaderHook::Report report,
                                ModelLoaderHook::ProgressFunction onProgressChange, bool needDownFromPoint,
                                const std::string& md5) -> std::unique_ptr<ModelResHandle> {
        auto handle = NewDecoAssetManager::Registered().GetRes<engine::Template>(
            path,
            [report = std::move(report)](const std::shared_ptr<engine::Object>& model) {
                // A null model or one that is not a SceneObject casts to null, so the report still
                // runs.
                report(engine::Ref<engine::SceneObject>::From(dynamic_cast<engine::SceneObject*>(model.get())));
            },
            std::move(onProgressChange), needDownFromPoint, md5);
        if (!handle) return nullptr;
        // The captured handle stays available to the returned object's function, which disposes
        // it.
        return std::make_unique<ModelResHandle>([handle] { handle->Dispose(); });
    });
}
