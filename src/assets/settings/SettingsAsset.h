#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "assets/settings/SettingsAssetError.h"
#include "platform/assets/BuiltinResources.h"
#include "platform/assets/TextAsset.h"
#include "platform/engine/Log.h"
#include "platform/json/MemberTable.h"

// One settings asset of type T (a record with Members()), loaded from the JSON text asset at a built-in
// resource path on first use and then held. A missing asset is tried again on the next access.
template <class T>
class SettingsAsset {
public:
    // The held asset; throws SettingsAssetError naming `path` when it is missing or unreadable.
    static T& Require(const std::string& path) {
        std::lock_guard lock(m_Lock);
        if (!m_Instance) m_Instance = Load(path);
        if (!m_Instance)
            throw SettingsAssetError("Missing settings asset \"" + path + "\" in the built-in resources");
        return *m_Instance;
    }

    // The held asset, or null when it is missing; an unreadable asset is logged and gives null.
    static T* Find(const std::string& path) {
        std::lock_guard lock(m_Lock);
        try {
            if (!m_Instance) m_Instance = Load(path);
        } catch (const SettingsAssetError& error) {
            engine::Log::Error(error.what());
        }
        return m_Instance.get();
    }

    // Forgets the held asset; the next access loads it again.
    static void Reset() {
        std::lock_guard lock(m_Lock);
        m_Instance.reset();
    }

private:
    // Null when there is no such text asset; throws SettingsAssetError for one that does not read as T.
    static std::unique_ptr<T> Load(const std::string& path) {
        const auto asset = engine::BuiltinResources::Load<engine::TextAsset>(path);
        if (!asset || !asset->Text()) return nullptr;
        auto settings = std::make_unique<T>();
        try {
            T::Members().ReadText(*asset->Text(), *settings);
        } catch (const engine::json::JsonError& error) {
            throw SettingsAssetError("Settings asset \"" + path + "\" cannot be read: " + error.what());
        }
        return settings;
    }

    static inline std::mutex m_Lock;
    static inline std::unique_ptr<T> m_Instance;
};
