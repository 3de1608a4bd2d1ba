/*
 * Runs a batch of votes from the waiting panel to the closing box. ReFreshWaiting obtains the room
 * and its pairs of designs, BtnGo_Click opens the voting panel, and each accepted vote advances
 * _solutionIndex, plays an animation and leads to the next pair or to the end of the batch.
 * Replies to votes arrive independently of the animation, so _votesOut and _batchEndWaiting hold
 * the end back until they are in. Confirming the closing box clears the cached batch and returns
 * to the waiting panel for another one.
 */
#include "screens/vote/UIVoteController.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "analytics/BIBase.h"
#include "analytics/BIGameEvent.h"
#include "analytics/BIItemChangeReason.h"
#include "assets/LocaleConfigManager.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableAdsConfig.h"
#include "assets/tables/rows/TableMixConfig.h"
#include "assets/tables/rows/TableNewUser.h"
#include "assets/tables/rows/TableRating_Guide.h"
#include "framework/utils/StringUtils.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/CachedVoteData.h"
#include "game/cache/RoomSolution.h"
#include "game/player/UserData.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/common/HiddenLobbyBottom.h"
#include "screens/homeshow/UIHomeShowController.h"
#include "screens/roomlist/ChapterItemBase.h"
#include "screens/roompage/CommitRoadOffers.h"
#include "screens/vote/VoteWindowAsset.h"
#include "ui/GuideSyetem.h"
#include "ui/common/Global.h"
#include "ui/lobby/UIPublicRewardPanelController.h"
#include "ui/window/UIManager.h"

