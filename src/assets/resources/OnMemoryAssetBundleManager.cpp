/*
 * Counts the holds on open bundles and closes a bundle when the last one is given back. A bundle
 * enters with count 0, GetAssetBundle adds a hold and Unload returns one, so the two calls must be
 * paired by the caller; Find is for looking without holding.
 */
#include "assets/resources/OnMemoryAssetBundleManager.h"

#include "platform/engine/Log.h"

namespace MirelSDK {

void OnMemoryAssetBundleManager::AddAssetBundle(const std::string& name,
                                                std::shared_ptr<engine::Bundle> bundle) {
    if (!bundle) return;
    if (onMemoryAssetbundleDictionary.contains(name)) {
        engine::Log::Error("OnMemoryAssetBundleManager: the bundle " + name + " is registered already");
        return;
    }
    // Braced initializers are evaluated left to right, so bundle->Name() is read before the
    // pointer is moved away.
    onMemoryAssetbundleDictionary[name] = OnMemoryAssetBundle{bundle->Name(), std::move(bundle), 0};
}

std::shared_ptr<engine::Bundle> OnMemoryAssetBundleManager::GetAssetBundle(const std::string& name) {
    const auto found = onMemoryAssetbundleDictionary.find(name);
    if (found == onMemoryAssetbundleDictionary.end()) return nullptr;
    found->second.AddRef();
    return found->second.AssetBundle;
}

const OnMemoryAssetBundle* OnMemoryAssetBundleManager::Find(const std::string& name) const {
    const auto found = onMemoryAssetbundleDictionary.find(name);
    return found == onMemoryAssetbundleDictionary.end() ? nullptr : &found->second;
}

void OnMemoryAssetBundleManager::Unload(const std::string& name) {
    const auto found = onMemoryAssetbundleDictionary.find(name);
    if (found == onMemoryAssetbundleDictionary.end()) return;
    found->second.Unload();
    // With two holds the first Unload gives 1 and the bundle stays; the second gives 0 and closes
    // it. An entry nobody held goes from 0 to -1 and is closed too.
    if (found->second.RefCount > 0) return;
    found->second.AssetBundle->Unload();
    onMemoryAssetbundleDictionary.erase(found);
}

void OnMemoryAssetBundleManager::Clear() {
    for (auto& [name, entry] : onMemoryAssetbundleDictionary) entry.AssetBundle->Unload();
    onMemoryAssetbundleDictionary.clear();
}

}  // namespace MirelSDK
