/*
 * Fills an offer window from its pack and handles what the offer windows share: pictures,
 * countdown, purchase and analytics. Opening drops old picture handles, starts the background
 * load, builds the cells, sets the texts and lastly calls the subclass's timer hook. Pictures
 * arrive through callbacks that hold the target image and its indicator instead of the window,
 * while the handles stay in one list until the next opening or destruction. The buying and
 * pack-event methods use the pack without a check, so they need one to be set.
 */
#include "monetisation/packs/ui/UIPromotPackBase.h"

#include "analytics/BIGameEvent.h"
#include "assets/NewDecoAssetManager.h"
#include "assets/deco/PathManager.h"
#include "framework/scene/myHelp.h"
#include "framework/text/TimeSpan.h"
#include "game/player/CachedItemData.h"
#include "game/player/Goods.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "monetisation/packs/ConditionalPromotionPack.h"
#include "net/api/APIManager.h"
#include "platform/assets/Template.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/common/Global.h"

// Up to eight items only the width changes and the current height is kept: 3 items give 590, 5
// give 565 and 8 give 590. More than eight give a zero size.
glm::vec2 UIPromotPackBase::LayoutSize(size_t itemCount, glm::vec2 current) {
    if (itemCount <= 4) return {590, current.y};
    if (itemCount <= 6) return {565, current.y};
    if (itemCount <= 8) return {590, current.y};
    return {0, 0};
}

void UIPromotPackBase::PrivateAwake() {
    const std::string& root = _rootNodeName;
    BgIamgeLayout = GetItem(root + "/ImageBg/MiddleGroup/CommodityGroup/BgIamgeLayout");
    TitleText = GetItem<engine::Text>(root + "/ImageBg/TopGroup/TitleText");
    TimerText = GetItem<engine::Text>(root + "/ImageBg/MiddleGroup/TimerGroup/TimerText");
    TimerGroup = GetItem(root + "/ImageBg/MiddleGroup/TimerGroup");
    Pack_DesText = GetItem<engine::Text>(root + "/ImageBg/MiddleGroup/CommodityGroup/TagGroup/ImageBg/Text");
    OriginalPriceText = GetItem<engine::Text>(root + "/ImageBg/BottomGroup/OriginalPriceText");
    ProposedPriceText = GetItem<engine::Text>(root + "/ImageBg/BottomGroup/CostButton/Label");
    TargetPicture = GetItem<engine::Image>(root + "/ImageBg/MiddleGroup/TargetPicture");
    Loading = GetItem(root + "/ImageBg/MiddleGroup/Loading");
    const auto self = SelfRef<UIPromotPackBase>();
    CostButton = BindEvent(root + "/ImageBg/BottomGroup/CostButton", [self](auto) {
        if (!self) return;
        // The subclass click handlers use the pack unchecked, so a click without one must go
        // straight to Close.
        if (self->_promotionPack) self->CostButton_Click();
        else self->Close();
    });
    BindEvent(root + "/ImageBg/TopGroup/BtnClose", [self](auto) {
        if (!self) return;
        if (self->_promotionPack) self->BtnClose_Click();
        else self->Close();
    });
}

void UIPromotPackBase::OnOpenWindow(const UIWindowArgs&) {
    // Comes before the pack check, so handles from an earlier opening are dropped even when there
    // is nothing to show.
    ReleaseResObjects();
    if (!_promotionPack) return;
    LoadBackground();
    BuildItemCells();
    if (OriginalPriceText) OriginalPriceText->SetText(_promotionPack->GetOriginal_Price());
    if (ProposedPriceText) ProposedPriceText->SetText(_promotionPack->GetProposed_Price());
    if (TitleText) TitleText->SetText(_promotionPack->GetPackName());
    if (Pack_DesText) Pack_DesText->SetText(_promotionPack->GetPackDes());
    // Runs last and only with a pack set, which lets overrides read the pack without testing it.
    SetTimerShow();
}

void UIPromotPackBase::OnDestroy() {
    ReleaseResObjects();
    UIPopupBase::OnDestroy();
}

void UIPromotPackBase::ReleaseResObjects() {
    for (const std::shared_ptr<ResObject>& handle : _listResObject) handle->Dispose();
    // Clearing makes a repeated call harmless: destruction after a reopening disposes only of
    // handles added since.
    _listResObject.clear();
}

// Keeps the handle in the list so that the picture can be released with the window.
void UIPromotPackBase::LoadItemPicture(const std::string& resPath, const engine::Ref<engine::Image>& image,
                                       const engine::Ref<engine::SceneObject>& indicator) {
    if (!NewDecoAssetManager::Instance) return;
    std::shared_ptr<ResObject> handle = NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        PathManager::GetFullUrlFormResPath(resPath), [image, indicator](const std::shared_ptr<engine::Object>& asset) {
            const auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset);
            // Without a sprite the indicator stays on, unlike the background load, which hides it
            // on any answer.
            if (!sprite || !image) return;
            image->SetSprite(sprite);
            if (indicator) indicator->SetActive(false);
        });
    if (handle) _listResObject.push_back(handle);
}

