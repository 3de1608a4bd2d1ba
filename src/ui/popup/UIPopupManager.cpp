#include "ui/popup/UIPopupManager.h"

std::string UIPopupManager::PopupData::ToString() const {
    return "type:" + std::to_string(static_cast<int>(type)) + ", level:" + std::to_string(level) +
           ", priority:" + std::to_string(priority) +
           ", promotionType:" + std::to_string(static_cast<int>(promotionType));
}
