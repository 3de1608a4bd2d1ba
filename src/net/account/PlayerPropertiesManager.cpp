/*
 * Keeps the player record in memory, with a stored copy that Load reads at start and Save rewrites
 * after each successful fetch. Init and the frame timer both go through Sync, where syncLock
 * allows one request at a time.
 */
#include "net/account/PlayerPropertiesManager.h"

#include <string>

#include "framework/DebugUtil.h"
#include "net/api/APIManager.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace MirelSDK {

void PlayerPropertiesManager::Init(SyncCallback cb) {
    Load();
    Sync(std::move(cb));
}

void PlayerPropertiesManager::Load() {
    if (!engine::Prefs::HasKey(PLAYER_PROPERTIES_KEY)) return;
    const auto bytes = engine::crypto::Base64::Decode(engine::Prefs::GetString(PLAYER_PROPERTIES_KEY));
    ::PlayerProperties stored;
    // Parsed into a local first, so unreadable data leaves the copy in memory untouched.
    if (!bytes || !stored.ParseFromArray(bytes->data(), static_cast<int>(bytes->size()))) {
        engine::Log::Warning("PlayerPropertiesManager: the stored player properties are not readable");
        return;
    }
    playerProperties = std::move(stored);
}

void PlayerPropertiesManager::Save() const {
    // The serialized record is binary, so it is stored as Base64 text.
    engine::Prefs::SetString(PLAYER_PROPERTIES_KEY,
                             engine::crypto::Base64::Encode(playerProperties.SerializeAsString()));
}

void PlayerPropertiesManager::Sync(SyncCallback cb) {
    if (syncLock) {
        if (cb) cb(false);
        return;
    }
    syncLock = true;
    const engine::Ref<PlayerPropertiesManager> self = SelfRef<PlayerPropertiesManager>();
    APIManager::Instance()->Send<CGetPlayerProperties, SGetPlayerProperties>(
        CGetPlayerProperties(),
        [self, cb](const std::shared_ptr<SGetPlayerProperties>& reply) {
            if (!self) return;
            // A reply without a record keeps the previous copy.
            if (reply->has_player_properties()) self->playerProperties = reply->player_properties();
            self->Save();
            // Released before cb runs, so the callback may start another Sync; the failure path
            // keeps the same order.
            self->syncLock = false;
            self->isInitialized = true;
            if (cb) cb(true);
        },
        [self, cb](ErrorCode, const std::string& text, const std::shared_ptr<SGetPlayerProperties>&) {
            DebugUtil::Log(text);
            if (self) self->syncLock = false;
            if (cb) cb(false);
        });
}

void PlayerPropertiesManager::OnFrame(float dt) {
    syncTimer += dt;
    if (syncTimer < SYNC_INTERVAL) return;
    // The surplus is dropped, not carried over: 119.5 s plus a frame of 1 s syncs at 120.5 and
    // restarts from 0. If a fetch is in flight then, this turn is skipped and the next comes a
    // full interval later.
    syncTimer = 0.0f;
    Sync(nullptr);
}

}  // namespace MirelSDK