void UIPromotPackBase::LoadBackground() {
    if (!TargetPicture) return;
    if (Loading) Loading->SetActive(true);
    // Local copies let the callback capture the two references without capturing the window.
    const engine::Ref<engine::Image> picture = TargetPicture;
    const engine::Ref<engine::SceneObject> indicator = Loading;
    if (!NewDecoAssetManager::Instance) return;
    const std::shared_ptr<ResObject> handle = NewDecoAssetManager::Instance->GetRes<engine::Sprite>(
        PathManager::GetFullUrlFormResPath(_promotionPack->GetBackPicFullUrl()),
        [picture, indicator](const std::shared_ptr<engine::Object>& asset) {
            if (!picture) return;
            // Only the picture depends on getting a sprite; the indicator is hidden either way.
            if (const auto sprite = std::dynamic_pointer_cast<engine::Sprite>(asset)) picture->SetSprite(sprite);
            if (indicator) indicator->SetActive(false);
        });
    if (handle) _listResObject.push_back(handle);
}

// Old cells go at once, so a reopened window does not mix two packs. The layout is resized before
// the template is tested, so its size follows the award count even if no cell can be made.
void UIPromotPackBase::BuildItemCells() {
    if (!BgIamgeLayout || !_promotionPack) return;
    myHelp::ClearChildsImmediate(BgIamgeLayout);
    const std::shared_ptr<engine::Template> cell = Global::LoadRes<engine::Template>(kItemCell);
    const std::vector<AwardItem>& awards = _promotionPack->GetAwards();
    if (const engine::Ref<engine::RectTransform> layout = engine::RectTransform::Of(BgIamgeLayout))
        layout->SetSizeDelta(LayoutSize(awards.size(), layout->SizeDelta()));
    if (!cell) return;
    for (const AwardItem& award : awards) {
        if (const engine::Ref<engine::SceneObject> copy = cell->Instantiate(BgIamgeLayout->GetTransform()))
            FillItemCell(copy, award);
    }
}

// Looks up the parts relative to the given cell, since every copy has the same child names. An
// item's picture loads through a callback, whereas a currency's sprite is returned directly.
void UIPromotPackBase::FillItemCell(const engine::Ref<engine::SceneObject>& cell, const AwardItem& award) {
    const engine::Ref<engine::Image> icon = GetItem<engine::Image>("BgImage/CommodityImage", cell);
    const engine::Ref<engine::Text> count = GetItem<engine::Text>("BgImage/CornerGroup/CornerSignImage/NumberText", cell);
    const engine::Ref<engine::SceneObject> indicator = GetItem("BgImage/Loading", cell);
    if (indicator) indicator->SetActive(true);
    if (award.type == ITEM) {
        const std::shared_ptr<Goods> goods = CachedItemData::Instance().GetGoodsById(award.id);
        // An item without goods data leaves the cell with its indicator on and its count unset.
        if (!goods) return;
        LoadItemPicture(goods->url2dFullUrl(), icon, indicator);
        if (count) count->SetText(std::to_string(award.count));
        return;
    }
    if (icon) icon->SetSprite(Global::GetCurrencyRes(static_cast<uint32_t>(award.id), true));
    if (count) count->SetText(std::to_string(award.count));
    // The currency sprite is already in place, so there is no load callback to hide the indicator.
    if (indicator) indicator->SetActive(false);
}

// Static and working on its own copies, so it never touches the window. With 25 s left it writes
// 25, 15 and 5 s, then ends on the next pass; the last text stays.
engine::Routine UIPromotPackBase::CountDown(engine::Ref<engine::Text> text, uint64_t end) {
    if (!text) co_return;
    while (true) {
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        // Testing the end first keeps the unsigned subtraction below from wrapping. The text is
        // tested again because it may have been destroyed during the wait.
        if (now >= end || !text) co_return;
        text->SetText(myHelp::TimeSpanToString(TimeSpan::FromMilliseconds(static_cast<int64_t>(end - now))));
        co_await engine::Seconds{kCountDownSeconds};
    }
}

// The event goes out before the purchase is requested, so it records the press and not a completed
// payment. The window closes even when there is no pack subsystem.
void UIPromotPackBase::BuyAndClose(PromotionPack::PackType type) {
    SendPackEvent(BiEventHome::GAME_EVENT_IAP_PACK_BUY);
    if (PromotionPackSubSystem::Instance) PromotionPackSubSystem::Instance->BuyCurrentPack(type, _promotionPack->GetShopID());
    Close();
}

void UIPromotPackBase::SendPackEvent(BiEventHome::GameEventType type) const {
    const auto conditional = std::dynamic_pointer_cast<ConditionalPromotionPack>(_promotionPack);
    // A conditional pack whose duration is "0" or does not parse is reported as "instant"; one of
    // "24" hours, or an activity pack, sends an empty text.
    const std::string instant = conditional && conditional->IsOnlyOnce() ? "instant" : "";
    const std::string productId =
        IAPSubSystem::Instance ? IAPSubSystem::Instance->GetProductId(_promotionPack->GetShopID()).value_or("") : "";
    BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", instant,
                         std::to_string(_promotionPack->GetID()), productId, 0, false);
}

// Static and without pack data, so the confirmation callbacks can call it after the offer window
// is gone.
void UIPromotPackBase::SendConfirmEvent(BiEventHome::GameEventType type) {
    BIGameEvent::SetData(type, BiEventHome::GAME_POSITION_NONE, "success", "", "", "", 0, false);
}
