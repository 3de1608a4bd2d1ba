#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/bundles/AssetAddress.h"
#include "assets/resources/AssetBundleAsyncLoader.h"
#include "assets/resources/AssetType.h"
#include "assets/resources/OnMemoryAssetBundleManager.h"
#include "framework/Manager.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// The SDK's asset loader. An asset path ("UI/UIGameLoad") names the bundle of its folder in the download
// folder ("ui.ab") and the asset in it ("uigameload"). A load opens that bundle and the bundles it
// depends on (as the local version file lists them), takes the asset out and keeps it for
// objectCacheDuration seconds in the object cache. Every bundle a load reaches is held once by that load
// and released bundleCacheDuration seconds later; a bundle nothing holds is unloaded, and assets loaded
// from it stay valid. Main thread only.
//
// When it wakes it turns bundle mode on and becomes the loader of the configuration tables (and so of
// the locale table); it stops being that loader when destroyed.
class ResourcesManager : public Manager<ResourcesManager> {
public:
    struct CacheObject {
        std::shared_ptr<engine::Object> obj;
        // engine::Time::time() when it was cached.
        double time = 0;
    };
    using AssetCallback = std::function<void(std::shared_ptr<engine::Object> asset)>;

    static constexpr int MAX_DEPENDENCY_DEEP = 6;
    static constexpr int MAX_REQUEST = 50;

    // Blocking load: the cached object when it still serves as a T, else the asset out of its bundle
    // (cached when addToCache); null, logged, when the bundle or the asset is missing or anything fails.
    // forceBundle changes nothing: bundle mode is always on.
    template <class T>
    std::shared_ptr<T> LoadResource(const std::string& path, bool forceBundle = false,
                                    bool addToCache = true) {
        return std::dynamic_pointer_cast<T>(LoadObject(path, addToCache, AssetType::Of<T>()));
    }

    // Asynchronous load: onFinished gets the asset (null when it could not be loaded), at once when it
    // is cached, else at a later frame. It is not called once the manager is destroyed.
    template <class T>
    void LoadResourceAsync(const std::string& name, std::function<void(std::shared_ptr<T>)> onFinished) {
        LoadObjectAsync(name, AssetType::Of<T>(), [onFinished = std::move(onFinished)](auto asset) {
            if (onFinished) onFinished(std::dynamic_pointer_cast<T>(asset));
        });
    }

    // The atlas `name` (with ".SD" when useSdAtlas) from the first folder of atlasPrefixList that has it.
    std::shared_ptr<engine::SpriteAtlas> LoadSpriteAtlas(const std::string& name);
    // The named sprite of LoadSpriteAtlas(atlasPath); null, logged when the atlas is missing.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& atlasPath, const std::string& spriteName);

    // Drops the cached object of `path` and releases one hold on its bundle.
    void ReleaseRes(const std::string& path);
    // Assets are shared: one that nothing references is freed when its last holder lets go, so the
    // engine holds nothing more to free.
    void UnLoadAllCache();
    // Forgets the atlases and cached objects, and the open bundles too when clearAssetBundle.
    void ClearAllCache(bool clearAssetBundle);
    // Forgets the cached objects and the open bundles.
    void Clear();

    void SetBundleCacheDuration(int seconds) { bundleCacheDuration = seconds; }
    void SetObjectCacheDuration(int seconds) { objectCacheDuration = seconds; }
    void SetAlwaysCache(bool value) { alwaysCache = value; }
    void UseSDAtlas(bool value) { useSdAtlas = value; }
    void AddAtlasPrefix(const std::string& prefix) { atlasPrefixList.push_back(prefix); }

    // The loader of bundle `path` (one per name, created on first use) with `handler` added to its
    // callbacks; the frame pump starts it.
    std::shared_ptr<AssetBundleAsyncLoader> LoadAssetBundleAsync(
        const std::string& path, AssetBundleAsyncLoader::LoaderCompleteHandler handler);

