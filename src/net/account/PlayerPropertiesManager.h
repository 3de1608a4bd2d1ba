#pragma once

#include <functional>

#include "framework/Manager.h"
#include "platform/account.pb.h"
#include "platform/engine/TypeName.h"

namespace MirelSDK {

// A copy of the server's record of the player, fetched with CGetPlayerProperties, kept in the stored
// settings and fetched again every 120 s of frame time from the manager's creation on. Main thread only.
class PlayerPropertiesManager : public Manager<PlayerPropertiesManager> {
public:
    using SyncCallback = std::function<void(bool)>;

    static constexpr float SYNC_INTERVAL = 120.0f;
    static constexpr const char* PLAYER_PROPERTIES_KEY = "PlayerPropertiesPb";

    // Load, then Sync.
    void Init(SyncCallback cb);
    // The stored copy, when there is a readable one.
    void Load();
    void Save() const;
    // One fetch; false at once while one is in flight. cb may be null.
    void Sync(SyncCallback cb);

    bool IsInitialized() const { return isInitialized; }
    bool SyncLock() const { return syncLock; }
    const ::PlayerProperties& PlayerProperties() const { return playerProperties; }

protected:
    void OnFrame(float dt) override;

private:
    float syncTimer = 0.0f;
    bool syncLock = false;
    bool isInitialized = false;
    ::PlayerProperties playerProperties;
};

ENGINE_TYPE_NAME(PlayerPropertiesManager, "MirelSDK.Account.PlayerPropertiesManager")

}  // namespace MirelSDK
