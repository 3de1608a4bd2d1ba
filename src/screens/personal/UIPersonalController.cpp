/*
 * Runs the profile window with its three tabs: the player's designs, owned items and inbox. Each
 * tab handler moves the slider, drops the item list, switches the visible scroll view, clears what
 * the tabs share through ClearPanel and then fills its own content from the caches. Design ids
 * also arrive through a listener on the finished-design cache, and the inbox badge through one on
 * the red spot system; both are registered with tokens that OnDestroy gives back. Design cells are
 * reused while scrolling, so each one guards its picture load with a token.
 */
#include "screens/personal/UIPersonalController.h"

#include <exception>
#include <string>

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "framework/GlobalSystem.h"
#include "framework/Texture2DFactory.h"
#include "framework/scene/myHelp.h"
#include "framework/text/NumberFormat.h"
#include "game/cache/CachedDataAllFinishedSolution.h"
#include "game/cache/CachedEmail.h"
#include "game/commands/ServerCMD.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"
#include "net/account/AccountManager.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/engine/ExceptionText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorUtility.h"
#include "ui/GuideSyetem.h"
#include "ui/RedSpotSystem.h"
#include "ui/common/Global.h"
#include "ui/common/UIUtils.h"
#include "ui/window/UIManager.h"

namespace {

std::string Localised(const char* key) {
    return LocaleConfigManager::Registered().GetLocalizedString(key);
}

void GameEvent(BiEventHome::GameEventType type, BiEventHome::GamePosition position, bool isAuto) {
    BIGameEvent::SetData(type, position, "success", "", "", "", 0, isAuto);
}

GuideSyetem* Guide() {
    return GlobalSystem<GuideSyetem>::Instance;
}

void CloseGuide() {
    if (GuideSyetem* guide = Guide()) guide->Guide_Click();
}

// Read means a nonzero state under the mail's id in the local save. An id without an entry counts
// as unread, and so does every mail while there is no storage.
bool IsMailRead(const std::string& mailId) {
    const auto storage = MirelSDK::StorageManager::Instance()->GetStorage<StorageDomora>();
    int32_t state = 0;
    return storage && storage->MailData().MailState().TryGetValue(mailId, state) && state != 0;
}

// Takes a path below one row and not below the window, since all inbox rows have children of the
// same names. A missing child gives an empty reference, which the caller has to test.
engine::Ref<engine::Text> TextOf(const engine::Ref<engine::SceneObject>& row, const char* path) {
    const engine::Ref<engine::Transform> child = row->GetTransform()->Find(path);
    return child ? child->GetSceneObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
}

void SetChildActive(const engine::Ref<engine::SceneObject>& row, const char* path, bool active) {
    if (const engine::Ref<engine::Transform> child = row->GetTransform()->Find(path))
        child->GetSceneObject()->SetActive(active);
}

}  // namespace

// The design cell.

void UIPersonalController::UIRoomItem::OnInit(UISceneObjectWrapper& go) {
    _goLoading = go.GetItem("Loading");
    _goImg = go.GetItem("PicImage");
    _imgRoom = go.GetItem<engine::Image>(_goImg);
    _goHearts = go.GetItem("RateBg/HeartGroup");
    _txtRate = go.GetItem<engine::Text>("RateBg/RateText");
    // The initial look is remembered because a cell serves many designs in turn: ShowStatus puts
    // it back first, so nothing of the previous design's rating remains.
    _heartsShown = _goHearts && _goHearts->ActiveSelf();
    _rateText = _txtRate ? _txtRate->GetText() : std::string();
    go.BindButton([this](engine::Ref<engine::SceneObject>) { Click(); });
}

