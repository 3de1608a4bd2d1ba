#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/popup/UIPopupBase.h"

class NewActivityPigBank;

// The piggy bank's main window: its state texts, picture, progress and countdown, and the buy button.
// From the purchase limit on, buying runs the store purchase of the level's shop row; its success raises
// the level, closes the window and flies the pig to the room-list tab's pig button with all input blocked
// until it lands. Below the limit a box names the limit. The window listens to the countdown while open.
class UIPiggyBankMainController : public UIPopupBase {
public:
    // Where the window was opened from, reported with the purchase.
    enum class BiType : int32_t { RoomList = 0, BankFull = 1, Remind = 2, AtAtRoomListNotFull = 3 };

    static const char* NameOf(BiType biType);
    static std::optional<BiType> ParseBiType(const std::string& name);

    engine::Ref<engine::SceneObject> CloseButton;
    engine::Ref<engine::SceneObject> BuyButton;
    engine::Ref<engine::SceneObject> DisabledButton;
    engine::Ref<engine::SceneObject> DescriptionButton;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> CountDownText;
    engine::Ref<engine::Text> BuyBtnText;
    engine::Ref<engine::Text> ScheduleText;
    engine::Ref<engine::SceneObject> StateGroup;
    engine::Ref<engine::Slider> QuantitySlider;
    std::shared_ptr<NewActivityPigBank> _activity;
    BiType _biType = BiType::RoomList;

    // The first argument, when there is one, names the BiType.
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;
    void MarkAutoPopup(bool) override {}

    void SetTitleAndContentTxt();
    void SetIconState();
    void SetQuantitySlider();
    void SetBuyBtnText();
    void OpenTargetIcon(const std::string& iconName);
    void SetTimeCount(const std::string& timeCount);
    void BuyButton_Click();
    void DisabledButton_Click() {}
    void DescriptionButton_Click();
    void CloseButton_Click();
    void purchaseSuccess(int32_t beforePigLevel, uint32_t beforePigValue);

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData&) override {}
    void OnDestroy() override;

private:
    void StopListening();
    // Input back on; a tab pig button whose bank is over and not buyable goes.
    static void AfterFlight(const std::shared_ptr<NewActivityPigBank>& activity);

    engine::EventToken _timeCountToken;
};

ENGINE_REGISTER_COMPONENT(UIPiggyBankMainController, "UIPiggyBankMainController")