namespace {

// Five pairs take up to ten rows of the rating guide table.
constexpr int kFakePairs = 5;
constexpr int32_t kEnergyId = 1001;
constexpr const char* kAlreadyRateKey = "&key.UI_RATING_SHOW_RATINGSTATUS_AlreadyRate";

void ReportFunnel(BiEventHome::GameEventType event, bool isAuto = true) {
    BIGameEvent::SetData(event, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, isAuto);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string Localised(const std::string& key) {
    return LocaleConfigManager::Registered().GetLocalizedString(key);
}

// Parses independently of the locale, so the decimal sign is always a point. Reading stops at the
// first character that does not fit, and text without a number leaves 0: "4.5" gives 4.5, "4.5x"
// also 4.5, and "" gives 0.
float ParseRating(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

template <class T>
std::optional<T> FirstRow() {
    // This is the row whose id is 1, whatever its position in the table; a table without that id
    // gives an empty optional.
    return MirelSDK::TableManager::Instance()->GetTableByID<T>(1);
}

}  // namespace

void UIVoteController::PrivateAwake() {
    // The window asset decides whether the first batch is the built-in one. Without that component
    // the flag keeps its default.
    if (const auto asset = GetSceneObject()->GetComponent<VoteWindowAsset>())
        _useFakeData = asset->_useFakeData;
    Waiting = GetItem("Waiting");
    Voting = Global::GetParObjByPlatform(GetSceneObject(), "VotingIPAD", "Voting");
    _goLoading = GetItem("Loading", Waiting);
    _waitingVoteRoom = GetItem("WaitingvoteRoom", Waiting);
    _roomPicLoading = GetItem("WaitingvoteRoom/RoomBaseMsg/Loading", Waiting);
    _roomName = GetItem<engine::Text>("WaitingvoteRoom/RoomBaseMsg/RoomName", Waiting);
    _roomType = GetItem<engine::Text>("WaitingvoteRoom/RoomBaseMsg/RoomType", Waiting);
    _roomPlace = GetItem<engine::Text>("WaitingvoteRoom/RoomBaseMsg/RoomPlace", Waiting);
    _roomDescribe = GetItem<engine::Text>("WaitingvoteRoom/RoomDescribe", Waiting);
    _roomBonus = GetItem("RoomBonus", _waitingVoteRoom);
    _chooseText = GetItem<engine::Text>("ChooseText", Voting);
    _votingAnimationObj = GetItem("VotingAnimation", Voting);
    _guideTarget = GetItem("GuideTarget", Voting);

    // The callbacks below hold this reference and test it instead of capturing this, so a tap or
    // reply after the window has gone does nothing.
    const auto self = SelfRef<UIVoteController>();
    const auto go = [self](auto) {
        if (self) self->BtnGo_Click();
    };
    _btnGo = BindEvent("BtnGo", go, Waiting);
    // A tap on the room picture starts voting just as the go button does.
    _roomPic = BindEvent("WaitingvoteRoom/RoomBaseMsg/RoomPic", go, Waiting);
    // Turns a member function into a card's button handler. Both cards share the same three
    // methods, which tell the cards apart by the name of the reported button.
    const auto handler = [self](void (UIVoteController::*click)(const engine::Ref<engine::SceneObject>&)) {
        return [self, click](const engine::Ref<engine::SceneObject>& button) {
            if (self) ((*self).*click)(button);
        };
    };
    const auto card = [&](const char* name, SolutionPlace place) {
        return std::make_unique<ClassPlayerObj>(
            GetItem(name, Voting), place, handler(&UIVoteController::btnInfo_Click),
            handler(&UIVoteController::btnShare_Click), handler(&UIVoteController::btnVote_Click));
    };
    _classPlayerObj1 = card("Player1", SolutionPlace::Up);
    _classPlayerObj2 = card("Player2", SolutionPlace::Down);
}

void UIVoteController::OnOpenWindow(const UIWindowArgs&) {
    if (Global::IsQiLiuHai()) {
        LowerForNotch(Waiting);
        LowerForNotch(Voting);
    }
    _listResObject.clear();
    SetActive(Waiting, true);
    SetActive(Voting, false);
    // Needs the first card and its picture, which PrivateAwake has created by now.
    SizeGuideTarget();
    ReFreshWaiting();
    ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_ENTER_VOTE_GUIDE);
}

// Moves the panel's top edge down and leaves its bottom edge alone. The shift adds to the present
// offset, so it must run once per panel object.
void UIVoteController::LowerForNotch(const engine::Ref<engine::SceneObject>& panel) const {
    const engine::Ref<engine::RectTransform> rect =
        panel ? engine::RectTransform::Of(panel) : engine::Ref<engine::RectTransform>();
    if (rect) rect->SetOffsetMax(rect->OffsetMax() - glm::vec2(0, Global::IphoneXoffset.y));
}

// Makes the guide's target as wide as one picture and twice as high, so that it spans both cards:
// a 600 by 400 picture gives 600 by 800. It changes the size but not the position.
void UIVoteController::SizeGuideTarget() {
    const engine::Ref<engine::SceneObject> picture = _classPlayerObj1->_roomImage;
    const engine::Ref<engine::RectTransform> target =
        _guideTarget ? engine::RectTransform::Of(_guideTarget) : engine::Ref<engine::RectTransform>();
    if (!picture || !target) return;
    const glm::vec2 size = engine::RectTransform::Of(picture)->Size();
    target->SetSizeDelta({size.x, size.y * 2});
}

// Entry to the waiting panel on opening, after a confirmed batch and after a skipped one. The
// index starts at 0 and OnVoteRoom replaces it when the server's batch is partly voted. In the
// built-in case the room is shown at once, and its pairs are made later by BtnGo_Click.
void UIVoteController::ReFreshWaiting() {
    SetInitWaiting();
    _solutionIndex = 0;
    if (_useFakeData) {
        const auto newUser = FirstRow<TableNewUser>();
        _voteRoom = newUser ? CachedDataRoomList::Instance().GetRoomData(newUser->GuideRating_Room) : nullptr;
        SetVoteRoomUiElement();
        return;
    }
    const auto self = SelfRef<UIVoteController>();
    CachedVoteData::Instance().GetVoteRoom(
        true, [self](const std::shared_ptr<VoteRoomData>& voteRoom, const CachedVoteData::Pairs& pairs) {
            if (self) self->OnVoteRoom(voteRoom, pairs);
        });
}

// Takes over the room, the pairs and the progress together. Without a room it returns before
// touching them, and the waiting panel keeps its busy mark and hidden go button.
void UIVoteController::OnVoteRoom(const std::shared_ptr<VoteRoomData>& voteRoom,
                                  const CachedVoteData::Pairs& pairs) {
    if (!voteRoom || !voteRoom->VoteRoom) {
        if (pairs) Global::LogError("网络出错，拉取服务器数据失败");
        return;
    }
    _listArrRoomSolution = pairs ? *pairs : SolutionPairs();
    _voteRoom = voteRoom->VoteRoom;
    // Resumes where voting stopped: a count of 3 makes the pair at index 3, the fourth, the next
    // one shown.
    _solutionIndex = voteRoom->VoteCount;
    // A batch voted to its end but never confirmed has nothing left: it is confirmed, without its reward.
    if (!_listArrRoomSolution.empty() && _solutionIndex >= PairCount() && !_finishedBatchSkipped) {
        // Set before the refresh, because the reply may come back into this method. The flag
        // allows a single skip, so a finished batch returned again cannot make the two methods
        // call each other without end.
        _finishedBatchSkipped = true;
        CachedVoteData::Instance().ClearCachedData();
        ReFreshWaiting();
        return;
    }
    SetVoteRoomUiElement();
}

// Hides or empties whatever belongs to the former room, so nothing of it shows while the next one
// is being fetched.
void UIVoteController::SetInitWaiting() {
    SetActive(_goLoading, true);
    SetActive(_roomPicLoading, true);
    SetActive(_roomPic, false);
    SetActive(_btnGo, false);
    SetActive(_roomBonus, false);
    for (const auto& text : {_roomName, _roomType, _roomPlace, _roomDescribe}) SetText(text, "");
}

void UIVoteController::SetVoteRoomUiElement() {
    if (!_voteRoom) {
        Global::LogError("评分方案 _voteRoom为空");
        return;
    }
    try {
        const Room& room = *_voteRoom;
        const CachedDataRoomList::RoomPtr record = CachedDataRoomList::Instance().GetRoomData(room.room_id());
        ChapterItemBase::SetBonus(
            _waitingVoteRoom, record.get(),
            _roomName ? _roomName->GetSceneObject() : engine::Ref<engine::SceneObject>(), false);
        if (NewDecoAssetManager* assets = NewDecoAssetManager::Instance) {
            // The callback copies the two references it needs and nothing of the controller.
            const engine::Ref<engine::SceneObject> picture = _roomPic;
            const engine::Ref<engine::SceneObject> loading = _roomPicLoading;
            _listResObject.push_back(assets->GetRes<engine::Sprite>(
                PathManager::GetFullUrlFormResPath(room.thumbnail_full_url()),
                [picture, loading](const std::shared_ptr<engine::Object>& asset) {
                    std::shared_ptr<engine::Sprite> sprite = engine::AsUsable<engine::Sprite>(asset);
                    // An unusable picture leaves the busy mark on and the room picture hidden.
                    if (!sprite || !picture) return;
                    if (const auto image = picture->GetComponent<engine::Image>())
                        image->SetSprite(std::move(sprite));
                    picture->SetActive(true);
                    SetActive(loading, false);
                }));
        }
        SetText(_roomName, room.room_name());
        SetText(_roomType, room.room_type());
        SetText(_roomPlace, room.room_local());
        SetText(_roomDescribe, room.room_des());
        // The go button appears only after the texts are filled. An exception above skips this
        // step, so a half-filled room cannot be started.
        SetActive(_btnGo, true);
        SetActive(_goLoading, false);
    } catch (const std::exception& error) {
        Global::LogError(error.what());
    }
}

std::string UIVoteController::AlreadyRateText() const {
    return Localised(kAlreadyRateKey);
}

// Opens the voting panel. The 0 in the progress text is provisional: SetSolution writes the real
// index, so a batch of 5 resumed at 3 changes from "0/5" to "3/5".
void UIVoteController::BtnGo_Click() {
    SetActive(_goLoading, true);
    SetActive(_btnGo, false);
    SetText(_chooseText,
            AlreadyRateText() + " 0/" + (_listArrRoomSolution.empty() ? "" : std::to_string(PairCount())));
    ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_ENTER_VOTE);
    // Has to precede SetSolution, which reads the list.
    if (_useFakeData) _listArrRoomSolution = CreatFakeListRoomSolution();
    SetSolution();
}