void UIPersonalController::UIRoomItem::OnUse(const std::string& recordId) {
    if (_goLoading) _goLoading->SetActive(true);
    if (_goImg) _goImg->SetActive(false);
    _recordId = recordId;
    // Replacing the token drops the only strong reference to the old one, so the callbacks of
    // earlier loads find theirs expired. If the cell goes from design A to design B while A's
    // picture is loading, A's picture is ignored. The pointer's lifetime decides, not its text, so
    // using the same id again also retires the earlier load.
    _binding = std::make_shared<const std::string>(recordId);
    ShowStatus(recordId);
    const std::shared_ptr<RoomSolution> design = CachedDataAllFinishedSolution::Instance().GetSolution(recordId);
    if (!design) return;
    OnlineImgManager::Instance().LoadSmallBigImage(
        design->Detail(),
        [this, binding = std::weak_ptr<const std::string>(_binding)](bool success,
                                                                     const std::shared_ptr<engine::Sprite>& sprite) {
            // The cell shows another design by now, or is gone.
            if (!success || binding.expired()) return;
            if (_goLoading) _goLoading->SetActive(false);
            if (_goImg) _goImg->SetActive(true);
            // The cell destroys the texture it showed before taking the new one; without this each
            // reuse would leave a texture behind.
            ClearPicture();
            if (_imgRoom) _imgRoom->SetSprite(sprite);
        },
        false);
}

// Only the COMMITTED and FINISHED states change the look: the first swaps the hearts for the
// in-rating text, the second shows the hearts and the score. Any other state, or an id the cache
// does not know, keeps the initial look restored at the top.
void UIPersonalController::UIRoomItem::ShowStatus(const std::string& recordId) {
    if (_goHearts) _goHearts->SetActive(_heartsShown);
    if (_txtRate) _txtRate->SetText(_rateText);
    const std::shared_ptr<RoomSolution> design = CachedDataAllFinishedSolution::Instance().GetSolution(recordId);
    if (!design) return;
    if (design->Status() == COMMITTED) {
        if (_goHearts) _goHearts->SetActive(false);
        if (_txtRate) _txtRate->SetText(Localised("&key.UI_USERINFO_ROOMS_InRating"));
    } else if (design->Status() == FINISHED) {
        if (_goHearts) _goHearts->SetActive(true);
        if (_txtRate) _txtRate->SetText(NumberFormat::Format(Culture::Current(), design->Score(), ".00"));
    }
}

void UIPersonalController::UIRoomItem::Click() {
    // The design is looked up again by id at the moment of the tap, so the cell opens what the
    // cache holds now and not what it held when the cell was filled.
    Global::GotoHomeShow(CachedDataAllFinishedSolution::Instance().GetSolution(_recordId), true);
}

void UIPersonalController::UIRoomItem::OnDispose() {
    _recordId.clear();
    // The load callback holds a raw pointer to this cell, and the expired token is what stops it
    // from using the cell after disposal.
    _binding.reset();
    ClearPicture();
}

void UIPersonalController::UIRoomItem::ClearPicture() {
    if (!_imgRoom) return;
    // The local pointer keeps the sprite, and with it the way to its texture, while the image lets
    // go of it. The order matters: detaching first means the image never refers to a destroyed
    // texture. Sprites whose texture is not a Texture2D are only detached.
    const std::shared_ptr<engine::Sprite> sprite = _imgRoom->GetSprite();
    _imgRoom->SetSprite(nullptr);
    if (!sprite) return;
    const auto texture = std::dynamic_pointer_cast<engine::Texture2D>(sprite->Texture());
    if (texture && Texture2DFactory::Instance) Texture2DFactory::Instance->DestroyTexture(texture);
}

// The window.

void UIPersonalController::PrivateAwake() {
    FindChildren();
    BindButtons();
    _listRoomSolution = std::make_unique<RoomList>(RoomPicScrollView, "Viewport/RoomPicGrid/RoomItemBG",
                                                   UIListBase::LayoutGroup::Grid);
    // The token is kept for OnDestroy, which unregisters with it. The handler goes through a
    // checked self reference, since the cache outlives the window.
    _mySolutionToken = CachedDataAllFinishedSolution::Instance().RegisterOnMySolutionUpdate(
        [self = SelfRef<UIPersonalController>()](const std::vector<std::string>& ids) {
            if (self) self->OnMySolutionUpdate(ids);
        });
}

