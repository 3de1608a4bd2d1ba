#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "home/home_common.pb.h"
#include "analytics/schema/home/home_bi.pb.h"
#include "social/mail.pb.h"

// The UI services that game and net code ask of the window framework above them. The window framework
// implements this and fills UISeam with it at start-up. Main thread only.
class GameUI {
public:
    using Callback = std::function<void()>;
    using MailMap = OrderedMap<std::shared_ptr<Mail>>;

    // Global.ShowMsgBox: the box opens one frame later with the text keys localised.
    struct MsgBox {
        std::string title{};
        std::string content{};
        std::string sureBtnTxt{};
        Callback clickSure{};
        bool showBtnClose = false;
        Callback clickClose{};
        bool canBackClose = false;
    };

    // UIPublicRewardPanelController.Popup for a server reward list: the panel shows the first reward.
    struct RewardPanel {
        std::vector<Reward> items{};
        Callback onClickSure{};
        std::string title{};
        std::string msg{};
        std::string btnText{};
        bool showBtnClose = false;
    };

    // Global.ShowUIWaiting: the input-blocking overlay, closing itself at the limit and then running onTimeout.
    struct Waiting {
        float timeout = 0.0f;
        Callback onTimeout{};
    };

    virtual ~GameUI() = default;

    virtual void ShowMsgBox(MsgBox box) = 0;
    // Global.ShowHint and UIPublicTextFlyController.Popup: one flying text (a text key is localised there).
    virtual void ShowHint(const std::string& text) = 0;
    virtual void ShowUIWaiting(Waiting waiting) = 0;
    virtual void HideUIWaiting() = 0;
    virtual void PopupRewardPanel(RewardPanel panel) = 0;
    // RedSpotSystem.SetEmailRedSpot: the mail badge recomputed from the mail cache's map.
    virtual void SetEmailRedSpot(const MailMap& mails) = 0;
    // BIGamePositionSearcher.GetPosition: the analytics position of the screen now on top.
    virtual BiEventHome::GamePosition GetGamePosition() = 0;
};