// Spreads the table rows over the pairs in order, first Up and then Down. It returns five pairs in
// any case, and missing rows leave null designs: with 7 rows the pair at index 3 has just its
// first design and the one at index 4 has none.
std::vector<UIVoteController::SolutionPair> UIVoteController::CreatFakeListRoomSolution() const {
    std::vector<SolutionPair> pairs(kFakePairs);
    const std::vector<TableRating_Guide> rows =
        MirelSDK::TableManager::Instance()->GetTable<TableRating_Guide>();
    for (size_t k = 0; k < rows.size() && k < 2 * kFakePairs; ++k) {
        auto design = std::make_shared<RoomSolution>(std::make_shared<RoomDetail>(), 0);
        design->ResultImgUrl(rows[k].Design_Resource);
        design->Score(ParseRating(rows[k].Rating));
        design->PlayerName("user_" + rows[k].Player_Name);
        // Row 5 goes to pair 2, side 1, which is the Down design of the third pair.
        pairs[k / 2][k % 2] = std::move(design);
    }
    return pairs;
}

void UIVoteController::SetSolution() {
    SetActive(_goLoading, false);
    SetActive(_btnGo, true);
    SetActive(Waiting, false);
    SetActive(Voting, true);
    // Passing over comes first because it may move the index to the end. Then there is no pair
    // left to show, ResetVoting is left out and FinishBatch closes the batch below.
    const bool passedToTheEnd = PassOverPairsWithoutDesigns() && _solutionIndex >= PairCount();
    if (!passedToTheEnd) ResetVoting();
    ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_START_VOTE_RULE_GUIDE);
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click(nullptr);
    if (passedToTheEnd) FinishBatch();
}