void UIPersonalController::FindChildren() {
    const engine::Ref<engine::SceneObject> personal = GetItem("Personal");
    NameText = GetItem<engine::Text>("BtnPersonalBtn/NameText", personal);
    Head = GetItem<engine::Image>("BtnPersonalBtn/HeadMask/Head", personal);
    LevelText = GetItem<engine::Text>("BtnPersonalBtn/LevelText", personal);
    RoomTextAmount = GetItem<engine::Text>("RoomTextAmount", personal);
    ItemTextAmount = GetItem<engine::Text>("ItemTextAmount", personal);
    VoteTextAmount = GetItem<engine::Text>("VoteTextAmount", personal);
    const engine::Ref<engine::SceneObject> tabs = GetItem("TopPageBtns");
    BtnRoom = GetItem("BtnRoom", tabs);
    BtnItem = GetItem("BtnItem", tabs);
    BtnEmail = GetItem("BtnEmail", tabs);
    _topPageBtn = {BtnRoom, BtnItem, BtnEmail};
    ObjBtnSlider = GetItem("BtnSlider", tabs);
    EmailRedSpot = GetItem("TxtGroup/Text_2/RedSpot", ObjBtnSlider);
    RoomPicScrollView = GetItem("RoomPicScrollView");
    GoodsItemsScrollView = GetItem("GoodsItemsScrollView");
    EmailScrollView = GetItem("EmailScrollView");
    EmailGrid = GetItem("EmailScrollView/EmailGrid");
    EmailItem = GetItem("EmailItem");
    // This row is only the template that BuildInbox clones, so it stays hidden itself; the clones
    // are activated one by one.
    if (EmailItem) EmailItem->SetActive(false);
    NoneText = GetItem<engine::Text>("NoneText");
}

void UIPersonalController::BindButtons() {
    const engine::Ref<engine::SceneObject> personal = GetItem("Personal");
    BindEvent(
        "BtnPersonalBtn/LevelText/Button",
        [](engine::Ref<engine::SceneObject>) {
            UIManager::Instance()->OpenWindow(kLevelWindow, UIWindowType::PopupTip, UIWindowLayer::Tips);
        },
        personal);
    BindEvent(
        "BtnSetting",
        [](engine::Ref<engine::SceneObject>) {
            UIManager::Instance()->OpenWindow(kSettingWindow, UIWindowType::PopupTip, UIWindowLayer::Tips);
        },
        personal);
    const engine::Ref<engine::SceneObject> tabs = GetItem("TopPageBtns");
    BindEvent("BtnRoom", [this](engine::Ref<engine::SceneObject> button) { BtnRoom_Click(button); }, tabs);
    BindEvent("BtnItem", [this](engine::Ref<engine::SceneObject> button) { BtnItem_Click(button); }, tabs);
    BindEvent("BtnEmail", [this](engine::Ref<engine::SceneObject> button) { BtnEmail_Click(button); }, tabs);
}

void UIPersonalController::OnOpenWindow(const UIWindowArgs&) {
    try {
        if (ObjBtnSlider) {
            // One entry for each tab, in the order of the tab buttons: the handlers call SetPos
            // with 0 for rooms, 1 for items and 2 for the inbox.
            _btnSlider = std::make_unique<BtnSlider>(
                ObjBtnSlider, std::vector<BtnSlider::PosItemData>{{0, "", "", ""}, {0.5f, "", "", ""}, {1, "", "", ""}});
        }
        OnMySolutionUpdate(CachedDataAllFinishedSolution::Instance().GetMySolution());
        // The flag keeps a second opening of the same window from adding a second listener, whose
        // token would overwrite the first and leave OnDestroy able to remove only one.
        if (RedSpotSystem* badges = GlobalSystem<RedSpotSystem>::Instance; badges && !_listeningRedSpot) {
            _redSpotToken = badges->DlgtHasRedSpotEmail.Add(
                [self = SelfRef<UIPersonalController>()](bool show) {
                    if (self) self->SetRedSpotEmail(show);
                });
            _listeningRedSpot = true;
            // Called only once the listener is in place, so a notification raised by this call is
            // not missed.
            badges->GetEmailRedSpot();
        }
        SetUiTxtInit();
        // The window starts on the rooms tab by running its click handler, which needs the slider
        // created above to set the position.
        BtnRoom_Click(BtnRoom);
        OfferInboxGuide();
    } catch (...) {
        engine::Log::Error(std::string(kWindowName) + ": " + engine::ExceptionText());
    }
}

// The counters come from the local caches, and without user data the level, item count and score
// show 0. The room count is written again by OnMySolutionUpdate whenever new ids arrive.
void UIPersonalController::SetUiTxtInit() {
    SetHead();
    const UserData* user = UserData::Instance;
    if (LevelText)
        LevelText->SetText(Localised("&key.UI_USERINFO_Level") + std::to_string(user ? user->Level() : 0));
    if (RoomTextAmount)
        RoomTextAmount->SetText(std::to_string(CachedDataAllFinishedSolution::Instance().GetMySolution().size()));
    if (ItemTextAmount) ItemTextAmount->SetText(std::to_string(user ? user->GetAllGoodsIdList().size() : 0));
    if (VoteTextAmount)
        VoteTextAmount->SetText(NumberFormat::Format(Culture::Current(), user ? user->MaxScore() : 0.0f, "G"));
}

