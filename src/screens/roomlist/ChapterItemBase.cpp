#include "screens/roomlist/ChapterItemBase.h"

#include "assets/LocaleConfigManager.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

namespace {

engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent, const char* path) {
    if (!parent) return {};
    const engine::Ref<engine::Transform> found = parent->GetTransform()->Find(path);
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void ChapterItemBase::SetBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                               const engine::Ref<engine::SceneObject>& roomName, bool showTime) {
    const engine::Ref<engine::SceneObject> badge = Child(root, "RoomBonus");
    SetActive(Child(badge, "TimerGroup"), showTime);
    if (room == nullptr) return;
    const std::string& actType = room->room_act_type();
    if (actType == "0") {
        SetActive(roomName, true);
        SetActive(badge, false);
        return;
    }
    if (actType != "1" && actType != "2") return;
    const bool daily = actType == "1";
    SetActive(roomName, false);
    SetActive(badge, true);
    SetActive(Child(badge, "Pic_Blue"), daily);
    SetActive(Child(badge, "Pic_Yellow"), !daily);
    if (const engine::Ref<engine::SceneObject> text = Child(badge, "txt")) {
        if (const auto label = text->GetComponent<engine::Text>()) {
            label->SetText(LocaleConfigManager::Registered().GetLocalizedString(
                daily ? "&key.UI_ROOM_ACTTYPE_Daily" : "&key.UI_ROOM_ACTTYPE_Bonus"));
        }
    }
}