// Moves the index past pairs that lack a design, and returns whether it moved. With index 1, and
// pairs 1 and 2 incomplete, it stops at 3. A skipped pair cannot be voted on, so the batch is
// marked as failed and ends with the failure box instead of the reward. The built-in batch is left
// as it is.
bool UIVoteController::PassOverPairsWithoutDesigns() {
    if (_useFakeData) return false;
    const int first = _solutionIndex;
    while (_solutionIndex >= 0 && _solutionIndex < PairCount() &&
           !(_listArrRoomSolution[_solutionIndex][0] && _listArrRoomSolution[_solutionIndex][1]))
        ++_solutionIndex;
    if (_solutionIndex == first) return false;
    _voteFailed = true;
    CachedVoteData::Instance().RefreshVoteCount(_solutionIndex);
    SetChooseText(_solutionIndex);
    return true;
}

// Loads the current pair into the cards. They are reset first, which blocks voting until both new
// pictures are shown.
void UIVoteController::ResetVoting() {
    _classPlayerObj1->Reset();
    _classPlayerObj2->Reset();
    SetChooseText(_solutionIndex);
    if (_solutionIndex < 0 || _solutionIndex >= PairCount()) {
        Global::LogError("_listArrRoomSolution has no item");
        return;
    }
    const SolutionPair& pair = _listArrRoomSolution[_solutionIndex];
    _roomSolution1 = pair[0];
    _roomSolution2 = pair[1];
    for (const auto& [card, design] : {std::pair{_classPlayerObj1.get(), _roomSolution1},
                                       std::pair{_classPlayerObj2.get(), _roomSolution2}}) {
        // A handle comes back only when a download was requested. Handles gather in the list and
        // are disposed in OnDestroy.
        if (auto handle = card->SetSolutionData(_useFakeData, design, nullptr))
            _listResObject.push_back(std::move(handle));
    }
}

// Writes the progress as index over total, such as "2/5" after the label. With an empty list the
// total is left blank.
void UIVoteController::SetChooseText(int index) {
    SetText(_chooseText, AlreadyRateText() + " " + std::to_string(index) + "/" +
                             (_listArrRoomSolution.empty() ? "" : std::to_string(PairCount())));
}

