/*
 * Reads and deciphers a bundle file synchronously, then opens its image asynchronously and hands
 * the bundle to the callers waiting for that path. _LoadAsset builds on this: once the bundle is
 * open, LoadNamedAsset starts the asset load and counts it, and ReleaseBundleUse unloads the
 * bundle when the count runs out. The completion handlers hold a weak pointer to _alive, so one
 * that fires after the loader is destroyed touches nothing and calls nobody back.
 */
#include "assets/deco/DecoBundleLoader.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "assets/bundles/AssetUtils.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/deco/PathManager.h"
#include "framework/DebugUtil.h"
#include "framework/utils/LoggedCall.h"
#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace {

// Calls the callback when it is set; what it throws is logged and goes no further.
template <class Callback, class... Args>
void Call(const Callback& callback, Args&&... args) {
    // Containing the exception here lets FinishBundle go on to the remaining waiters after one of
    // them fails.
    if (callback) LoggedCall("DecoBundleLoader: a callback failed", [&] { callback(std::forward<Args>(args)...); });
}

}  // namespace

void DecoBundleLoader::_LoadAssetBundle(const std::string& bundleFilePath, BundleCallback callback) {
    const std::string fullPath = fs::path(bundleFilePath).is_absolute()
                                     ? bundleFilePath
                                     : PathManager::Join(FilePathTools::DownloadFolder(), bundleFilePath);
    // An entry exists only while its file is opening, so finding one means joining that load.
    // Nothing is cached afterwards: a later call reads and deciphers the file again.
    if (const auto waiting = _dicResAction.find(fullPath); waiting != _dicResAction.end()) {
        waiting->second.push_back(std::move(callback));
        return;
    }
    try {
        std::optional<engine::crypto::Bytes> image = AssetUtils::RijndaelDecryptFile(fullPath);
        if (!image) {
            MirelSDK::DebugUtil::LogError("本地不存在 " + fullPath + " 资源文件");
            Call(callback, nullptr);
            return;
        }
        if (image->empty()) {
            MirelSDK::DebugUtil::LogError("加载本地资源 " + fullPath + " 失败");
            Call(callback, nullptr);
            return;
        }
        auto request = engine::Bundle::LoadFromMemoryAsync(std::move(*image));
        // Registered after LoadFromMemoryAsync, so a throw there leaves no entry for later callers
        // to wait on forever, and before OnCompleted, so that FinishBundle finds the waiters
        // however soon it runs.
        _dicResAction[fullPath].push_back(std::move(callback));
        // The handler captures the request as a raw pointer, because a shared pointer stored in
        // the request's own handler would keep the request alive in a cycle.
        request->OnCompleted([this, alive = std::weak_ptr<bool>(_alive), fullPath, request = request.get()] {
            if (alive.lock()) FinishBundle(fullPath, request->Bundle());
        });
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError("LoadAssetBundle failed : $" + fullPath, error.what());
        Call(callback, nullptr);
    }
}

void DecoBundleLoader::FinishBundle(const std::string& fullPath, const std::shared_ptr<engine::Bundle>& bundle) {
    const auto waiting = _dicResAction.find(fullPath);
    if (waiting == _dicResAction.end()) return;
    // The waiters are moved out and the entry erased before any of them runs. A callback that asks
    // for the same file thus starts a new load instead of growing the list being walked.
    const std::vector<BundleCallback> callbacks = std::move(waiting->second);
    _dicResAction.erase(waiting);
    for (const BundleCallback& callback : callbacks) Call(callback, bundle);
}

void DecoBundleLoader::_LoadAsset(const DecoAssetType& type, const std::string& bundleFilePath,
                                  AssetCallback recall) {
    _LoadAssetBundle(bundleFilePath, [this, alive = std::weak_ptr<bool>(_alive), type, bundleFilePath,
                                      recall = std::move(recall)](const std::shared_ptr<engine::Bundle>& bundle) {
        if (!alive.lock()) return;
        if (!bundle) {
            Call(recall, nullptr);
            return;
        }
        LoadNamedAsset(type, bundleFilePath, bundle, recall);
    });
}

void DecoBundleLoader::LoadNamedAsset(const DecoAssetType& type, const std::string& bundleFilePath,
                                      const std::shared_ptr<engine::Bundle>& bundle, AssetCallback recall) {
    try {
        // Only the last extension is dropped: "scene/room.v2.ab" asks for the asset "room.v2".
        const std::string assetName = fs::path(bundleFilePath).stem().string();
        auto request = type.loadAsync(*bundle, assetName);
        // Counted after loadAsync has returned, so a load that throws leaves no count behind to
        // keep the bundle open.
        _assetLoadsInFlight[bundle.get()] += 1;
        request->OnCompleted([this, alive = std::weak_ptr<bool>(_alive), type, bundle, recall = std::move(recall),
                              request = request.get()] {
            if (!alive.lock()) return;
            const std::shared_ptr<engine::Object>& asset = request->Asset();
            // The use is given back before the callback runs, so for the last pending load the
            // bundle has already been told to unload when the receiver gets its asset.
            ReleaseBundleUse(bundle);
            Call(recall, asset && type.matches(*asset) ? asset : nullptr);
        });
    } catch (const std::exception& error) {
        MirelSDK::DebugUtil::LogError(
            DotNetFormat::Format(Culture::Current(), "{0}._LoadAsset error : bundle file name = {1}", type.name,
                                 bundleFilePath),
            error.what());
        engine::Log::Warning("DecoBundleLoader: cannot load " + bundleFilePath + ": " + error.what());
        Call(recall, nullptr);
    }
}

void DecoBundleLoader::ReleaseBundleUse(const std::shared_ptr<engine::Bundle>& bundle) {
    const auto found = _assetLoadsInFlight.find(bundle.get());
    // With two loads pending, the first completion takes the count from 2 to 1 and returns; the
    // second reaches 0 and goes on to unload.
    if (found == _assetLoadsInFlight.end() || --found->second > 0) return;
    _assetLoadsInFlight.erase(found);
    bundle->Unload();
}
