/*
 * Shows a room open for voting; each binding refills the cell, and a tap opens the room's page.
 * The bonus call runs even for a cell without a room and is then given a null pointer, while the
 * base data and the tap need a room.
 */
#include "screens/roomlist/ChapterItemVoteRoom.h"

#include "screens/roompage/UIRoomDetailedMsgPageController.h"

void ChapterItemVoteRoom::OnInit(UISceneObjectWrapper& go) {
    ChapterItemBase::OnInit(go);
    _roomTxtKey = go.GetItem("RoomBaseMsg/RoomTxtKey");
    go.BindButton([this](auto) { VotingRoomItem_Click(); });
}

void ChapterItemVoteRoom::OnUse(const ChapterData& data) {
    ChapterItemBase::OnUse(data);
    CreateVotingRoomItem();
}

void ChapterItemVoteRoom::CreateVotingRoomItem() {
    ShowRoomIdText();
    if (_roomTxtKey) _roomTxtKey->SetActive(true);
    if (_chapterData.room) SetRoomItemBaseMsg(_objChapterItem);
    SetRoomBonus(_objChapterItem, _chapterData.room.get(), RoomNameObject(), false);
}

void ChapterItemVoteRoom::VotingRoomItem_Click() {
    if (!_chapterData.room) return;
    UIRoomDetailedMsgPageController::ShowRoomDetailMsgUI(_chapterData.room->room_id(),
                                                         UIRoomDetailedMsgPageController::ShowType::Vote);
}
