#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "assets/LocaleConfigManager.h"
#include "framework/text/Culture.h"
#include "framework/text/DotNetFormat.h"
#include "game/player/UserData.h"
#include "platform/engine/Log.h"

// Small helpers shared by the files of RoomManager.
namespace RoomManagerSupport {

// The engine's error line, its composite format filled invariantly.
template <class... A>
void Error(std::string_view format, A&&... args) {
    engine::Log::Error(DotNetFormat::Format(Culture::Invariant(), format, std::forward<A>(args)...));
}

// The text of a key, or the key while no locale table is registered.
inline std::string Localized(const std::string& key) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(key) : key;
}

inline int32_t OwnedCount(int32_t itemId) {
    return UserData::Instance ? UserData::Instance->GetItemOwnedCount(itemId) : 0;
}

}  // namespace RoomManagerSupport
