#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "assets/deco/ResObject.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "screens/common/AwardCells.h"
#include "screens/mail/RichInfo.h"
#include "social/mail.pb.h"
#include "ui/window/UIWindowController.h"

// The mail window "UIPersonalEmail" (PopupTip, layer Email), opened from the profile's inbox with the mail
// as its only argument. It shows one of four layouts by what the mail carries: title, picture, message,
// the design result of a rating-result mail (score, hearts, the 4- and 5-star rewards from its rich info)
// and the mail's rewards; it records the mail as read and claims its rewards with CClaimMail and then
// CEmailReward. Once CClaimMail has succeeded, a retry asks only for the reward. The window has no close
// button: the lobby top bar's back button and the profile's destruction close it. Main thread only.
class UIPersonalEmailController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPersonalEmail";
    static constexpr int kClaimGuide = 8415;
    static constexpr int kLobbyGuide = 8500;

    enum class MailShowType { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3 };

    engine::Ref<engine::SceneObject> Bg;
    engine::Ref<engine::SceneObject> BG2;
    engine::Ref<engine::SceneObject> Type1;
    engine::Ref<engine::SceneObject> Type2;
    engine::Ref<engine::SceneObject> Type3;
    engine::Ref<engine::SceneObject> Type4;
    // The reward cell template.
    engine::Ref<engine::SceneObject> AwardItem;
    std::shared_ptr<Mail> _mail;
    RichInfo _richInfo;
    AwardCells::List _awards;
    std::vector<std::shared_ptr<ResObject>> _listResObject;
    // CClaimMail has succeeded for the mail.
    bool _claimed = false;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    MailShowType GetShowType() const;
    void SetUiType(MailShowType layout);
    void SetContentText(const engine::Ref<engine::SceneObject>& contentMsg);
    void SetStarAward(const engine::Ref<engine::SceneObject>& cell, const Rewards& reward, const std::string& score);
    void Claim_Click(const engine::Ref<engine::SceneObject>& button);
    void ClearAwards();

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::SceneObject> LayoutOf(MailShowType layout) const;
    void LowerForNotch();
    void ShowPicture(const engine::Ref<engine::SceneObject>& picture, const engine::Ref<engine::SceneObject>& loading);
    void ShowResult(const engine::Ref<engine::SceneObject>& upObj, bool firstOpening);
    void ShowStarAward(const engine::Ref<engine::SceneObject>& cell, const std::vector<Rewards>& rewards,
                       bool firstOpening);
    void ShowRewards(const engine::Ref<engine::SceneObject>& grid);
    void ShowClaimButton(const engine::Ref<engine::SceneObject>& button);
    void AskReward(const engine::Ref<engine::SceneObject>& button);
    void OnRewarded();
    bool WasOpened() const;
    static void RestoreButton(const engine::Ref<engine::SceneObject>& button);
    static engine::Routine _CoClaimGuide(engine::Ref<UIPersonalEmailController> self, engine::Ref<engine::SceneObject> button);

    bool _firstOpening = false;
};

ENGINE_REGISTER_COMPONENT(UIPersonalEmailController, "UIPersonalEmailController")