// Finds the design of the current pair by the button's name. A null button or an unknown name
// gives null, which the callers treat as nothing to do.
std::shared_ptr<RoomSolution> UIVoteController::SolutionOf(
    const engine::Ref<engine::SceneObject>& button) const {
    if (!button) return nullptr;
    if (button->Name() == SolutionPlaceName(SolutionPlace::Up)) return _roomSolution1;
    if (button->Name() == SolutionPlaceName(SolutionPlace::Down)) return _roomSolution2;
    return nullptr;
}

// Accepts one vote: marks the hearts, sends the vote, advances the index and starts the animation.
// The designs in _roomSolution1 and _roomSolution2 remain those of the voted pair until
// ResetVoting replaces them, so the animation still gets the right two.
void UIVoteController::btnVote_Click(const engine::Ref<engine::SceneObject>& button) {
    // Both pictures must be on screen, so no vote is given on a design that has not been seen.
    if (!_classPlayerObj1->PlayerPicIsShow || !_classPlayerObj2->PlayerPicIsShow) return;
    // The batch's last pair has had its vote.
    if (_solutionIndex >= PairCount()) return;
    const std::string side = button ? button->Name() : "";
    const bool up = side == SolutionPlaceName(SolutionPlace::Up);
    if (!up && side != SolutionPlaceName(SolutionPlace::Down)) return;
    ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_ROOM);
    if (GuideSyetem::Instance) GuideSyetem::Instance->HideDialogue();
    _classPlayerObj1->SetBtnVoteState(up);
    _classPlayerObj2->SetBtnVoteState(!up);
    const std::shared_ptr<RoomSolution>& chosen = up ? _roomSolution1 : _roomSolution2;
    const std::shared_ptr<RoomSolution>& other = up ? _roomSolution2 : _roomSolution1;
    if (!_useFakeData && chosen && other) SendVote(*chosen, *other);
    ++_solutionIndex;
    // The new count is handed over before the animation starts, so progress does not depend on the
    // animation reaching its end.
    CachedVoteData::Instance().RefreshVoteCount(_solutionIndex);
    SetChooseText(_solutionIndex);
    // Done before the animation, so PlayAnimOver already sees whether a votable pair remains.
    PassOverPairsWithoutDesigns();
    // Holds just once per batch, when the vote on pair 4 of five moves the index to 5; the range
    // test above turns later taps away.
    if (_useFakeData && _solutionIndex == PairCount()) ServerCMD::GetFakeVoteReward();
    PlayAnim(0, 0, side);
}

void UIVoteController::SendVote(const RoomSolution& chosen, const RoomSolution& other) {
    // Counted before the request goes out, so that a reply arriving within the call still finds
    // its vote counted.
    ++_votesOut;
    const auto self = SelfRef<UIVoteController>();
    ServerCMD::Vote(chosen.RecordId(), other.RecordId(), chosen.RoomId(), [self](bool success) {
        if (self) self->OnVoteAnswered(success);
    });
}

// One failed vote marks the whole batch as failed. With two votes out, the first reply leaves one
// and returns; the second brings the count to 0 and closes the batch, provided that PlayAnimOver
// is already waiting. If it is not, PlayAnimOver finds the count at 0 and closes the batch itself.
void UIVoteController::OnVoteAnswered(bool success) {
    --_votesOut;
    if (!success) _voteFailed = true;
    if (_votesOut > 0 || !_batchEndWaiting) return;
    _batchEndWaiting = false;
    // Gives back the lock that PlayAnimOver took for the wait.
    _inputLock.Release();
    FinishBatch();
}

void UIVoteController::PlayAnim(float, float, const std::string& UpOrDown) {
    // Kept in a member because OnFixedFrame has to advance the animation after this method
    // returns.
    votingAnimation = std::make_shared<VotingAnimation>(_votingAnimationObj, _roomSolution1, _roomSolution2);
    // Held until PlayAnimOver, so there can be no second vote during the animation.
    _inputLock.Take();
    votingAnimation->RunLogic(
        [self = SelfRef<UIVoteController>()] {
            if (self) self->PlayAnimOver();
        },
        UpOrDown);
}

