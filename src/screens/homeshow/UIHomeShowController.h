#pragma once

#include <memory>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EventToken.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/picker/ItemListHomeShowBag.h"
#include "ui/window/UIWindowController.h"

class RoomSolution;
class ResObject;

// The design show page "UIHomeShow": one committed design's picture, room name, score, rating state or
// designer, and the list of its items. Its arguments are the design (std::shared_ptr<RoomSolution>) and
// whether it is the player's own. From creation to destruction it takes every re-rendered picture, so a
// new picture replaces the shown one whenever it arrives. Main thread only.
class UIHomeShowController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIHomeShow";
    static constexpr const char* kGoodsScrollView = "Bottom/GoodsItem/GoodsScrollView";

    bool _isOwn = false;
    engine::Ref<engine::SceneObject> HomeImage;
    engine::Ref<engine::Image> G_Image;
    engine::Ref<engine::SceneObject> goodsSV;
    engine::Ref<engine::SceneObject> GoodsGrid;
    engine::Ref<engine::Text> RoomName;
    engine::Ref<engine::Text> VoingState;
    engine::Ref<engine::Text> RateTxt;
    engine::Ref<engine::SceneObject> Rate;
    engine::Ref<engine::Button> BtnRefreshPic;
    std::string _solutionUrl;
    std::string _recordId;
    std::unique_ptr<::ItemListHomeShowBag> ItemListHomeShowBag;

    // Fills the game-wide hooks that open a design in the page and that read whether the open page shows
    // the player's own design.
    static void InstallHooks();
    static void UninstallHooks();

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    // The first picture and every re-rendered one; a failure leaves the picture as it is.
    void OnDownLoad(bool success, const std::shared_ptr<engine::Sprite>& sprite);
    void BtnRefreshPic_Click();

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    void Fill(const RoomSolution& solution, bool isOwn);
    void ShowRatingState(const RoomSolution& solution);

    engine::EventToken _reRenderToken;
    bool _registered = false;
    std::shared_ptr<ResObject> _picture;
};

ENGINE_REGISTER_COMPONENT(UIHomeShowController, "UIHomeShowController")
