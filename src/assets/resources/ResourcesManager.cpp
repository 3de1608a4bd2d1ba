/*
 * Serves assets by path, from a timed object cache first and from bundles otherwise. A blocking
 * load opens the bundle and its dependencies at once, recording the name of each bundle it holds,
 * and gives those holds back after a delay. An asynchronous load goes through one loader per
 * bundle: requests gather in _nonCompleteLoaderSet, OnFrame starts them, and loaders whose
 * dependencies are done wait in _requestQueue for one of the _requestRemain slots. Both ways share
 * AssetBundleCache and dicCacheObject, and with alwaysCache neither sweeps the object cache nor
 * schedules releases.
 */
#include "assets/resources/ResourcesManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "assets/bundles/CipherError.h"
#include "assets/bundles/FilePathTools.h"
#include "assets/resources/BundleFileReader.h"
#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/HomeRoomConfigController.h"
#include "assets/tables/TableManager.h"
#include "assets/version/VersionManager.h"
#include "framework/DebugUtil.h"
#include "framework/text/DotNetFormat.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace MirelSDK {

// ---- lifecycle

void ResourcesManager::OnWake() {
    lengthOfSavePath = static_cast<int>(FilePathTools::DownloadFolder().size());
    try {
        AssetConfigController::Instance().UseAssetBundle = true;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("ResourcesManager: bundle mode not set: ") + error.what());
    }
    // The lambda captures nothing and asks for the manager at each call; OnDestroy takes it out
    // again, so tables stop loading through the manager from then on.
    TableManager::SetTextAssetLoader([](const std::string& path) {
        return Manager<ResourcesManager>::Instance()->LoadResource<engine::TextAsset>(path);
    });
}

void ResourcesManager::OnDestroy() {
    TableManager::SetTextAssetLoader(nullptr);
}

// ---- blocking loads

std::shared_ptr<engine::Object> ResourcesManager::LoadObject(const std::string& path, bool addToCache,
                                                             const AssetType& type) {
    // Declared outside the try, so that holds taken before an exception are still handed to
    // ReleaseLater. On a cache hit the list is unused, as no bundle was touched.
    std::vector<std::string> bundles;
    std::shared_ptr<engine::Object> asset;
    try {
        const AssetAddress address = AssetAddress::FromPath(path);
        if (auto cached = CachedObject(address.key, type)) return cached;
        if (!alwaysCache) SweepObjectCache();
        asset = LoadFromBundles(address, addToCache, type, bundles);
    } catch (const std::exception& error) {
        engine::Log::Error("ResourcesManager.LoadResource(" + path + ") failed: " + error.what());
    }
    if (!alwaysCache) ReleaseLater(std::move(bundles));
    return asset;
}

std::shared_ptr<engine::Object> ResourcesManager::LoadFromBundles(const AssetAddress& address,
                                                                  bool addToCache, const AssetType& type,
                                                                  std::vector<std::string>& bundles) {
    const std::shared_ptr<engine::Bundle> bundle = LoadBundle(address.bundleName, bundles, 0);
    if (!bundle) {
        engine::Log::Error("Asset not found at path:" + address.key);
        return nullptr;
    }
    std::shared_ptr<engine::Object> asset = type.load(*bundle, address.assetName);
    if (!asset)
        engine::Log::Warning("No asset " + address.assetName + " of that kind in " + address.bundleName);
    if (addToCache) AddToCache(address.key, asset);
    return asset;
}

// Opens depth first, the bundle before its dependencies. `bundles` is both the list of holds to
// give back and the set of names visited: for A -> B -> C -> A the walk stops at C, because A is
// in the list already. A dependency that fails to open is not added and does not fail its parent.
// The depth check therefore bites on long chains: calls at depths 0 to MAX_DEPENDENCY_DEEP go
// through, the next one is refused.
std::shared_ptr<engine::Bundle> ResourcesManager::LoadBundle(const std::string& path,
                                                             std::vector<std::string>& bundles,
                                                             int stackSizeForCheck) {
    if (stackSizeForCheck > MAX_DEPENDENCY_DEEP) {
        engine::Log::Error(DotNetFormat::Format(
            Culture::Invariant(),
            "{0}.LoadBundle, path = {1}, dependency stack reach max count({2}, check if its a bad bundle "
            "strategy or a dead code cycle!)",
            engine::TypeName<ResourcesManager>(), path, MAX_DEPENDENCY_DEEP));
        return nullptr;
    }
    // Looked up before a hold is taken: BundleInfo can throw, and a hold not yet listed in
    // `bundles` would not be given back.
    const AssetBundleInfo info = BundleInfo(path);
    std::shared_ptr<engine::Bundle> bundle = AssetBundleCache.GetAssetBundle(path);
    if (!bundle) {
        bundle = OpenBundle(path);
        if (!bundle) return nullptr;
        AssetBundleCache.AddAssetBundle(path, bundle);
        AssetBundleCache.GetAssetBundle(path);  // this load's hold, as on a bundle found open
    }
    bundles.push_back(path);
    for (const std::string& dependency : info.DependenciesBundleNames) {
        if (std::ranges::find(bundles, dependency) == bundles.end())
            LoadBundle(dependency, bundles, stackSizeForCheck + 1);
    }
    return bundle;
}

