#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/deco/ResObject.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindow.h"

class Goods;
class RoomSolution;

// The buy dialog "UIBoxItemToBuyNotice": one catalogue item's picture and price with the caller's texts,
// a confirm and a close button. Its argument: [0] the goods id. Confirm runs SureCall and the close
// button CancelCall, each before the dialog closes with destroy. An id missing from the catalogue leaves
// the template's contents; the buttons still work.
class UIBoxItemToBuyNoticeController : public UIWindow {
public:
    static constexpr const char* kWindowName = "UIBoxItemToBuyNotice";

    using OpenCall = std::function<void(engine::Ref<engine::SceneObject>)>;
    using Action = std::function<void()>;

    engine::Ref<engine::SceneObject> CloseButton;
    engine::Ref<engine::SceneObject> ConfirmButton;
    engine::Ref<engine::Image> ImageMoney;
    engine::Ref<engine::Text> TxtPrice;
    engine::Ref<engine::Image> GoodsIcon;
    engine::Ref<engine::SceneObject> Loading;
    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> ItemDescriptionText;
    engine::Ref<engine::Text> TxtBtnSure;
    int32_t _goodsID = 0;
    Action SureCall;
    Action CancelCall;
    std::shared_ptr<ResObject> _resObject;

    // Opens the dialog for `goodsId` on the tips-with-guide layer with the actions and the texts (keys;
    // an empty one keeps the template's text), then hands `openCall`, when given, the confirm button.
    static void Open(int32_t goodsId, OpenCall openCall, Action sureCall, Action cancelCall,
                     const std::string& title, const std::string& content, const std::string& txtBtn);

    // Opens the design show page "UIHomeShow" for the design over the hidden lobby bottom bar, with the
    // lobby top bar's back button leading back: it closes the page, hides itself and shows the bottom bar
    // again when it was hidden here. A null design does nothing.
    static void GotoHomeShow(std::shared_ptr<RoomSolution> roomSolution, bool isOwn);

    void SetAllTxt(const std::string& title, const std::string& content, const std::string& txtBtn);

    void OnOpenWindow(const UIWindowArgs& objs) override;
    void PrivateAwake() override;

protected:
    void OnDestroy() override;

private:
    void RequestPicture(const Goods& goods);
    void OnClose();
    void OnConfirm();
};

ENGINE_REGISTER_COMPONENT(UIBoxItemToBuyNoticeController, "UIBoxItemToBuyNoticeController")
