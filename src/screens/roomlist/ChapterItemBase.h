#pragma once

#include <memory>
#include <string>

#include "assets/deco/ResObject.h"
#include "game/cache/ChapterData.h"
#include "game/cache/IChapterItem.h"
#include "home/home_common.pb.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/roomlist/TemplateLook.h"
#include "ui/list/UIListItem.h"

class UIChapterSelectController;

// The base of the room-list cells: a pooled cell of the room list's virtualised lists that shows a
// room's name, type, place, picture and id, and its act-type badge with the room's countdown. While bound
// it is listed in ChapterItemManager. Every binding starts the badge from the template's look, so a pooled
// cell never shows the badge of the room it showed before.
class ChapterItemBase : public UIListItem<ChapterData>, public IChapterItem {
public:
    ~ChapterItemBase() override;

    // The room's act-type badge below `root` ("RoomBonus" with "Pic_Blue", "Pic_Yellow", "TimerGroup" and
    // the text "txt"): a daily (1) or bonus (2) room shows the badge in place of its name; a plain room (0)
    // shows its name and hides the badge. The timer group shows exactly when `showTime`.
    static void SetBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                         const engine::Ref<engine::SceneObject>& roomName, bool showTime);

    void PlayUnLockAnim() override {}
    // Shows the cell with the room's texts, starts loading its picture and names the cell by the room id.
    void SetRoomItemBaseMsg(const engine::Ref<engine::SceneObject>& root);
    // The badge from the template's look, and with `showTime` the room's countdown unless it is a plain room.
    void SetRoomBonus(const engine::Ref<engine::SceneObject>& root, const Room* room,
                      const engine::Ref<engine::SceneObject>& roomName, bool showTime);

    const ChapterData& Data() const { return _chapterData; }
    engine::Ref<engine::SceneObject> RoomNameObject() const;

    engine::Ref<engine::SceneObject> _objChapterItem;
    engine::Ref<engine::Text> _roomName;
    engine::Ref<engine::Text> _roomPlace;
    engine::Ref<engine::Text> _roomType;
    engine::Ref<engine::Image> _roomPic;
    engine::Ref<engine::SceneObject> _Loading;
    engine::Ref<engine::Text> _roomId;
    ChapterData _chapterData;
    engine::Ref<engine::Text> _timerText;
    std::shared_ptr<ResObject> _roomPicResObject;
    engine::Ref<UIChapterSelectController> _uiChapterSelectController;

protected:
    void OnInit(UISceneObjectWrapper& go) override;
    void OnDispose() override;
    void OnUse(const ChapterData& data) override;
    void OnExecute(const ChapterData&) override {}
    void OnSelected(bool) override {}

    // The decimal room id, shown only while the debug switch is on.
    void ShowRoomIdText();

private:
    void _LoadPicture(const Room& room);

    TemplateLook _badgeLook;
    std::string _picUrl;
};
