#pragma once

#include "screens/roomlist/ChapterItemBase.h"

// The cell of a room whose designs are being voted on: the room's base data and badge (no countdown), a
// fixed caption; a tap opens the room page in its vote mode.
class ChapterItemVoteRoom : public ChapterItemBase {
public:
    void VotingRoomItem_Click();

    engine::Ref<engine::SceneObject> _roomTxtKey;

protected:
    void OnInit(UISceneObjectWrapper& go) override;
    void OnUse(const ChapterData& data) override;

private:
    void CreateVotingRoomItem();
};
