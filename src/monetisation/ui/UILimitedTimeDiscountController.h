#pragma once

#include <cstdint>
#include <vector>

#include "assets/tables/rows/TableLimitedTimeDiscount.h"
#include "assets/tables/rows/TableShop.h"
#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/popup/UIPopupBase.h"

class DiscountSystem;

// The limited-time discount window "UILimitedTimeDiscount" (popup tip, layer Tips): the sale's dates and
// one cell per discounted shop pack with its amount, bonus gems and price; a cell's buy button starts the
// store purchase of its pack and leaves the window open. Each opening rebuilds the cells from the sale.
class UILimitedTimeDiscountController : public UIPopupBase {
public:
    static constexpr const char* kWindowName = "UILimitedTimeDiscount";
    static constexpr const char* kDateFormat = "{0:yyyy.MM.dd} ~ {1:yyyy.MM.dd}";

    // One discounted pack, a copy of the hidden cell template.
    class ClassLimitedTimeCell : public UISceneObjectWrapper {
    public:
        ClassLimitedTimeCell(engine::Ref<engine::SceneObject> cell, TableShop tableShop,
                             TableLimitedTimeDiscount tableLimitedTimeDiscount, uint64_t startTime, uint64_t endTime);

        engine::Ref<engine::SceneObject> _objLimitedTimeCell;
        TableShop _tableShop;
        TableLimitedTimeDiscount _tableLimitedTimeDiscount;
        uint64_t _startTime;
        uint64_t _endTime;
        engine::Ref<engine::Text> _txtBaseQuantityText;
        engine::Ref<engine::Text> _txtExtraQuantityText;
        engine::Ref<engine::Button> _buyButton;
        engine::Ref<engine::Text> _txtBuyButton;
        engine::Ref<engine::Image> _iconImage;

    private:
        void Fill();
    };

    engine::Ref<engine::SceneObject> LimitedTimeCell;
    engine::Ref<engine::SceneObject> MasterContent;
    engine::Ref<engine::Text> _TimerText;
    engine::Ref<engine::SceneObject> CloseButton;
    uint64_t _startTime = 0;
    uint64_t _endTime = 0;
    std::vector<ClassLimitedTimeCell> _allClassLimitedTimeCells;

    // The open window, else the window newly opened; null when it cannot be created.
    static engine::Ref<UILimitedTimeDiscountController> Open();

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void MarkAutoPopup(bool) override {}

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}

private:
    void ShowDates();
    void RebuildCells(const DiscountSystem* discount);
};

ENGINE_TYPE_NAME(UILimitedTimeDiscountController::ClassLimitedTimeCell,
                 "UILimitedTimeDiscountController.ClassLimitedTimeCell")
ENGINE_REGISTER_COMPONENT(UILimitedTimeDiscountController, "UILimitedTimeDiscountController")
