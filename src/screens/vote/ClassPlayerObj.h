#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Image.h"
#include "screens/vote/SolutionPlace.h"

class ResObject;
class RoomSolution;

// One vote card of the voting screen: a design's picture with its busy mark and the info, share and vote
// buttons, all three named after the card's place. A tap on the picture votes as the vote button does.
// The card lives as long as the screen and shows one design after another. Main thread only.
class ClassPlayerObj {
public:
    using ButtonHandler = std::function<void(const engine::Ref<engine::SceneObject>& button)>;
    using Callback = std::function<void()>;

    static constexpr const char* kHeartRed = "ui_rete_btn_Vote_heart";
    static constexpr const char* kHeartGrey = "ui_rete_btn_Vote_heart_grey";
    static constexpr const char* kVoteWindow = "UIVote";

    ClassPlayerObj(const engine::Ref<engine::SceneObject>& card, SolutionPlace place,
                   ButtonHandler btnInfoClick, ButtonHandler btnShareClick, ButtonHandler btnVoteClick);

    // Grey heart, busy mark shown, no picture.
    void Reset();
    void SetBtnVoteState(bool active);
    // No picture: nothing; else the picture replaces the busy mark.
    void SetRoomImage(const std::shared_ptr<engine::Sprite>& picture);
    // Shows the design: a built-in picture by name in the tutorial, else the downloaded one, whose handle
    // is returned (none otherwise; dispose it before the card goes). A failed download runs onFail and
    // leaves the busy mark on.
    std::shared_ptr<ResObject> SetSolutionData(bool useFakeData,
                                               const std::shared_ptr<RoomSolution>& solution,
                                               Callback onFail);
    void SetImageLocalScale(const glm::vec3& scale);
    glm::vec3 GetImageLocalScale() const;

    bool PlayerPicIsShow = false;
    engine::Ref<engine::SceneObject> _roomImage;
    engine::Ref<engine::SceneObject> _loading;
    engine::Ref<engine::SceneObject> _btnInfo;
    engine::Ref<engine::SceneObject> _btnShare;
    engine::Ref<engine::SceneObject> _btnVote;
    SolutionPlace _solutionPlace;
    ButtonHandler _btnInfo_Click;
    ButtonHandler _btnShare_Click;
    ButtonHandler _btnVote_Click;
    std::shared_ptr<RoomSolution> _roomSolution;
    std::shared_ptr<engine::Sprite> _heartRed;
    std::shared_ptr<engine::Sprite> _heartGrey;

private:
    static engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& card,
                                                  const char* name);
    void Bind(const engine::Ref<engine::SceneObject>& target, const ButtonHandler& handler,
              const engine::Ref<engine::SceneObject>& reported);
    engine::Ref<engine::Image> Picture() const;
};