// Without a local version file a blocking load cannot go on; the exception reaches the catch in
// LoadObject, which logs it and returns null.
AssetBundleInfo ResourcesManager::BundleInfo(const std::string& path) {
    const engine::Ref<VersionManager> versions = Manager<VersionManager>::Instance();
    if (!versions->GetLocalVersion()) throw std::runtime_error("no local version file to look up " + path);
    return versions->GetAssetBundleInfo(path);
}

// A missing file, a failed decipherment and an image that does not open all end in
// ForgetDamagedBundle and null. Exceptions other than CipherError pass through to LoadObject.
std::shared_ptr<engine::Bundle> ResourcesManager::OpenBundle(const std::string& path) {
    std::optional<engine::crypto::Bytes> image;
    try {
        image = BundleFileReader::ReadPlainImage(path);
    } catch (const CipherError& error) {
        engine::Log::Error("ResourcesManager: cannot decipher the bundle " + path + ": " + error.what());
    }
    std::shared_ptr<engine::Bundle> bundle = image ? engine::Bundle::LoadFromMemory(std::move(*image)) : nullptr;
    if (!bundle) {
        Manager<VersionManager>::Instance()->ForgetDamagedBundle(path);
        return nullptr;
    }
    const HomeRoomConfigController* rooms = HomeRoomConfigController::Instance();
    // The name is set before LoadBundle registers the bundle, since AddAssetBundle copies the
    // bundle's name into its entry.
    if (bundle && rooms && rooms->GetRoomResInfoByABPath(path)) bundle->SetName(path);
    return bundle;
}

// ---- object cache

std::shared_ptr<engine::Object> ResourcesManager::CachedObject(const std::string& key,
                                                               const AssetType& type) const {
    const auto found = dicCacheObject.find(key);
    // Age is not checked here, and LoadObject sweeps after this lookup, so an overdue entry is
    // still served until a sweep removes it. An entry of the wrong kind counts as a miss; a reload
    // that caches its result then replaces it under the same key.
    if (found == dicCacheObject.end() || !type.isUsable(found->second.obj)) return nullptr;
    return found->second.obj;
}

void ResourcesManager::AddToCache(const std::string& key, std::shared_ptr<engine::Object> asset) {
    // The time is that of storing; a later hit does not renew it.
    dicCacheObject[key] = CacheObject{std::move(asset), engine::Time::time()};
}

void ResourcesManager::SweepObjectCache() {
    const double now = engine::Time::time();
    // The limit itself still counts as fresh: if the duration were 10, an entry stored at 100
    // would survive a sweep at 110 and go at 110.5.
    std::erase_if(dicCacheObject,
                  [this, now](const auto& entry) { return now - entry.second.time > objectCacheDuration; });
}

void ResourcesManager::ReleaseLater(std::vector<std::string> bundles) {
    if (bundles.empty()) return;
    StartRoutine(ReleaseAfter(SelfRef<ResourcesManager>(), bundleCacheDuration, registryGeneration_,
                              std::move(bundles)));
}

engine::Routine ResourcesManager::ReleaseAfter(engine::Ref<ResourcesManager> self, double seconds,
                                               int generation, std::vector<std::string> bundles) {
    co_await engine::Seconds{static_cast<float>(seconds)};
    // ClearRegistry closes the bundles and raises the generation, which voids releases scheduled
    // earlier. Example: a release waits with generation 3, the registry is cleared (now 4) and the
    // bundle opened again with count 1; without this test the old release would take that to 0 and
    // close it.
    if (!self || self->registryGeneration_ != generation) co_return;
    for (const std::string& name : bundles) self->AssetBundleCache.Unload(name);
}

// Gives back one hold at once, without the delay of ReleaseLater, and leaves the dependencies'
// counts alone. The bundle closes here if no other hold remains.
void ResourcesManager::ReleaseRes(const std::string& path) {
    const AssetAddress address = AssetAddress::FromPath(path);
    dicCacheObject.erase(address.key);
    AssetBundleCache.Unload(address.bundleName);
}

void ResourcesManager::UnLoadAllCache() {}

void ResourcesManager::ClearAllCache(bool clearAssetBundle) {
    loadedAtlasDict.clear();
    dicCacheObject.clear();
    // When the bundles stay, so does the generation, and releases already scheduled still run.
    if (clearAssetBundle) ClearRegistry();
    UnLoadAllCache();
}

