/*
 * Builds the two save records, gives them to the save manager and then empties one list in the
 * game's own record.
 */
#include "net/StorageSubSystem.h"

#include <memory>

#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"

void StorageSubSystem::Init() {
    using MirelSDK::StorageManager;
    const StorageManager::Storages storages{std::make_shared<MirelSDK::StorageCommon>(),
                                            std::make_shared<StorageDomora>()};
    const engine::Ref<StorageManager> manager = MirelSDK::Manager<StorageManager>::Instance();
    manager->Init(storages);
    // Comes after Init, which hands over the record looked up here.
    manager->GetStorage<StorageDomora>()->Bi().IsFinishedBiList().Clear();
}

void StorageSubSystem::Release() {}
