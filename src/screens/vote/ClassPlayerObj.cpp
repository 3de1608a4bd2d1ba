/*
 * Fills one vote card and keeps its state. The constructor finds the parts, names the buttons and
 * binds the taps; afterwards the screen calls Reset and then SetSolutionData for each new design.
 * The picture arrives through SetRoomImage, either at once or from a download, and sets
 * PlayerPicIsShow, which the screen tests before it accepts a vote.
 */
#include "screens/vote/ClassPlayerObj.h"

#include "assets/pictures/OnlineImgManager.h"
#include "game/cache/RoomSolution.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

ClassPlayerObj::ClassPlayerObj(const engine::Ref<engine::SceneObject>& card, SolutionPlace place,
                               ButtonHandler btnInfoClick, ButtonHandler btnShareClick,
                               ButtonHandler btnVoteClick)
    : _roomImage(Child(card, "RoomImage")),
      _loading(Child(card, "Loading")),
      _btnInfo(Child(card, "BtnInfo")),
      _btnShare(Child(card, "BtnShare")),
      _btnVote(Child(card, "BtnVote")),
      _solutionPlace(place),
      _btnInfo_Click(std::move(btnInfoClick)),
      _btnShare_Click(std::move(btnShareClick)),
      _btnVote_Click(std::move(btnVoteClick)),
      _heartRed(Global::LoadRes<engine::Sprite>(kHeartRed)),
      _heartGrey(Global::LoadRes<engine::Sprite>(kHeartGrey)) {
    const std::string name = SolutionPlaceName(place);
    // The screen's handlers receive just the button and learn from its name which design is meant,
    // so all three carry the place's name.
    for (const auto& button : {_btnInfo, _btnShare, _btnVote}) {
        if (button) button->SetName(name);
    }
    Bind(_btnInfo, _btnInfo_Click, _btnInfo);
    Bind(_btnShare, _btnShare_Click, _btnShare);
    Bind(_btnVote, _btnVote_Click, _btnVote);
    // The picture reports the vote button instead of itself, because its own object was not given
    // the place's name and the handler could not tell the side.
    Bind(_roomImage, _btnVote_Click, _btnVote);
}

// A missing card or child gives an empty reference, which the other methods test, so an incomplete
// layout loses a part without crashing.
engine::Ref<engine::SceneObject> ClassPlayerObj::Child(const engine::Ref<engine::SceneObject>& card,
                                                       const char* name) {
    const engine::Ref<engine::Transform> found =
        card ? card->GetTransform()->Find(name) : engine::Ref<engine::Transform>();
    return found ? found->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

void ClassPlayerObj::Bind(const engine::Ref<engine::SceneObject>& target, const ButtonHandler& handler,
                          const engine::Ref<engine::SceneObject>& reported) {
    const engine::Ref<engine::Button> button =
        target ? target->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
    if (!button) return;
    button->onClick.Add(
        [handler, reported] {
            // Calling an empty std::function throws, hence the test.
            if (handler) handler(reported);
        },
        target);
}

engine::Ref<engine::Image> ClassPlayerObj::Picture() const {
    return _roomImage ? _roomImage->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
}

// Clearing PlayerPicIsShow blocks voting until the next picture has arrived.
void ClassPlayerObj::Reset() {
    SetBtnVoteState(false);
    if (_loading) _loading->SetActive(true);
    if (const auto picture = Picture()) picture->SetSprite(nullptr);
    PlayerPicIsShow = false;
}

void ClassPlayerObj::SetBtnVoteState(bool active) {
    // The heart is the vote button's own image, not a child of it.
    const engine::Ref<engine::Image> heart =
        _btnVote ? _btnVote->GetComponent<engine::Image>() : engine::Ref<engine::Image>();
    if (heart) heart->SetSprite(active ? _heartRed : _heartGrey);
}

// Sets the flag that opens voting. A null picture returns early, so the busy mark stays and the
// card does not count as shown.
void ClassPlayerObj::SetRoomImage(const std::shared_ptr<engine::Sprite>& picture) {
    if (!picture) return;
    if (_loading) _loading->SetActive(false);
    if (const auto image = Picture()) image->SetSprite(picture);
    if (_roomImage) _roomImage->SetActive(true);
    PlayerPicIsShow = true;
}

std::shared_ptr<ResObject> ClassPlayerObj::SetSolutionData(bool useFakeData,
                                                           const std::shared_ptr<RoomSolution>& solution,
                                                           Callback onFail) {
    if (!solution) return nullptr;
    // The design is remembered even when the window test below prevents a picture load.
    _roomSolution = solution;
    if (!UIManager::Instance()->GetUIWindow<UIWindow>(kVoteWindow)) return nullptr;
    if (useFakeData) {
        // Here ResultImgUrl holds a resource name. The load finishes within this call, so there is
        // no handle to return.
        SetRoomImage(Global::LoadRes<engine::Sprite>(solution->ResultImgUrl()));
        return nullptr;
    }
    return OnlineImgManager::Instance().LoadImage(
        solution->ResultImgUrl(),
        [this, onFail = std::move(onFail)](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            if (success) {
                SetRoomImage(sprite);
            } else if (onFail) {
                onFail();
            }
        },
        false);
}

void ClassPlayerObj::SetImageLocalScale(const glm::vec3& scale) {
    if (_roomImage) _roomImage->GetTransform()->SetLocalScale(scale);
}

glm::vec3 ClassPlayerObj::GetImageLocalScale() const {
    // Full scale as the fallback lets a loop that grows the picture until it reaches 1 end at once
    // when there is no picture.
    return _roomImage ? _roomImage->GetTransform()->LocalScale() : glm::vec3(1, 1, 1);
}
