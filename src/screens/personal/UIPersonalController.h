#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/picker/ItemListPersonl.h"
#include "social/mail.pb.h"
#include "ui/list/UIList.h"
#include "ui/list/UIListItem.h"
#include "ui/widgets/BtnSlider.h"
#include "ui/window/UIWindowController.h"

// The profile window "UIPersonal" (PopupTip, layer Normal), the lobby's own tab: the player's name, head
// picture, level and three counters, and three tabs: the player's committed designs, the owned items and
// the mail inbox. From it open the settings, the level list, one design in the design show and one mail
// in "UIPersonalEmail", which closes with the profile. The inbox badge and the own-design list are
// listened to from creation (the badge from opening) to destruction. Main thread only.
class UIPersonalController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPersonal";
    static constexpr const char* kMailWindow = "UIPersonalEmail";
    static constexpr const char* kSettingWindow = "UIGameSetting";
    static constexpr const char* kLevelWindow = "UILevelShow";
    static constexpr const char* kDefaultHead = "ui_rete_pic_head";
    static constexpr const char* kTabChosen = "ui_personal_tap_choose";
    static constexpr const char* kTabGrey = "ui_personal_tap_grey";
    static constexpr const char* kReadColor = "#d2a572";
    static constexpr const char* kUnreadColor = "#ac6116";
    static constexpr int kInboxGuide = 8405;
    static constexpr int kMailGuide = 8410;

    // One design cell, over the design's record id.
    class UIRoomItem : public UIListItem<std::string> {
    public:
        engine::Ref<engine::SceneObject> _goLoading;
        engine::Ref<engine::SceneObject> _goImg;
        engine::Ref<engine::Image> _imgRoom;
        engine::Ref<engine::SceneObject> _goHearts;
        engine::Ref<engine::Text> _txtRate;
        std::string _recordId;

    protected:
        void OnInit(UISceneObjectWrapper& go) override;
        void OnDispose() override;
        void OnUse(const std::string& recordId) override;
        void OnExecute(const std::string&) override {}
        void OnSelected(bool) override {}

    private:
        void ShowStatus(const std::string& recordId);
        void ClearPicture();
        void Click();

        // Lives while the cell shows one binding of a design; a picture arriving after it is dropped.
        std::shared_ptr<const std::string> _binding;
        // The template's look, which every binding starts from.
        bool _heartsShown = false;
        std::string _rateText;
    };

    using RoomList = UIList<UIRoomItem, std::string>;

    engine::Ref<engine::Text> NameText;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> RoomTextAmount;
    engine::Ref<engine::Text> ItemTextAmount;
    engine::Ref<engine::Text> VoteTextAmount;
    engine::Ref<engine::Text> NoneText;
    engine::Ref<engine::Image> Head;
    engine::Ref<engine::SceneObject> BtnRoom;
    engine::Ref<engine::SceneObject> BtnItem;
    engine::Ref<engine::SceneObject> BtnEmail;
    std::array<engine::Ref<engine::SceneObject>, 3> _topPageBtn;
    engine::Ref<engine::SceneObject> ObjBtnSlider;
    std::unique_ptr<BtnSlider> _btnSlider;
    engine::Ref<engine::SceneObject> EmailRedSpot;
    engine::Ref<engine::SceneObject> RoomPicScrollView;
    engine::Ref<engine::SceneObject> GoodsItemsScrollView;
    std::unique_ptr<ItemListPersonl> itemListPersonl;
    engine::Ref<engine::SceneObject> EmailScrollView;
    engine::Ref<engine::SceneObject> EmailGrid;
    engine::Ref<engine::SceneObject> EmailItem;
    std::unique_ptr<RoomList> _listRoomSolution;

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;

    void BtnRoom_Click(const engine::Ref<engine::SceneObject>& button);
    void BtnItem_Click(const engine::Ref<engine::SceneObject>& button);
    void BtnEmail_Click(const engine::Ref<engine::SceneObject>& button);
    void MailItem_Click(const engine::Ref<engine::SceneObject>& row);
    void OnMySolutionUpdate(const std::vector<std::string>& ids);
    void SetRedSpotEmail(bool show);
    // Colours and icons of a mail row; with a mail also its texts.
    static void SetMailStateAndData(const Mail* mail, const engine::Ref<engine::SceneObject>& row, bool read);

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    void FindChildren();
    void BindButtons();
    void SetUiTxtInit();
    void SetHead();
    void OfferInboxGuide();
    // The state every tab starts from, the pressed tab's button shown chosen.
    void ClearPanel(const engine::Ref<engine::SceneObject>& pressed);
    // Which of the three views shows: the designs, the items or the inbox.
    void ShowView(const engine::Ref<engine::SceneObject>& view);
    void DisposeItemList();
    void BuildInbox();
    static engine::Routine _CoOfferMailGuide(engine::Ref<UIPersonalController> self);
    bool IsOpen() const;

    engine::EventToken _mySolutionToken{};
    engine::EventToken _redSpotToken{};
    bool _listeningRedSpot = false;
};

ENGINE_REGISTER_COMPONENT(UIPersonalController, "UIPersonalController")