    OnMemoryAssetBundleManager AssetBundleCache;
    int bundleCacheDuration = 20;
    int objectCacheDuration = 120;
    bool alwaysCache = false;
    bool useSdAtlas = false;
    std::unordered_map<std::string, CacheObject> dicCacheObject;
    std::unordered_map<std::string, std::shared_ptr<engine::SpriteAtlas>> loadedAtlasDict;
    std::vector<std::string> atlasPrefixList{"SpriteAtlas/"};
    int lengthOfSavePath = 0;

protected:
    void OnWake() override;
    void OnFrame(float dt) override;
    void OnDestroy() override;

private:
    friend class AssetBundleAsyncLoader;

    // The loader of one bundle name, created on first use; a finished one whose bundle is no longer
    // open is made ready to load again.
    std::shared_ptr<AssetBundleAsyncLoader> GetLoader(const std::string& name);
    // A loader whose dependencies are done waits for a file-load slot.
    void Enqueue(const std::shared_ptr<AssetBundleAsyncLoader>& loader);
    // A loader's file load ended: the slot is given back and the bundle registered.
    void LoadComplete(AssetBundleAsyncLoader& loader);
    void LoadError(AssetBundleAsyncLoader& loader);
    // A loader started again after it had finished.
    void LoadRepeated(AssetBundleAsyncLoader& loader);

    std::shared_ptr<engine::Object> LoadObject(const std::string& path, bool addToCache,
                                               const AssetType& type);
    std::shared_ptr<engine::Object> LoadFromBundles(const AssetAddress& address, bool addToCache,
                                                    const AssetType& type, std::vector<std::string>& bundles);
    void LoadObjectAsync(const std::string& name, const AssetType& type, AssetCallback onFinished);
    // The bundle walk: opens `path` (or finds it open) and its dependencies, taking one hold on each
    // bundle once and listing it in `bundles`.
    std::shared_ptr<engine::Bundle> LoadBundle(const std::string& path, std::vector<std::string>& bundles,
                                               int stackSizeForCheck);
    // The bundle file `path` opened; null (logged) when it is missing or cannot be read.
    std::shared_ptr<engine::Bundle> OpenBundle(const std::string& path);
    // The bundle's entry of the local version file; throws while there is no local version file.
    static AssetBundleInfo BundleInfo(const std::string& path);
    // The cached object of `key` when it still serves as `type`.
    std::shared_ptr<engine::Object> CachedObject(const std::string& key, const AssetType& type) const;
    void AddToCache(const std::string& key, std::shared_ptr<engine::Object> asset);
    void SweepObjectCache();
    void ReleaseLater(std::vector<std::string> bundles);
    void ClearRegistry();
    void StartNewLoaders();
    void StartQueuedFileLoads();
    void LeaveLoadQueue(const AssetBundleAsyncLoader& loader);

    // Releases `bundles` after `seconds`, unless the registry was cleared meanwhile.
    static engine::Routine ReleaseAfter(engine::Ref<ResourcesManager> self, double seconds, int generation,
                                        std::vector<std::string> bundles);
    static engine::Routine LoadAssetRoutine(engine::Ref<ResourcesManager> self,
                                            std::shared_ptr<engine::Bundle> bundle, AssetAddress address,
                                            AssetType type, AssetCallback onFinished,
                                            std::vector<std::string> held);

    int _requestRemain = MAX_REQUEST;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _requestQueue;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _currentLoadQueue;
    std::vector<std::shared_ptr<AssetBundleAsyncLoader>> _nonCompleteLoaderSet;
    std::unordered_map<std::string, std::shared_ptr<AssetBundleAsyncLoader>> _loaderCache;
    bool _isCurrentLoading = false;
    // Counts the registry's clears, so that releases taken before one are dropped.
    int registryGeneration_ = 0;
};
ENGINE_REGISTER_COMPONENT(ResourcesManager, "MirelSDK.ResourcesManager")

}  // namespace MirelSDK