void UIPersonalController::SetHead() {
    const auto account = MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>();
    const auto& getFacebookPic = Global::Hooks().getFacebookPic;
    // Without the common storage or a Facebook binding the profile shows the default head and the
    // game's own player name.
    if (!account || !MirelSDK::AccountManager::Instance()->HasBindFacebook()) {
        if (Head) UIUtils::SetImage(Head, kDefaultHead);
        if (NameText) NameText->SetText(UserData::Instance ? UserData::Instance->PlayerName() : std::string());
        return;
    }
    if (NameText) NameText->SetText(account->FacebookName().value_or(""));
    // The default head is set before the picture is asked for, so it stays in place if there is no
    // hook, the picture never comes or no sprite can be made from it.
    if (Head) UIUtils::SetImage(Head, kDefaultHead);
    if (!getFacebookPic) return;
    getFacebookPic(account->FacebookId().value_or(""),
                   [self = SelfRef<UIPersonalController>()](const std::string&,
                                                           const std::shared_ptr<engine::Texture2D>& picture) {
                       if (!self || !self->Head) return;
                       if (const auto sprite = OnlineImgManager::_CreateSprite(picture)) self->Head->SetSprite(sprite);
                   });
}

void UIPersonalController::OfferInboxGuide() {
    GuideSyetem* guide = Guide();
    // The guide points at the inbox tab, so it is offered only when there is at least one mail to
    // find there.
    if (!guide || CachedEmail::Instance().DicMail().empty()) return;
    guide->GuideShow(BtnEmail, kInboxGuide, [](bool shown) {
        // The callback learns whether the guide really came up, so the event is not sent for a
        // guide that was refused.
        if (shown) GameEvent(BiEventHome::GAME_EVENT_FUNNEL_TAP_INBOX_TAB_GUIDE, BiEventHome::GAME_POSITION_NONE, false);
    });
}

// Shared by the tab handlers: it empties the design list and the inbox grid whichever tab was open
// before and hides the empty-text. The handler must call it before filling its own content, and
// then decides itself whether the empty-text is shown. The pressed button is recognised by
// reference, so exactly the tab that equals it gets the chosen image.
void UIPersonalController::ClearPanel(const engine::Ref<engine::SceneObject>& pressed) {
    if (NoneText) NoneText->GetSceneObject()->SetActive(false);
    if (_listRoomSolution) _listRoomSolution->ClearDatas();
    // Removed at once and not at the end of the frame, because BuildInbox may add new rows to the
    // same grid within this call.
    if (EmailGrid) myHelp::ClearChildsImmediate(EmailGrid);
    for (const engine::Ref<engine::SceneObject>& button : _topPageBtn) {
        if (button) UIUtils::SetImage(button, button == pressed ? kTabChosen : kTabGrey);
    }
}

// Passing the view to show hides the other two in the same pass, so no two scroll views stay
// visible together.
void UIPersonalController::ShowView(const engine::Ref<engine::SceneObject>& view) {
    for (const engine::Ref<engine::SceneObject>& each : {RoomPicScrollView, GoodsItemsScrollView, EmailScrollView}) {
        if (each) each->SetActive(each == view);
    }
}

// Safe to call with no list, as each tab handler does on entry; only the items tab creates one.
// Dispose runs before the object is released.
void UIPersonalController::DisposeItemList() {
    if (itemListPersonl) itemListPersonl->Dispose();
    itemListPersonl.reset();
}

void UIPersonalController::BtnRoom_Click(const engine::Ref<engine::SceneObject>& button) {
    if (_btnSlider) _btnSlider->SetPos(0);
    DisposeItemList();
    ShowView(RoomPicScrollView);
    if (NoneText) NoneText->SetText(Localised("&key.UI_USERINFO_TAB_RoomsEmpty"));
    ClearPanel(button);
    ServerCMD::GetCommitedAndFinishedSolutionList();
    // The cached ids are shown right away, without waiting for the request above; later changes of
    // the cache come in through the registered listener and the same method.
    OnMySolutionUpdate(CachedDataAllFinishedSolution::Instance().GetMySolution());
}