// Unlike ClearAllCache this leaves loadedAtlasDict alone, so atlases kept there are still served
// afterwards.
void ResourcesManager::Clear() {
    dicCacheObject.clear();
    ClearRegistry();
}

void ResourcesManager::ClearRegistry() {
    AssetBundleCache.Clear();
    ++registryGeneration_;
}

// ---- atlases

std::shared_ptr<engine::SpriteAtlas> ResourcesManager::LoadSpriteAtlas(const std::string& name) {
    // The suffix becomes part of the key: "icons" is kept as "icons.SD" while useSdAtlas is on, so
    // the two variants do not replace each other in loadedAtlasDict.
    const std::string atlasName = useSdAtlas ? name + ".SD" : name;
    if (const auto kept = loadedAtlasDict.find(atlasName); kept != loadedAtlasDict.end()) return kept->second;
    bool keep = false;
    try {
        keep = ConfigurationController::Instance().CanAddAtlasToObjectCache;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("ResourcesManager: no build settings for the atlas ") + atlasName +
                           ": " + error.what());
        return nullptr;
    }
    // The order of atlasPrefixList decides: the first prefix that yields an atlas wins and the
    // rest are not tried.
    for (const std::string& prefix : atlasPrefixList) {
        if (auto atlas = LoadResource<engine::SpriteAtlas>(prefix + atlasName, false, keep)) {
            if (keep) loadedAtlasDict[atlasName] = atlas;
            return atlas;
        }
    }
    DebugUtil::Log("ResourcesManager: no atlas " + atlasName);
    return nullptr;
}

std::shared_ptr<engine::Sprite> ResourcesManager::GetSprite(const std::string& atlasPath,
                                                            const std::string& spriteName) {
    const std::shared_ptr<engine::SpriteAtlas> atlas = LoadSpriteAtlas(atlasPath);
    if (!atlas) {
        engine::Log::Error("sprite load error:" + atlasPath + ":" + spriteName);
        return nullptr;
    }
    return atlas->GetSprite(spriteName);
}

// ---- asynchronous loads

void ResourcesManager::LoadObjectAsync(const std::string& name, const AssetType& type,
                                       AssetCallback onFinished) {
    const AssetAddress address = AssetAddress::FromPath(name);
    if (auto cached = CachedObject(address.key, type)) {
        // On a cache hit the callback runs before this method returns; callers must be ready for
        // that.
        onFinished(std::move(cached));
        return;
    }
    if (!alwaysCache) SweepObjectCache();
    const engine::Ref<ResourcesManager> self = SelfRef<ResourcesManager>();
    // GetAssetBundle takes a hold, which keeps the bundle open during the asset load. Its name
    // goes along as `held`, so that the routine can schedule the release.
    if (auto bundle = AssetBundleCache.GetAssetBundle(address.bundleName)) {
        StartRoutine(LoadAssetRoutine(self, std::move(bundle), address, type, std::move(onFinished),
                                      {address.bundleName}));
        return;
    }
    // The bundle comes from the loader because callbacks fire before LoadComplete registers it. No
    // hold was taken on this way, hence the empty list.
    LoadAssetBundleAsync(address.bundleName, [self, address, type, onFinished = std::move(onFinished)](
                                                 AssetBundleAsyncLoader& loader) {
        if (self)
            self->StartRoutine(LoadAssetRoutine(self, loader.AssetBundle(), address, type, onFinished, {}));
    });
}

// The parameters are taken by value because the routine outlives the caller's variables: after the
// co_await it still needs the address, the callback and the held names. A null bundle is reported
// to the callback as a null asset.
engine::Routine ResourcesManager::LoadAssetRoutine(engine::Ref<ResourcesManager> self,
                                                   std::shared_ptr<engine::Bundle> bundle,
                                                   AssetAddress address, AssetType type,
                                                   AssetCallback onFinished, std::vector<std::string> held) {
    if (!bundle) {
        engine::Log::Error("LoadFromAssetBundle error: null, bundle = null");
        onFinished(nullptr);
        co_return;
    }
    const std::shared_ptr<engine::AssetLoadRequest> request = type.loadAsync(*bundle, address.assetName);
    // A named awaitable: GCC 12 destroys a temporary one holding a lambda twice.
    const engine::Until loaded{[request] { return request->IsDone(); }};
    co_await loaded;
    self->AddToCache(address.key, request->Asset());
    if (!self->alwaysCache) self->ReleaseLater(std::move(held));
    onFinished(request->Asset());
}

