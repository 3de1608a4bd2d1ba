/*
 * Shows a finished room in a pooled cell and asks the server for the player's score each time the
 * cell is bound. OnUse numbers the binding and fills the cell, and the reply comes back through
 * _OnScore with the number it was asked under. A reply is written only while that number is still
 * current, so a cell reused for another room never takes the earlier room's score.
 */
#include "screens/roomlist/ChapterItemPastRoom.h"

#include <cmath>

#include "framework/text/Culture.h"
#include "framework/text/NumberFormat.h"
#include "game/cache/RoomSolution.h"
#include "game/commands/ServerCMD.h"
#include "game/room/RoomManagerSupport.h"
#include "ui/window/UIManager.h"

std::string ChapterItemPastRoom::ScoreText(float score) {
    // Rounds on whole hundredths in the default rounding mode: 4.125 becomes 412.5, then 412, and
    // is written as "4.12".
    const double hundredths = std::nearbyint(static_cast<double>(score) * 100);
    return NumberFormat::Format(Culture::Current(), hundredths / 100, "0.00");
}

void ChapterItemPastRoom::OnInit(UISceneObjectWrapper& go) {
    ChapterItemBase::OnInit(go);
    _roomTxt = go.GetItem<engine::Text>("RoomBaseMsg/RoomTxt");
    _roomTxtKey = go.GetItem<engine::Text>("RoomBaseMsg/RoomTxtKey");
    go.BindButton([this](auto) { PastRoomItem_Click(); });
}

void ChapterItemPastRoom::OnUse(const ChapterData& data) {
    ChapterItemBase::OnUse(data);
    // Has to come before CreatePastRoomItem, whose request captures the number.
    ++_binding;
    CreatePastRoomItem();
}

void ChapterItemPastRoom::OnDispose() {
    // A reply still under way no longer matches once the cell is disposed, even if the object
    // lives on.
    ++_binding;
    ChapterItemBase::OnDispose();
}

void ChapterItemPastRoom::CreatePastRoomItem() {
    ShowRoomIdText();
    if (const Room* room = _chapterData.room.get()) {
        SetRoomItemBaseMsg(_objChapterItem);
        SetRoomBonus(_objChapterItem, room, RoomNameObject(), false);
        ServerCMD::GetPlayerFinishedSolutionByBoomId(static_cast<int32_t>(room->room_id()),
                                                     [self = std::weak_ptr<ChapterItemPastRoom*>(_self),
                                                      binding = _binding](const std::any& serverData) {
                                                         // The weak pointer expires with the cell, so a reply
                                                         // that comes after destruction touches nothing.
                                                         if (const auto cell = self.lock())
                                                             (*cell)->_OnScore(binding, serverData);
                                                     });
    }
    if (_roomTxt) _roomTxt->SetText("");
    if (_roomTxtKey) {
        _roomTxtKey->GetSceneObject()->SetActive(true);
        _roomTxtKey->SetText(RoomManagerSupport::Localized("&key.UI_ROOM_FINISHED_Result"));
    }
}

void ChapterItemPastRoom::_OnScore(uint64_t binding, const std::any& serverData) {
    if (binding != _binding || !_roomTxt) return;
    // The pointer form of any_cast gives null for another type instead of throwing.
    const auto* solution = std::any_cast<std::shared_ptr<RoomSolution>>(&serverData);
    if (!solution || !*solution) return;
    _roomTxt->SetText(ScoreText((*solution)->Score()));
}

void ChapterItemPastRoom::PastRoomItem_Click() {
    if (!_chapterData.room) return;
    UIManager::Instance()->OpenWindow(kPastRoomWindow, UIWindowType::PopupTip, UIWindowLayer::Tips,
                                      UIWindowArgs::Of(static_cast<uint32_t>(_chapterData.room->room_id())));
}