// Serves three callers: the opening, the rooms tab and the cache listener. The listener can fire
// while the window is closed, and IsOpen stops such an update before it touches the list.
void UIPersonalController::OnMySolutionUpdate(const std::vector<std::string>& ids) {
    if (!IsOpen()) return;
    if (RoomTextAmount) RoomTextAmount->SetText(std::to_string(ids.size()));
    if (_listRoomSolution) _listRoomSolution->SetDatas(ids);
    if (NoneText) NoneText->GetSceneObject()->SetActive(ids.empty());
}

void UIPersonalController::BtnItem_Click(const engine::Ref<engine::SceneObject>& button) {
    if (_btnSlider) _btnSlider->SetPos(1);
    DisposeItemList();
    itemListPersonl = std::make_unique<ItemListPersonl>(GoodsItemsScrollView, nullptr);
    ShowView(GoodsItemsScrollView);
    if (NoneText) NoneText->SetText(Localised("&key.UI_USERINFO_TAB_ItemsEmpty"));
    ClearPanel(button);
    if (!IsOpen()) return;
    // An absent user gives an empty id list, which leads to an empty goods list and so to the
    // empty-text below.
    const std::vector<int32_t> owned =
        UserData::Instance ? UserData::Instance->GetAllGoodsIdList() : std::vector<int32_t>{};
    const ItemListBase::GoodsList goods = CachedItemData::Instance().GetGoodsFormIdList(owned);
    itemListPersonl->SetList(0, goods, {}, NowPag::Bag, 0, 0);
    if (NoneText) NoneText->GetSceneObject()->SetActive(goods.empty());
}

void UIPersonalController::BtnEmail_Click(const engine::Ref<engine::SceneObject>& button) {
    GameEvent(BiEventHome::GAME_EVENT_FUNNEL_TAP_INBOX_TAB, BiEventHome::GAME_POSITION_NONE, true);
    if (_btnSlider) _btnSlider->SetPos(2);
    DisposeItemList();
    // Takes away the guide that OfferInboxGuide may have put on this tab, since the tap has now
    // done what it asked for.
    CloseGuide();
    ShowView(EmailScrollView);
    if (NoneText) NoneText->SetText(Localised("&key.UI_USERINFO_TAB_InboxEmpty"));
    ClearPanel(button);
    const bool empty = CachedEmail::Instance().DicMail().empty();
    if (NoneText) NoneText->GetSceneObject()->SetActive(empty);
    // With no mail there is nothing to build and no row to guide to; the empty-text set above is
    // then the whole tab.
    if (empty || !IsOpen()) return;
    BuildInbox();
    StartRoutine(_CoOfferMailGuide(SelfRef<UIPersonalController>()));
}

// Makes one clone of the template per cached mail. The row carries the mail id as its name and
// holds no mail itself; MailItem_Click uses the name to look the mail up in the cache.
void UIPersonalController::BuildInbox() {
    if (!EmailItem || !EmailGrid) return;
    for (const auto& [mailId, mail] : CachedEmail::Instance().DicMail()) {
        const engine::Ref<engine::SceneObject> row = myHelp::CloneAndSetParent(EmailItem, EmailGrid->GetTransform());
        if (!row) continue;
        SetMailStateAndData(mail.get(), row, IsMailRead(mailId));
        if (const auto button = row->GetComponent<engine::Button>()) {
            button->onClick.Add(
                [self = SelfRef<UIPersonalController>(), row] {
                    if (self) self->MailItem_Click(row);
                },
                row);
        }
        row->SetName(mailId);
        row->SetActive(true);
    }
}

// The window is passed as a reference by value and not through a this pointer, so the coroutine
// keeps its own copy and can test after the wait whether the window still exists.
engine::Routine UIPersonalController::_CoOfferMailGuide(engine::Ref<UIPersonalController> self) {
    co_await engine::NextFrame{};
    GuideSyetem* guide = Guide();
    // Checked after the wait, because within that frame the window may have gone or another tab
    // may have cleared the grid.
    if (!self || !guide || !self->EmailGrid || self->EmailGrid->GetTransform()->ChildCount() == 0) co_return;
    guide->GuideShow(self->EmailGrid, kMailGuide, [](bool shown) {
        if (shown)
            GameEvent(BiEventHome::GAME_EVENT_FUNNEL_TAP_NEW_MAIL_GUIDE, BiEventHome::GAME_POSITION_PLAYER_INFO, false);
    });
}