// Only registers the request: the loader is started by a later OnFrame, so the handler does not
// run inside this call. Asking again before that frame adds a second handler but no second entry
// to the set.
std::shared_ptr<AssetBundleAsyncLoader> ResourcesManager::LoadAssetBundleAsync(
    const std::string& path, AssetBundleAsyncLoader::LoaderCompleteHandler handler) {
    std::shared_ptr<AssetBundleAsyncLoader> loader = GetLoader(AssetAddress::KeyOf(path));
    loader->onComplete.push_back(std::move(handler));
    _isCurrentLoading = true;
    if (std::ranges::find(_nonCompleteLoaderSet, loader) == _nonCompleteLoaderSet.end())
        _nonCompleteLoaderSet.push_back(loader);
    return loader;
}

std::shared_ptr<AssetBundleAsyncLoader> ResourcesManager::GetLoader(const std::string& name) {
    std::shared_ptr<AssetBundleAsyncLoader>& loader = _loaderCache[name];
    if (!loader) {
        AssetBundleInfo info = Manager<VersionManager>::Instance()->GetAssetBundleInfo(name);
        if (info.AssetBundleName.empty()) engine::Log::Error("### abInfo Error: ###" + name);
        loader = std::make_shared<AssetBundleAsyncLoader>(*this, name, std::move(info));
    } else if (loader->IsComplete() && !AssetBundleCache.Find(name)) {
        // A finished loader whose bundle is not registered has either failed or had its bundle
        // closed since. Resetting it makes the next Start read the file again instead of reporting
        // the old result.
        loader->OnBundleUnload();
    }
    return loader;
}

// New loaders go first, so one without pending dependencies can be queued and get its file read in
// the same frame if a slot is free.
void ResourcesManager::OnFrame(float) {
    if (!_isCurrentLoading) return;
    StartNewLoaders();
    StartQueuedFileLoads();
}

void ResourcesManager::StartNewLoaders() {
    // Taken out as a whole, because Start can fire callbacks that request further bundles and so
    // add to _nonCompleteLoaderSet during the loop.
    const std::vector<std::shared_ptr<AssetBundleAsyncLoader>> started = std::move(_nonCompleteLoaderSet);
    _nonCompleteLoaderSet.clear();
    for (const auto& loader : started) {
        DebugUtil::LogError(loader->Name());
        if (std::ranges::find(_currentLoadQueue, loader) == _currentLoadQueue.end())
            _currentLoadQueue.push_back(loader);
    }
    // A second loop, run after the whole batch is in _currentLoadQueue. Starting a finished loader
    // leaves the queue at once and recomputes _isCurrentLoading; if a later loader of the batch
    // were not queued yet, the flag could drop to false and OnFrame would stop serving it.
    for (const auto& loader : started) loader->Start();
}

void ResourcesManager::StartQueuedFileLoads() {
    while (_requestRemain > 0 && !_requestQueue.empty()) {
        const std::shared_ptr<AssetBundleAsyncLoader> loader = _requestQueue.front();
        _requestQueue.erase(_requestQueue.begin());
        // A loader that has finished meanwhile must not cost a slot: in error LoadBundle returns
        // at once, and no LoadComplete would follow to give the slot back.
        if (loader->IsComplete()) continue;
        // With 2 slots and 3 queued loaders, two reads are under way and the third waits until
        // LoadComplete raises the count again.
        --_requestRemain;
        loader->LoadBundle();
    }
}

void ResourcesManager::Enqueue(const std::shared_ptr<AssetBundleAsyncLoader>& loader) {
    // From -2 it would take three finished loads to open a slot; raised to 0, the next one does.
    if (_requestRemain < 0) _requestRemain = 0;
    _requestQueue.push_back(loader);
}

void ResourcesManager::LoadComplete(AssetBundleAsyncLoader& loader) {
    // Failed loads pass here too, through LoadError, so their slot is returned as well. Their null
    // bundle is ignored by AddAssetBundle.
    ++_requestRemain;
    if (!AssetBundleCache.Find(loader.Name()))
        AssetBundleCache.AddAssetBundle(loader.Name(), loader.AssetBundle());
    LeaveLoadQueue(loader);
}

void ResourcesManager::LoadError(AssetBundleAsyncLoader& loader) {
    engine::Log::Error("### Cant load AB : " + loader.Name() + " ###");
    LoadComplete(loader);
}

void ResourcesManager::LoadRepeated(AssetBundleAsyncLoader& loader) {
    // A repeated report read no file and took no slot, so _requestRemain stays as it is.
    LeaveLoadQueue(loader);
}

void ResourcesManager::LeaveLoadQueue(const AssetBundleAsyncLoader& loader) {
    std::erase_if(_currentLoadQueue, [&loader](const auto& queued) { return queued.get() == &loader; });
    // Loaders started just as dependencies are not in _currentLoadQueue; the loader that waits for
    // them is, and it keeps the flag set so that OnFrame goes on serving the request queue.
    _isCurrentLoading = !_currentLoadQueue.empty() || !_nonCompleteLoaderSet.empty();
}

}  // namespace MirelSDK
