/*
 * Brings one bundle from its name to an open bundle in memory. Start walks the dependencies, which
 * report back through their onComplete lists; once none is left to wait for, the loader joins the
 * manager's request queue, and the manager calls LoadBundle when a slot is free. The end is
 * reported to the waiting callbacks first and to the manager second. A file that is missing or
 * does not open still ends as State_Complete, with a null bundle, so callers test AssetBundle() as
 * well as the state.
 */
#include "assets/resources/AssetBundleAsyncLoader.h"

#include <algorithm>
#include <exception>

#include "assets/resources/BundleFileReader.h"
#include "assets/version/VersionManager.h"
#include "assets/resources/ResourcesManager.h"
#include "framework/DebugUtil.h"
#include "platform/assets/BundleCreateRequest.h"
#include "platform/engine/Log.h"

namespace MirelSDK {

AssetBundleAsyncLoader::AssetBundleAsyncLoader(ResourcesManager& manager, std::string name,
                                               AssetBundleInfo info)
    : assetBundleInfo(std::move(info)), manager_(manager), name_(std::move(name)) {}

void AssetBundleAsyncLoader::Start() {
    if (_hasError) state = LoadState::State_Error;
    switch (state) {
        case LoadState::State_None:
            state = LoadState::State_Loading;
            LoadDepends();
            break;
        case LoadState::State_Error:
        case LoadState::State_Complete:
            FireEvent();
            manager_.LoadRepeated(*this);
            break;
        case LoadState::State_Loading:
            break;
    }
}

void AssetBundleAsyncLoader::LoadDepends() {
    if (!depLoadersCreated_) {
        depLoadersCreated_ = true;
        for (const std::string& dependency : assetBundleInfo.DependenciesBundleNames) {
            // A dependency that is open already gets no loader. Find leaves its count alone, so
            // this load takes no hold on it.
            if (!manager_.AssetBundleCache.Find(dependency))
                depLoaders.push_back(manager_.GetLoader(dependency).get());
        }
    }
    _currentLoadingDepCount = 0;
    waitingOn_.clear();
    for (AssetBundleAsyncLoader* dependency : depLoaders) {
        if (dependency->IsComplete()) continue;
        // Example: A and B name each other. A starts, records B in waitingOn_ and starts B; B sees
        // that A waits for it, skips A and is queued at once, and its end then releases A. This
        // works because waitingOn_ is filled in before dependency->Start().
        if (dependency == this || dependency->WaitsOn(*this)) {
            engine::Log::Warning("AssetBundleAsyncLoader: " + name_ + " and " + dependency->Name() +
                                 " depend on each other; " + name_ + " does not wait for it");
            continue;
        }
        ++_currentLoadingDepCount;
        waitingOn_.push_back(dependency);
        dependency->onComplete.push_back([weak = weak_from_this()](AssetBundleAsyncLoader& finished) {
            if (const auto self = weak.lock()) self->OnDepComplete(finished);
        });
        dependency->Start();
    }
    CheckDepComplete();
}

bool AssetBundleAsyncLoader::WaitsOn(const AssetBundleAsyncLoader& other) const {
    return std::ranges::any_of(waitingOn_, [&other](const AssetBundleAsyncLoader* waited) {
        return waited == &other || waited->WaitsOn(other);
    });
}

void AssetBundleAsyncLoader::CheckDepComplete() {
    if (_currentLoadingDepCount == 0) manager_.Enqueue(shared_from_this());
}

void AssetBundleAsyncLoader::OnDepComplete(AssetBundleAsyncLoader& dependency) {
    // The dependency's state is not looked at: a failed one counts down like a loaded one, and
    // this bundle is still tried.
    --_currentLoadingDepCount;
    std::erase(waitingOn_, &dependency);
    CheckDepComplete();
}

void AssetBundleAsyncLoader::LoadBundle() {
    if (state == LoadState::State_Error) return;
    manager_.StartRoutine(LoadFromCachedFile(shared_from_this()));
}

// The routine shares ownership of the loader, so `file`, a reference to one of its members, stays
// valid across the co_await.
engine::Routine AssetBundleAsyncLoader::LoadFromCachedFile(std::shared_ptr<AssetBundleAsyncLoader> self) {
    const std::string& file =
        self->assetBundleInfo.AssetBundleName.empty() ? self->name_ : self->assetBundleInfo.AssetBundleName;
    std::optional<engine::crypto::Bytes> image;
    try {
        image = BundleFileReader::ReadPlainImage(file);
    } catch (const std::exception& error) {
        engine::Log::Error("AssetBundleAsyncLoader: cannot read " + file + ": " + error.what());
        self->Error();
        co_return;
    }
    DebugUtil::LogError("LoadFromCachedFile: " + file);
    if (!image) {
        VersionManager::Instance()->ForgetDamagedBundle(file);
        self->Complete();
        co_return;
    }
    const auto request = engine::Bundle::LoadFromMemoryAsync(std::move(*image));
    // A named awaitable: GCC 12 destroys a temporary one holding a lambda twice.
    const engine::Until loaded{[request] { return request->IsDone(); }};
    co_await loaded;
    self->_bundle = request->Bundle();
    if (!self->_bundle) VersionManager::Instance()->ForgetDamagedBundle(file);
    self->Complete();
}

void AssetBundleAsyncLoader::Complete() {
    state = LoadState::State_Complete;
    // Callbacks run before the manager registers the bundle, so they must take it from the loader
    // and not from the registry.
    FireEvent();
    manager_.LoadComplete(*this);
}

void AssetBundleAsyncLoader::Error() {
    state = LoadState::State_Error;
    _hasError = true;
    FireEvent();
    manager_.LoadError(*this);
}

void AssetBundleAsyncLoader::FireEvent() {
    // The list is moved out first: a callback may add another to onComplete, which then waits for
    // the next firing instead of changing the vector being walked.
    std::vector<LoaderCompleteHandler> callbacks = std::move(onComplete);
    onComplete.clear();
    for (const LoaderCompleteHandler& callback : callbacks) callback(*this);
}

void AssetBundleAsyncLoader::OnBundleUnload() {
    state = LoadState::State_None;
    _hasError = false;
    _bundle = nullptr;
    depLoaders.clear();
    depLoadersCreated_ = false;
    waitingOn_.clear();
}

}  // namespace MirelSDK
