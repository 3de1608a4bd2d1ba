#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "screens/roomlist/ChapterItemBase.h"

// The cell of a finished room: the room's base data and badge (no countdown) and the player's own score
// in it, asked of the server at every binding and written, rounded half to even to two decimals, only
// while the cell still shows the room the reply is for; a reply without a design leaves the score empty.
// A tap opens the past-room page of the room.
class ChapterItemPastRoom : public ChapterItemBase {
public:
    static constexpr const char* kPastRoomWindow = "UIPastRoomDetailedMsgPage";

    // "0.00" of the score rounded half to even.
    static std::string ScoreText(float score);

    void PastRoomItem_Click();

    engine::Ref<engine::Text> _roomTxt;
    engine::Ref<engine::Text> _roomTxtKey;

protected:
    void OnInit(UISceneObjectWrapper& go) override;
    void OnDispose() override;
    void OnUse(const ChapterData& data) override;

private:
    void CreatePastRoomItem();
    void _OnScore(uint64_t binding, const std::any& serverData);

    // Counts the bindings; a reply is written only while its binding is the current one.
    uint64_t _binding = 0;
    // Lets a late reply find out that the cell is gone.
    std::shared_ptr<ChapterItemPastRoom*> _self = std::make_shared<ChapterItemPastRoom*>(this);
};
