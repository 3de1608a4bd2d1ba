#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "analytics/schema/home/home_bi.pb.h"
#include "assets/deco/ResObject.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindow.h"

class Goods;

// The item information dialog "UIBoxItemInformation": one catalogue item's picture, price, colour,
// material and an optional amount, with OK and close buttons that report their answer to the opener's
// callback before the dialog closes with destroy. Its arguments: [0] the goods id, [1] the game position
// of the opening screen, reported with the view event. An id missing from the catalogue leaves the
// template's contents and the loading mark; the buttons still work.
class UIBoxItemInformationController : public UIWindow {
public:
    static constexpr const char* kWindowName = "UIBoxItemInformation";

    enum class ButtonType : int32_t { OK = 0, Cancel = 1 };
    using ClickCallback = std::function<void(ButtonType)>;

    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::SceneObject> BtnSure;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> ImageMoney;
    engine::Ref<engine::Text> TxtPrice;
    engine::Ref<engine::Text> TxtColor;
    engine::Ref<engine::Text> TxtMaterial;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::SceneObject> AmountIcon;
    engine::Ref<engine::Text> Txtamount;
    std::shared_ptr<ResObject> resSprite;
    int32_t _goodsID = 0;
    ClickCallback _onClickOkCancel;

    // Opens the dialog for `goodsID` on the tips layer with the answer callback; `showCount` is the
    // amount to show, none when negative.
    static void PopUp(int32_t goodsID, BiEventHome::GamePosition gamePosition, int32_t showCount,
                      ClickCallback onClickOkCancel);

    void SetCount(int32_t count);

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;

protected:
    void OnDisable() override;

private:
    void Fill(const Goods& goods);
    void RequestPicture(const Goods& goods);
    void DisposePicture();
    void Answer(ButtonType answer);
};

ENGINE_REGISTER_COMPONENT(UIBoxItemInformationController, "UIBoxItemInformationController")