// Goes on to the next pair, waits for outstanding replies, or closes the batch. The lock is
// released first; the routine and the wait each take it anew.
void UIVoteController::PlayAnimOver() {
    _inputLock.Release();
    if (_solutionIndex < PairCount()) {
        StartRoutine(PlayReduceAnim(SelfRef<UIVoteController>()));
        return;
    }
    if (_votesOut > 0) {
        // The reward waits for the vote replies; nothing is touched meanwhile.
        _batchEndWaiting = true;
        _inputLock.Take();
        return;
    }
    FinishBatch();
}

void UIVoteController::FinishBatch() {
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click(nullptr);
    const auto self = SelfRef<UIVoteController>();
    const auto sure = [self] {
        if (self) self->ClickMsgboxSure();
    };
    // Tested first, so a failed batch never reaches the reward, however much energy the player
    // holds.
    if (_voteFailed) {
        Global::ShowMsgBox("&key.UI_POPUP_FAILED_Title", "&key.UI_POPUP_REWARDS_FAILED_Content",
                           "&key.UI_BUTTON_OK", sure, false, nullptr, true);
        return;
    }
    const auto newUser = FirstRow<TableNewUser>();
    const int64_t maxEnergy = newUser ? newUser->MaxEnergy : 0;
    // With a limit of 100, a balance of 100 gets the full-energy box and 99 goes on to the reward.
    // A missing table row makes the limit 0, which a balance of 0 already meets.
    if (UserData::Instance && UserData::Instance->getRes(kEnergyId) >= maxEnergy) {
        Global::ShowMsgBox("&key.UI_RATING_REWARDPOPUP_Title", "&key.UI_RATING_REWARDFULLENERGY_Content",
                           "&key.UI_BUTTON_OK", sure, false, nullptr, true);
        return;
    }
    ShowReward();
}

// Shows the reward and reports it; the balance is read here but not increased.
void UIVoteController::ShowReward() {
    const auto mixConfig = FirstRow<TableMixConfig>();
    const AwardItem reward = StringUtils::StringToAward(mixConfig ? mixConfig->RoomRatingReward : "");
    const int64_t held = UserData::Instance ? UserData::Instance->getRes(reward.id) : 0;
    // While the vote bags are still on their way the balance may not hold the reward yet.
    const auto before =
        static_cast<uint64_t>(std::max<int64_t>(0, held - static_cast<int64_t>(reward.count)));
    BIItemChangeReason::SetData(BiEventHome::ITEM_CHANGE_REASON_VOTE_REWARD, BiEventHome::GAME_POSITION_NONE,
                                BIBase::GetBiItemType(reward.id), reward.count, before, 0,
                                BIBase::FunitureTypeByItemId(reward.id), 0, "", "", "");
    ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE, false);
    const auto adsConfig = FirstRow<TableAdsConfig>();
    const auto self = SelfRef<UIVoteController>();
    UIPublicRewardPanelController::Popup(
        reward,
        [self] {
            if (self) self->ClickMsgboxSure();
        },
        &UIVoteController::ClickMsgboxVideoBtn, "", "", "",
        CommitRoadOffers::Get().CanShowRewardVideo(CommitRoadOffers::AdPlace::VotingAds),
        adsConfig ? adsConfig->VAdsRatingRewards : "");
}

// Grows the two pictures of the next pair from nothing to full size. The reference is taken by
// value so that the coroutine keeps its own copy; the caller's temporary is gone by the time the
// routine resumes.
engine::Routine UIVoteController::PlayReduceAnim(engine::Ref<UIVoteController> self) {
    self->_inputLock.Take();
    ClassPlayerObj& card1 = *self->_classPlayerObj1;
    ClassPlayerObj& card2 = *self->_classPlayerObj2;
    // Shrunk before ResetVoting, so the new pair is never seen at full size ahead of the growth.
    card1.SetImageLocalScale({0, 0, 0});
    card2.SetImageLocalScale({0, 0, 0});
    self->ResetVoting();
    // The step is added per frame and not scaled by elapsed time: a step of 0.25 would need four
    // frames. The z scale stays 0 during the growth.
    const glm::vec3 growth{kReduceSpeed, kReduceSpeed, 0};
    // Testing the first card is enough, as both start at 0 and take the same steps. Without a
    // picture the scale reads as 1 and the loop is skipped.
    while (card1.GetImageLocalScale().x < 1) {
        card1.SetImageLocalScale(card1.GetImageLocalScale() + growth);
        card2.SetImageLocalScale(card2.GetImageLocalScale() + growth);
        co_await engine::NextFrame{};
    }
    // Removes an overshoot of the last step and brings z back to 1.
    card1.SetImageLocalScale({1, 1, 1});
    card2.SetImageLocalScale({1, 1, 1});
    self->_inputLock.Release();
}

