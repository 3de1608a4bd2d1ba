#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/version/AssetBundleInfo.h"
#include "platform/assets/Bundle.h"
#include "platform/engine/Routine.h"

namespace MirelSDK {

class ResourcesManager;

// The asynchronous load of one bundle: its dependencies first (each by its own loader), then, when the
// manager gives it a slot, its file. One loader per bundle name, kept by the manager for the whole run.
class AssetBundleAsyncLoader : public std::enable_shared_from_this<AssetBundleAsyncLoader> {
public:
    enum class LoadState { State_None = 0, State_Loading = 1, State_Error = 2, State_Complete = 3 };
    using LoaderCompleteHandler = std::function<void(AssetBundleAsyncLoader& loader)>;

    // `name` is the bundle name the loader was asked for; `info` its entry of the local version file
    // (empty when the file has none: the bundle is then read by `name`, without dependencies).
    AssetBundleAsyncLoader(ResourcesManager& manager, std::string name, AssetBundleInfo info);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<engine::Bundle>& AssetBundle() const { return _bundle; }
    bool IsComplete() const { return state == LoadState::State_Error || state == LoadState::State_Complete; }

    // None: starts loading the dependencies; Error and Complete: reports again; Loading: nothing.
    void Start();
    // Reads the bundle file and opens it (completing at a later frame); nothing once in error.
    void LoadBundle();
    // Forgets the bundle and any error, so that the next start loads again.
    void OnBundleUnload();
    // Takes the waiting callbacks and calls them with this loader.
    void FireEvent();

    AssetBundleInfo assetBundleInfo;
    LoadState state = LoadState::State_None;
    std::vector<LoaderCompleteHandler> onComplete;
    // The loaders of the dependencies not open at the first start (the manager owns every loader).
    std::vector<AssetBundleAsyncLoader*> depLoaders;

private:
    void LoadDepends();
    void CheckDepComplete();
    void OnDepComplete(AssetBundleAsyncLoader& dependency);
    // Whether this loader waits, directly or through the loaders it waits for, for `other`.
    bool WaitsOn(const AssetBundleAsyncLoader& other) const;
    static engine::Routine LoadFromCachedFile(std::shared_ptr<AssetBundleAsyncLoader> self);
    void Complete();
    void Error();

    ResourcesManager& manager_;
    std::string name_;
    bool depLoadersCreated_ = false;
    // The dependency loaders not yet finished that this one waits for (never a cycle).
    std::vector<const AssetBundleAsyncLoader*> waitingOn_;
    int _currentLoadingDepCount = 0;
    std::shared_ptr<engine::Bundle> _bundle;
    bool _hasError = false;
};

}  // namespace MirelSDK
