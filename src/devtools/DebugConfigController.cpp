/*
 * Finds the debug settings by their resource path and ties the JSON key "_maxEnergy" to the field
 * of the same name.
 */
#include "devtools/DebugConfigController.h"

#include "assets/settings/SettingsAsset.h"

namespace MirelSDK {

DebugConfigController* DebugConfigController::Instance() {
    return SettingsAsset<DebugConfigController>::Find(DebugConfigControllerPath);
}

const engine::json::MemberTable<DebugConfigController>& DebugConfigController::Members() {
    static const engine::json::MemberTable<DebugConfigController> table{{"_maxEnergy", &DebugConfigController::_maxEnergy}};
    return table;
}

}  // namespace MirelSDK