// Confirms the finished batch and starts over. Clearing the built-in flag here means that the
// following batches come from the server.
void UIVoteController::ClickMsgboxSure() {
    try {
        ReportFunnel(BiEventHome::GAME_EVENT_FUNNEL_FIRST_VOTE_COMPLETE_CONFIRM);
        SetActive(Waiting, true);
        SetActive(Voting, false);
        _useFakeData = false;
        _voteFailed = false;
        // Cleared before the refresh, so that the refresh does not pick up the batch just
        // finished.
        CachedVoteData::Instance().ClearCachedData();
        ReFreshWaiting();
    } catch (const std::exception& error) {
        Global::LogError(error.what());
    }
}

void UIVoteController::ClickMsgboxVideoBtn() {
    using AdPlace = CommitRoadOffers::AdPlace;
    // Nothing of the window is captured, so the reward can still be requested after the window has
    // closed. The request is made from the video's callback, not from the tap.
    CommitRoadOffers::Get().TryShowRewardedVideo(
        AdPlace::VotingAds, [] { CommitRoadOffers::Get().GetWatchVideoServerReward(AdPlace::VotingAds); });
}

void UIVoteController::btnInfo_Click(const engine::Ref<engine::SceneObject>& button) {
    if (_useFakeData) return;
    std::shared_ptr<RoomSolution> design = SolutionOf(button);
    if (!design) return;
    UIManager::Instance()->OpenWindow(UIHomeShowController::kWindowName, UIWindowType::PopupTip,
                                      UIWindowLayer::Normal, UIWindowArgs::Of(std::move(design), false));
    HiddenLobbyBottom bottom;
    bottom.Hide();
    // The action owns a copy of the hidden-bottom state and is mutable because Restore may change
    // it. It refers to nothing in this screen, so it works without it.
    Global::SetLobbyTopBackBtn(true, [bottom]() mutable {
        // When there is nothing to restore, the action ends without closing the window or touching
        // the back button.
        if (!bottom.Restore()) return;
        UIManager::Instance()->CloseWindow(UIHomeShowController::kWindowName, true);
        // Last: this replaces the running action.
        Global::SetLobbyTopBackBtn(false, nullptr);
    });
}

// Requests the design's picture as a texture for sharing and ignores a failed load. The callback
// uses nothing of this window, so sharing may complete after it closes.
void UIVoteController::btnShare_Click(const engine::Ref<engine::SceneObject>& button) {
    if (_useFakeData) return;
    const std::shared_ptr<RoomSolution> design = SolutionOf(button);
    if (!design) return;
    OnlineImgManager::Instance().LoadImage(
        design->ResultImgUrl(),
        [](bool success, const std::shared_ptr<engine::Texture2D>& texture) {
            if (!success || !texture) return;
            CommitRoadOffers::Get().ShareImg(texture, Localised("&key.SystemShare_Social_Title"),
                                             Localised("&key.SystemShare_Social_Content"),
                                             Localised("&key.SystemShare_Social_Subject"));
        },
        false);
}

void UIVoteController::OnFixedFrame(float) {
    // Null until the first vote has created an animation.
    if (votingAnimation) votingAnimation->FixedUpDate();
}

void UIVoteController::OnDestroy() {
    // The window can go in the middle of an animation or while replies are awaited, and a lock
    // still held then would keep input blocked.
    _inputLock.Release();
    // The cards' download callbacks point at the cards, so pending loads are disposed here, before
    // the controller's members are destroyed.
    for (const std::shared_ptr<ResObject>& handle : _listResObject) {
        if (handle) handle->Dispose();
    }
    _listResObject.clear();
}
