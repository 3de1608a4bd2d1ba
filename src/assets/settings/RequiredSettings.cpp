/*
 * Loads both required settings assets up front, turning the exception of the first that fails into
 * a log line and false; the second is then not tried.
 */
#include "assets/settings/RequiredSettings.h"

#include "assets/settings/AssetConfigController.h"
#include "assets/settings/ConfigurationController.h"
#include "assets/settings/SettingsAssetError.h"
#include "platform/engine/Log.h"

bool RequiredSettings::Load() {
    try {
        ConfigurationController::Instance();
        AssetConfigController::Instance();
        return true;
    } catch (const SettingsAssetError& error) {
        engine::Log::Error(error.what());
        return false;
    }
}