// Sets a row's texts and its read or unread look. A null mail leaves the texts alone and changes
// only the look, which is how MailItem_Click restyles a row that is already filled.
void UIPersonalController::SetMailStateAndData(const Mail* mail, const engine::Ref<engine::SceneObject>& row,
                                               bool read) {
    if (!row) return;
    const engine::Ref<engine::Text> title = TextOf(row, "TitleText");
    const engine::Ref<engine::Text> comment = TextOf(row, "Coment");
    if (mail && title) title->SetText(Localised("&key.UI_USERINFO_INBOX_Sender"));
    if (mail && comment) comment->SetText(mail->mail_info().title());
    glm::vec4 color{1};
    engine::ColorUtility::TryParseHtmlString(read ? kReadColor : kUnreadColor, color);
    if (title) title->SetColor(color);
    if (comment) comment->SetColor(color);
    SetChildActive(row, "EmailIcon", !read);
    if (!read) SetChildActive(row, "Read", false);
}

void UIPersonalController::MailItem_Click(const engine::Ref<engine::SceneObject>& row) {
    GameEvent(BiEventHome::GAME_EVENT_FUNNEL_TAP_NEW_MAIL, BiEventHome::GAME_POSITION_PLAYER_INFO, false);
    CloseGuide();
    // The tapped row turns to its read look at once, without consulting the saved state that
    // BuildInbox uses.
    SetMailStateAndData(nullptr, row, true);
    const std::shared_ptr<Mail>* mail = CachedEmail::Instance().DicMail().Find(row->Name());
    UIManager::Instance()->OpenWindow(kMailWindow, UIWindowType::PopupTip, UIWindowLayer::Email,
                                      UIWindowArgs::Of(mail ? *mail : std::shared_ptr<Mail>()));
    // The mail window has no close button, so the lobby's back button is lent to it. The handler
    // captures nothing of this window and finds the mail window by name, so it stays valid if the
    // profile is destroyed first. After closing the mail window it withdraws itself.
    Global::SetLobbyTopBackBtn(true, [] {
        UIManager& windows = *UIManager::Instance();
        if (const auto open = windows.GetUIWindow<UIWindow>(kMailWindow); open && open->mIsOpen)
            windows.CloseWindow(kMailWindow, true);
        Global::SetLobbyTopBackBtn(false, nullptr);
    });
}

void UIPersonalController::SetRedSpotEmail(bool show) {
    if (EmailRedSpot) EmailRedSpot->SetActive(show);
}

// True only for the instance that the manager lists as opened and that is itself flagged open, so
// a callback reaching an older instance does nothing.
bool UIPersonalController::IsOpen() const {
    const auto window = UIManager::Instance()->GetOpenedWindow<UIPersonalController>();
    return window && window.Get() == this && mIsOpen;
}

// The two lists and the slider are plain objects owned by the window, so the window passes each
// frame on to whichever of them exists.
void UIPersonalController::OnFrame(float) {
    if (itemListPersonl) itemListPersonl->UpData();
    if (_listRoomSolution) _listRoomSolution->Update();
    if (_btnSlider) _btnSlider->Update();
}

void UIPersonalController::OnDestroy() {
    DisposeItemList();
    // Disposed before it is released, so that the list can let go of its cells while it is still
    // whole.
    if (_listRoomSolution) _listRoomSolution->Dispose();
    _listRoomSolution.reset();
    UIManager& windows = *UIManager::Instance();
    // The mail window was opened from here and must not outlive the profile; it is closed only if
    // the manager still knows it.
    if (windows.GetUIWindow<UIWindow>(kMailWindow)) windows.CloseWindow(kMailWindow, true);
    // The red spot system may already be gone at this point, so it is tested before the listener
    // is taken out.
    if (_listeningRedSpot && RedSpotSystem::Instance) RedSpotSystem::Instance->DlgtHasRedSpotEmail.Remove(_redSpotToken);
    _listeningRedSpot = false;
    CachedDataAllFinishedSolution::Instance().UnRegisterOnMySolutionUpdate(_mySolutionToken);
}
