/*
 * Binds one pooled room-list cell to a room's data and undoes that binding when the cell goes
 * back. OnInit caches the widgets and keeps the untouched template look, OnUse stores the data and
 * registers the cell, and the derived class then calls the Set methods to fill it. OnDispose
 * cancels the picture load, unregisters the cell and hands back the countdown text. The Set
 * methods read the stored room, so OnUse has to come first.
 */
#include "screens/roomlist/ChapterItemBase.h"

#include "assets/CustomDownloadSubsystem.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "framework/DebugUtil.h"
#include "framework/GlobalData.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "game/cache/ChapterItemManager.h"
#include "game/room/RoomManagerSupport.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "screens/roomlist/UIChapterSelectController.h"
#include "ui/window/UIManager.h"

namespace {

using RoomManagerSupport::Localized;

// An empty parent or an unknown path gives an empty reference, so lookups can be chained and
// passed to ShowObject without checks in between.
engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent, const char* path) {
    if (!parent) return {};
    const engine::Ref<engine::Transform> found = parent->GetTransform()->Find(path);
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

void ShowObject(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// The manager was given this object's address in OnUse, so a cell destroyed while still bound has
// to leave its list here too.
ChapterItemBase::~ChapterItemBase() {
    ChapterItemManager::Instance().Remove(this);
}

// The timer group is set before the room is checked, so it follows `showTime` even with a null
// room. An act type other than 0, 1 or 2 leaves name and badge as they were, which is why
// SetRoomBonus restores the template look first.
void ChapterItemBase::SetBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                               const engine::Ref<engine::SceneObject>& roomName, bool showTime) {
    const engine::Ref<engine::SceneObject> badge = Child(root, "RoomBonus");
    ShowObject(Child(badge, "TimerGroup"), showTime);
    if (room == nullptr) return;
    const std::string& actType = room->room_act_type();
    if (actType == "0") {
        ShowObject(roomName, true);
        ShowObject(badge, false);
        return;
    }
    if (actType != "1" && actType != "2") return;
    // Type "1" shows Pic_Blue with the daily text; type "2" shows Pic_Yellow with the bonus text.
    // Exactly one picture is on.
    const bool daily = actType == "1";
    ShowObject(roomName, false);
    ShowObject(badge, true);
    ShowObject(Child(badge, "Pic_Blue"), daily);
    ShowObject(Child(badge, "Pic_Yellow"), !daily);
    if (const engine::Ref<engine::SceneObject> text = Child(badge, "txt")) {
        if (const auto label = text->GetComponent<engine::Text>()) {
            label->SetText(LocaleConfigManager::Registered().GetLocalizedString(
                daily ? "&key.UI_ROOM_ACTTYPE_Daily" : "&key.UI_ROOM_ACTTYPE_Bonus"));
        }
    }
}

void ChapterItemBase::OnInit(UISceneObjectWrapper& go) {
    _objChapterItem = go.GetSceneObject();
    _roomName = go.GetItem<engine::Text>("RoomBaseMsg/RoomName");
    _roomPlace = go.GetItem<engine::Text>("RoomBaseMsg/RoomPlace");
    _roomType = go.GetItem<engine::Text>("RoomBaseMsg/RoomType");
    _roomPic = go.GetItem<engine::Image>("RoomBaseMsg/RoomPic");
    _Loading = go.GetItem("RoomBaseMsg/Loading");
    _roomId = go.GetItem<engine::Text>("RoomId");
    _timerText = go.GetItem<engine::Text>("RoomBonus/TimerGroup/TimerText");
    _uiChapterSelectController = UIManager::Instance()->GetOpenedWindow<UIChapterSelectController>();
    // The look must be kept before the first binding changes it. TimerGroup itself is left out
    // because SetBonus sets its visibility on every call.
    _badgeLook.Keep(RoomNameObject());
    const engine::Ref<engine::SceneObject> badge = Child(_objChapterItem, "RoomBonus");
    _badgeLook.Keep(badge);
    for (const char* path : {"Pic_Blue", "Pic_Yellow", "txt", "TimerGroup/TimerText"})
        _badgeLook.Keep(Child(badge, path));
}

void ChapterItemBase::OnUse(const ChapterData& data) {
    _chapterData = data;
    ChapterItemManager::Instance().Add(this);
}

// The stored URL is the key of the download task, so the task is removed before the URL is
// cleared. The sprite is taken off the image as well, so a reused cell doesn't start with the old
// room's picture.
void ChapterItemBase::OnDispose() {
    if (!_picUrl.empty() && CustomDownloadSubsystem::Instance)
        CustomDownloadSubsystem::Instance->RemoveTask(_picUrl);
    _picUrl.clear();
    ChapterItemManager::Instance().Remove(this);
    if (_roomPicResObject) _roomPicResObject->Dispose();
    _roomPicResObject.reset();
    if (_roomPic) _roomPic->SetSprite(nullptr);
    if (_uiChapterSelectController) _uiChapterSelectController->ReleaseTimerText(_timerText);
}

void ChapterItemBase::SetRoomItemBaseMsg(const engine::Ref<engine::SceneObject>& root) {
    ShowObject(root, true);
    const Room* room = _chapterData.room.get();
    if (!room) return;
    SetText(_roomName, Localized(room->room_name()));
    SetText(_roomType, Localized(room->room_type()));
    SetText(_roomPlace, Localized(room->room_local()));
    _LoadPicture(*room);
    if (root) root->SetName(std::to_string(room->room_id()));
}

// The loading sign stays on until a usable sprite arrives. The picture resource of the previous
// binding is disposed before a new one is requested.
void ChapterItemBase::_LoadPicture(const Room& room) {
    ShowObject(_Loading, true);
    if (_roomPicResObject) _roomPicResObject->Dispose();
    _roomPicResObject.reset();
    NewDecoAssetManager* assets = NewDecoAssetManager::Instance;
    if (!assets) return;
    try {
        // Kept in the member before the request starts, because OnDispose needs it to cancel the
        // task.
        _picUrl = PathManager::GetFullUrlFormResPath(room.thumbnail_full_url());
        // The callback captures the image and the loading sign by value instead of `this`, so it
        // doesn't touch the cell object when it runs.
        _roomPicResObject = assets->GetRes<engine::Sprite>(
            _picUrl, [image = _roomPic, loading = _Loading](const std::shared_ptr<engine::Object>& asset) {
                std::shared_ptr<engine::Sprite> sprite = engine::AsUsable<engine::Sprite>(asset);
                if (!sprite) return;
                if (image) image->SetSprite(std::move(sprite));
                ShowObject(loading, false);
            });
    } catch (const std::exception& error) {
        // A failed request is only logged; the cell keeps its texts and its loading sign.
        MirelSDK::DebugUtil::LogError(error.what());
    }
}

void ChapterItemBase::SetRoomBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                                   const engine::Ref<engine::SceneObject>& roomName, bool showTime) {
    _badgeLook.Restore();
    SetBonus(root, room, roomName, showTime);
    // With `showTime` on, a type "2" room gets a countdown, while a type "0" room returns here.
    if (!room || room->room_act_type() == "0" || !showTime || !_uiChapterSelectController) return;
    _uiChapterSelectController->StartTimeCout(_timerText, _chapterData.room);
}

void ChapterItemBase::ShowRoomIdText() {
    if (!_roomId) return;
    // The text is filled in even while the switch hides it.
    if (_chapterData.room) _roomId->SetText(std::to_string(_chapterData.room->room_id()));
    _roomId->GetSceneObject()->SetActive(GlobalData::g_ShowId);
}

engine::Ref<engine::SceneObject> ChapterItemBase::RoomNameObject() const {
    return _roomName ? _roomName->GetSceneObject() : engine::Ref<engine::SceneObject>();
}
