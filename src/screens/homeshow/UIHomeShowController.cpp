/*
 * Runs the page that shows one design. PrivateAwake finds the widgets, builds the item list and
 * registers for re-rendered pictures; OnOpenWindow then fills the page from its arguments and
 * starts loading the design's picture. Both picture sources end in OnDownLoad, so whichever
 * arrives last is the one shown. OnDestroy undoes the registration, the load and the list, whose
 * callbacks hold a bare pointer to the page.
 */
#include "screens/homeshow/UIHomeShowController.h"

#include <exception>

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "framework/text/NumberFormat.h"
#include "game/ReRenderRoomRequester.h"
#include "game/cache/RoomSolution.h"
#include "screens/pastroom/UIMsgBoxReRenderController.h"
#include "screens/store/UIBoxItemToBuyNoticeController.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

constexpr glm::vec4 kRatingColour{1.0f, 249.0f / 255.0f, 76.0f / 255.0f, 1.0f};
constexpr glm::vec4 kDesignerColour{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void UIHomeShowController::InstallHooks() {
    Global::Hooks().gotoHomeShow = &UIBoxItemToBuyNoticeController::GotoHomeShow;
    Global::Hooks().homeShowIsOwn = [] {
        // The page is looked up on each call, so the hook keeps no pointer to a page that may be
        // gone; with no page found the answer is false.
        const auto page = UIManager::Instance()->GetUIWindow<UIHomeShowController>(kWindowName);
        return page && page->_isOwn;
    };
}

void UIHomeShowController::UninstallHooks() {
    Global::Hooks().gotoHomeShow = nullptr;
    Global::Hooks().homeShowIsOwn = nullptr;
}

void UIHomeShowController::PrivateAwake() {
    // Found first because the picture, the texts and the reset button are looked up beneath it;
    // RateTxt in turn needs Rate.
    HomeImage = Global::GetParObjByPlatform(GetSceneObject(), "HomeImageIPAD", "HomeImage");
    G_Image = GetItem<engine::Image>("Image", HomeImage);
    goodsSV = GetItem(kGoodsScrollView);
    GoodsGrid = GetItem("Bottom/GoodsItem/GoodsScrollView/Viewport/GoodsGrid");
    RoomName = GetItem<engine::Text>("Image/MiddleInfo/RoomName", HomeImage);
    VoingState = GetItem<engine::Text>("Image/MiddleInfo/VoingState", HomeImage);
    Rate = GetItem("Image/MiddleInfo/Rate", HomeImage);
    RateTxt = GetItem<engine::Text>("RateTxt", Rate);
    BindEvent("Bottom/ResetButton", [this](engine::Ref<engine::SceneObject>) { BtnRefreshPic_Click(); }, HomeImage);
    // The leading :: names the global class, which the member of the same name hides inside this
    // class.
    ItemListHomeShowBag = std::make_unique<::ItemListHomeShowBag>(goodsSV, nullptr);
    // The requester may not exist yet. _registered records whether a token was really obtained, so
    // that OnDestroy gives back only a real one.
    if (ReRenderRoomRequester::Instance) {
        _reRenderToken = ReRenderRoomRequester::Instance->Register(
            [this](bool success, const std::shared_ptr<engine::Sprite>& sprite) { OnDownLoad(success, sprite); });
        _registered = true;
    }
}

void UIHomeShowController::OnOpenWindow(const UIWindowArgs& objs) {
    try {
        const auto* solution = objs.Get<std::shared_ptr<RoomSolution>>(0);
        // A missing or null design joins the same path as any failure while filling: the catch
        // below ends the opening quietly.
        if (!solution || !*solution) throw std::invalid_argument("no design");
        // A missing second argument counts as another player's design.
        Fill(**solution, objs.Bool(1).value_or(false));
    } catch (const std::exception&) {
        // The page stays as far as it was filled.
    }
}

void UIHomeShowController::Fill(const RoomSolution& solution, bool isOwn) {
    // Set before anything that can throw, so the homeShowIsOwn hook answers for this design even
    // if the rest of the fill fails.
    _isOwn = isOwn;
    // Formatted once, so the analytics event and the label carry the same text: at most seven
    // significant digits, in the current culture's style.
    const std::string score = NumberFormat::Format(Culture::Current(), solution.Score(), "G7");
    BIGameEvent::SetData(BiEventHome::GAME_EVENT_VIEW_DESIGN,
                         isOwn ? BiEventHome::GAME_POSITION_VIEW_SELF : BiEventHome::GAME_POSITION_VIEW_OTHER,
                         "success", std::to_string(solution.RoomId()), std::to_string(solution.PlayerId()), score,
                         0, false);
    _solutionUrl = solution.ResultImgUrl();
    // Kept for the reset button, which is pressed long after the design argument has gone out of
    // reach.
    _recordId = solution.RecordId();
    RateTxt->SetText(score);
    RoomName->SetText(solution.RoomName());
    ShowRatingState(solution);
    // The handle lives with the page, so a load that ends after it calls nobody.
    _picture = OnlineImgManager::Instance().LoadImage(
        _solutionUrl, [this](bool success, const std::shared_ptr<engine::Sprite>& sprite) { OnDownLoad(success, sprite); },
        false);
    ItemListHomeShowBag->SetList(solution.RoomId(), solution.Items(), {}, NowPag::Bag, 0, 0);
}

// Picks the line under the room name by status: a committed design shows the rating notice and
// hides the score, a finished one names its designer. Any other status leaves the widgets as they
// were.
void UIHomeShowController::ShowRatingState(const RoomSolution& solution) {
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    switch (solution.Status()) {
        case RoomStatus::COMMITTED:
            Rate->SetActive(false);
            VoingState->SetText(locale.GetLocalizedString("&key.UI_ROOMSHOW_RatingStatus"));
            VoingState->SetColor(kRatingColour);
            break;
        case RoomStatus::FINISHED:
            VoingState->SetText(locale.GetLocalizedString("&key.UI_ROOMSHOW_Designer") + solution.PlayerName());
            VoingState->SetColor(kDesignerColour);
            break;
        default:
            break;
    }
}

void UIHomeShowController::OnDownLoad(bool success, const std::shared_ptr<engine::Sprite>& sprite) {
    // The image reference is tested because a picture can arrive when the widget was not found or
    // no longer exists.
    if (success && G_Image) G_Image->SetSprite(sprite);
}

void UIHomeShowController::BtnRefreshPic_Click() {
    UIMsgBoxReRenderController::PopUp(_recordId);
}

void UIHomeShowController::OnFrame(float) {
    if (ItemListHomeShowBag) ItemListHomeShowBag->UpData();
}

void UIHomeShowController::OnDestroy() {
    // The requester is tested again, since it may have gone before the page. Without the
    // unregistering, its next picture would call into a destroyed page.
    if (_registered && ReRenderRoomRequester::Instance) ReRenderRoomRequester::Instance->UnRegister(_reRenderToken);
    _registered = false;
    if (_picture) _picture->Dispose();
    _picture.reset();
    if (ItemListHomeShowBag) ItemListHomeShowBag->Dispose();
    ItemListHomeShowBag.reset();
}
