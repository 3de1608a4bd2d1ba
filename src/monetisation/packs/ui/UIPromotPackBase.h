#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "analytics/schema/home/home_bi.pb.h"
#include "assets/deco/ResObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/common/PromotionPack.h"
#include "ui/popup/UIPopupBase.h"

// Base of the promotion-pack windows (popup tips in the Tips layer): the pack's item cells, and for the
// offer windows the background picture, prices, texts and a countdown to the pack's end refreshed every
// 10 s. An offer window finds its parts under its root name, which the subclass sets before this base's
// creation runs; a window opened without a pack of its kind stays unfilled and its buttons only close
// it. Every picture handle is released when the window is destroyed. Main thread only.
class UIPromotPackBase : public UIPopupBase {
public:
    static constexpr const char* kItemCell = "UIPromotionPackItem";
    static constexpr float kCountDownSeconds = 10;

    std::shared_ptr<PromotionPack> _promotionPack;
    std::string _rootNodeName;
    engine::Ref<engine::SceneObject> BgIamgeLayout;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> Pack_DesText;
    engine::Ref<engine::SceneObject> CostButton;
    engine::Ref<engine::Text> OriginalPriceText;
    engine::Ref<engine::Text> ProposedPriceText;
    engine::Ref<engine::SceneObject> TimerGroup;
    engine::Ref<engine::Image> TargetPicture;
    engine::Ref<engine::SceneObject> Loading;
    std::vector<std::shared_ptr<ResObject>> _listResObject;

    // The item layout's size for a number of items, from its current size.
    static glm::vec2 LayoutSize(size_t itemCount, glm::vec2 current);

    void PrivateAwake() override;
    // Fills the window with _promotionPack.
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void MarkAutoPopup(bool) override {}

    virtual void BtnClose_Click() {}
    virtual void SetTimerShow() {}
    virtual void CostButton_Click() {}

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}
    void OnDestroy() override;

    // The argument at `index` when it is a pack of kind P, else null.
    template <class P>
    static std::shared_ptr<P> PackOf(const UIWindowArgs& objs, size_t index) {
        const std::shared_ptr<PromotionPack>* pack = objs.Get<std::shared_ptr<PromotionPack>>(index);
        return pack ? std::dynamic_pointer_cast<P>(*pack) : nullptr;
    }
    // Keeps the first argument as the window's pack when it is of kind P, then fills the window and reports
    // it; an argument of another kind leaves the window unfilled.
    template <class P>
    void OpenOffer(const UIWindowArgs& objs, std::shared_ptr<P>& own) {
        own = PackOf<P>(objs, 0);
        _promotionPack = own;
        if (!_promotionPack) return;
        UIPromotPackBase::OnOpenWindow(objs);
        SendPackEvent(BiEventHome::GAME_EVENT_IAP_PACK_POP);
    }
    // The buy button of an offer: reports, buys the current pack of the kind and closes.
    void BuyAndClose(PromotionPack::PackType type);
    // Drops the handles of an earlier opening and starts a new list.
    void ReleaseResObjects();
    // One cell per item of the pack in the item layout, the cells left from before destroyed.
    void BuildItemCells();
    // Writes the remaining time until `end` into `text` until the end has come.
    static engine::Routine CountDown(engine::Ref<engine::Text> text, uint64_t end);
    // A pack event with the pack's data.
    void SendPackEvent(BiEventHome::GameEventType type) const;
    static void SendConfirmEvent(BiEventHome::GameEventType type);
    void Close() { CloseWindowWithinUIMgr(true); }

private:
    void LoadBackground();
    void FillItemCell(const engine::Ref<engine::SceneObject>& cell, const AwardItem& award);
    // The item's picture into `image`, its indicator hidden on arrival; a load without a sprite keeps it.
    void LoadItemPicture(const std::string& resPath, const engine::Ref<engine::Image>& image,
                         const engine::Ref<engine::SceneObject>& indicator);
};
