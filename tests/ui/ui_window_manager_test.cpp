/*
 * Drives the window manager through opening, closing, stacking and clearing windows, and checks
 * the root object that holds them. Most tests open windows by name and then compare three views
 * that must agree: the cache in mMemoryWindows, the per-layer lists in _layerList and the child
 * order under the root. Several destroy a window's scene object directly, to check that the
 * manager copes with cache entries whose object has gone. The last tests cover the root's own
 * work: loading cover, canvas scale, font rebuilds and atlas requests.
 */
#include <gtest/gtest.h>

#include "platform/assets/SpriteAtlasManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "ui/UIRoot.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/dialogs/UIWaitingController.h"
#include "UITestWindows.h"

namespace {

class WindowManagerTest : public UIWindowsFixture {
protected:
    WindowManagerTest() {
        // UITestOrphan has a template but no controller class, which the failure test relies on;
        // the atlas files copied below serve the atlas test.
        for (const char* name : {"UITestA", "UITestB", "UITestC", "UITestGuide", "Folder/UITestShop", "UITestOrphan"})
            AddWindow(name);
        CopyFixture("spriteatlas/icons.json", "SpriteAtlas/icons/icons.json");
        CopyFixture("spriteatlas/icons_sheet.png", "SpriteAtlas/icons/icons_sheet.png");
        ReadyWindows();
    }

    // Copies the names of one layer in list order, where the last entry is the window opened most
    // recently.
    static std::vector<std::string> Layer(UIWindowLayer layer) {
        std::vector<std::string> names;
        for (const auto& window : Manager()._layerList[static_cast<int>(layer)]) names.push_back(window->WindowName());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(WindowManagerTest, PlacementKeepsTheChildOrderByLayer) {
    // The last window of a layer stays; an earlier one moves after the last.
    Open("UITestA", UIWindowLayer::Tips);
    Open("UITestB", UIWindowLayer::Tips);
    EXPECT_EQ(ChildOrder(), (Names{"UITestA(Clone)", "UITestB(Clone)"}));
    // UITestB is already last in its layer, so nothing moves; opening UITestA next puts it behind
    // UITestB.
    Open("UITestB", UIWindowLayer::Tips);
    EXPECT_EQ(ChildOrder(), (Names{"UITestA(Clone)", "UITestB(Clone)"}));
    Open("UITestA", UIWindowLayer::Tips);
    EXPECT_EQ(ChildOrder(), (Names{"UITestB(Clone)", "UITestA(Clone)"}));
    EXPECT_EQ(Layer(UIWindowLayer::Tips), (Names{"UITestB", "UITestA"}));

    // A window of a layer above: after the last window below it; one of an empty layer between two: before
    // the first window of the layer above when no lower layer holds one.
    Open("UITestC", UIWindowLayer::Waiting);
    EXPECT_EQ(ChildOrder().back(), "UITestC(Clone)");
    // Nothing is open below Guide, so the window goes in front of UITestB, the first Tips window,
    // and becomes the first child.
    Open("UITestGuide", UIWindowLayer::Guide);
    EXPECT_EQ(ChildOrder(), (Names{"UITestGuide(Clone)", "UITestB(Clone)", "UITestA(Clone)", "UITestC(Clone)"}));
}

TEST_F(WindowManagerTest, ACachedWindowKeepsItsCreationLayerAndTypeAndGetsTheNewArguments) {
    const auto window = Open("UITestA", UIWindowLayer::Tips, UIWindowArgs::Of("first"));
    Manager().CloseWindow("UITestA", false);
    EXPECT_FALSE(window->mIsOpen);
    EXPECT_FALSE(window->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Manager().GetOpenedWindow<UITestAController>(), window);  // hidden, still cached

    // Asks for another type and layer on purpose. The cached window keeps PopupTip and Tips from
    // its creation, and only the arguments are taken over. Awake is not run again, while the open
    // count goes from 1 to 2.
    const auto again = Manager().OpenWindow("UITestA", UIWindowType::Fixed, UIWindowLayer::None,
                                            UIWindowArgs::Of("second")).As<RecordingWindow>();
    EXPECT_EQ(again, window);
    EXPECT_EQ(window->awakes, 1);
    EXPECT_EQ(window->opens, 2);
    EXPECT_EQ(window->lastArgs.Text(0), "second");
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::Tips);
    EXPECT_EQ(window->m_WindowType, UIWindowType::PopupTip);
    EXPECT_EQ(Layer(UIWindowLayer::Tips), (Names{"UITestA"}));
    EXPECT_TRUE(Layer(UIWindowLayer::None).empty());
}

TEST_F(WindowManagerTest, EveryWindowCreatedSortsTenAboveThePrevious) {
    Open("UITestA", UIWindowLayer::Tips);
    Open("UITestB", UIWindowLayer::Tips);
    Open("UITestA", UIWindowLayer::Tips);  // cached: no new offset
    const auto third = Open("UITestC", UIWindowLayer::Tips);
    // UITestA took the offset 10 and UITestB 20; reopening UITestA took none, so UITestC gets 30.
    // The offset is added to the order each canvas already has, 5 on the window and 1 on the
    // nested Inner, so their relative order is kept. The root's counter then stands one step
    // further, at 40.
    EXPECT_EQ(third->GetSceneObject()->GetComponent<engine::Canvas>()->SortingOrder(), 5 + 30);
    EXPECT_EQ(third->FindObj("Inner")->GetComponent<engine::Canvas>()->SortingOrder(), 1 + 30);
    EXPECT_EQ(UIRoot::Instance()->CanvasOrder(), 40);
}

TEST_F(WindowManagerTest, AWindowNamedByAPathIsDrivenByItsLastPartAndCachedUnderTheWholePath) {
    // The last path part, UITestShop, selects the controller class, but the cache key is the whole
    // "Folder/UITestShop". GetOpenedWindow derives its key from the class alone and therefore
    // misses it.
    const auto shop = Open("Folder/UITestShop", UIWindowLayer::Tips);
    ASSERT_TRUE(shop.As<UITestShopController>());
    EXPECT_EQ(shop->WindowName(), "Folder/UITestShop");
    EXPECT_EQ(Manager().GetUIWindow<UITestShopController>("Folder/UITestShop"), shop);
    EXPECT_FALSE(Manager().GetOpenedWindow<UITestShopController>());  // looked up as "UITestShop"
    // The key is right but the controller is of another class, so the typed lookup gives null and
    // not a wrongly cast window.
    EXPECT_FALSE(Manager().GetUIWindow<UITestAController>("Folder/UITestShop"));
}

TEST_F(WindowManagerTest, MissingTemplateOrControllerShowsNothingAndLeavesNoObject) {
    EXPECT_FALSE(Open("UITestOrphan", UIWindowLayer::Tips));
    // The second try must fail like the first, which shows that a failed opening leaves no
    // half-made window in the cache.
    EXPECT_FALSE(Open("UITestOrphan", UIWindowLayer::Tips));
    // Objects are counted a frame later, so that one whose destruction waits for the end of the
    // frame is no longer a child.
    Frames(1);
    EXPECT_EQ(RootTransform()->ChildCount(), 0);
    EXPECT_TRUE(CapturedLog().Contains(
        "Cant find UIWindow: UITestOrphanController, check the name or remove any outter namespace."));
    EXPECT_TRUE(CapturedLog().Contains("Create ui fail: UITestOrphan"));

    EXPECT_FALSE(Open("UITestNowhere", UIWindowLayer::Tips));
    EXPECT_TRUE(CapturedLog().Contains("Create ui fail: UITestNowhere"));
    EXPECT_TRUE(Manager().mMemoryWindows.empty());
    EXPECT_FALSE(Manager().CloseWindow("UITestNowhere", true));
}

TEST_F(WindowManagerTest, AWindowDestroyedByOtherMeansOpensAfresh) {
    const auto first = Open("UITestA", UIWindowLayer::Tips);
    // Destroys the object without telling the manager, so the cache and the layer list still hold
    // the old entry when the window is opened again.
    engine::DestroyImmediate(first->GetSceneObject());

    const auto second = Open("UITestA", UIWindowLayer::Tips);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->mIsOpen);
    // A count of 1 means a new controller was woken; the old one woken again would show 2. The
    // sizes below show that the stale entry was replaced, not kept beside the new one.
    EXPECT_EQ(second->awakes, 1);
    EXPECT_EQ(Manager().mMemoryWindows.size(), 1u);
    EXPECT_EQ(Layer(UIWindowLayer::Tips), (Names{"UITestA"}));
    EXPECT_EQ(RootTransform()->ChildCount(), 1);
}

TEST_F(WindowManagerTest, TopWindowSkipsMaskedLayersAndGoneWindows) {
    UIManager::Instance()->OpenWindow(UIMsgBoxController::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips);
    UIWaitingController::Popup(10, nullptr);
    UIPublicTextFlyController::Popup("hint");

    engine::Ref<UIWindow> window;
    UIWindowLayer layer = UIWindowLayer::None;
    // The mask names the layers to leave out, one bit per layer. With Waiting and Effect left out,
    // the message box in Tips is the topmost window.
    const int waitingAndEffect = UIManager::LayerMask(UIWindowLayer::Waiting) | UIManager::LayerMask(UIWindowLayer::Effect);
    ASSERT_TRUE(Manager().GetTopWindow(window, layer, waitingAndEffect));
    EXPECT_EQ(window->WindowName(), "UIMsgBox");
    EXPECT_EQ(layer, UIWindowLayer::Tips);

    // All bits are set in -1, so no layer is searched. Both outputs are reset as well: the window
    // found before is cleared and the layer becomes Max.
    EXPECT_FALSE(Manager().GetTopWindow(window, layer, -1));
    EXPECT_FALSE(window);
    EXPECT_EQ(layer, UIWindowLayer::Max);

    // A hidden window counts; a gone one is passed over.
    Open("UITestA", UIWindowLayer::Normal);
    Manager().CloseWindow("UITestA", false);
    // The complement leaves out everything except Normal and Tips, so the search sees just these
    // two layers.
    const auto tipsAndUp = ~(UIManager::LayerMask(UIWindowLayer::Normal) | UIManager::LayerMask(UIWindowLayer::Tips));
    ASSERT_TRUE(Manager().GetTopWindow(window, layer, tipsAndUp));
    EXPECT_EQ(window->WindowName(), "UIMsgBox");
    // With the message box gone, the search goes on down to Normal and finds UITestA, although
    // that window was closed without being destroyed and is hidden.
    engine::DestroyImmediate(window->GetSceneObject());
    ASSERT_TRUE(Manager().GetTopWindow(window, layer, tipsAndUp));
    EXPECT_EQ(window->WindowName(), "UITestA");
    EXPECT_EQ(layer, UIWindowLayer::Normal);
}

TEST_F(WindowManagerTest, ClosingAGoneWindowDropsItsLayerEntrySoTheLayerBelowItStaysOnTop) {
    Open("UITestA", UIWindowLayer::Normal);
    const auto b = Open("UITestB", UIWindowLayer::Normal);
    engine::DestroyImmediate(b->GetSceneObject());
    // Closing still succeeds for a window whose object has gone, and it must also take out the
    // layer entry: the list shrinks from two to one.
    EXPECT_TRUE(Manager().CloseWindow("UITestB", true));
    EXPECT_EQ(Manager()._layerList[static_cast<int>(UIWindowLayer::Normal)].size(), 1u);

    engine::Ref<UIWindow> window;
    UIWindowLayer layer = UIWindowLayer::None;
    ASSERT_TRUE(Manager().GetTopWindow(window, layer, ~UIManager::LayerMask(UIWindowLayer::Normal)));
    EXPECT_EQ(window->WindowName(), "UITestA");
}

TEST_F(WindowManagerTest, CloseClearAndBack) {
    const auto a = Open("UITestA", UIWindowLayer::Tips);
    const auto b = Open("UITestB", UIWindowLayer::Normal);
    const auto c = Open("UITestC", UIWindowLayer::None);
    // Set by hand after opening, so that Back has a Fixed window to pass over.
    c->m_WindowType = UIWindowType::Fixed;

    // Back goes to the first live window in cache order that is not Fixed.
    engine::DestroyImmediate(a->GetSceneObject());
    // UITestA is gone and UITestC is Fixed, which leaves UITestB to be asked. Back returns that
    // window's own answer, so it turns false once backAnswer does.
    EXPECT_TRUE(Manager().Back());
    EXPECT_EQ(b->backs, 1);
    b->backAnswer = false;
    EXPECT_FALSE(Manager().Back());

    // With true the window leaves the cache and its layer; with false, as in the cache test, it is
    // merely hidden. The controller is handed the same flag.
    EXPECT_TRUE(Manager().CloseWindow("UITestB", true));
    EXPECT_EQ(b->closes, std::vector<bool>{true});
    EXPECT_FALSE(Manager().GetOpenedWindow<UITestBController>());
    EXPECT_TRUE(Layer(UIWindowLayer::Normal).empty());

    Manager().ClearAllWindows();
    EXPECT_EQ(c->closes, std::vector<bool>{true});
    EXPECT_TRUE(Manager().mMemoryWindows.empty());
    // The outer list is emptied too, not just each layer, so it is checked directly and not
    // through Layer().
    EXPECT_TRUE(Manager()._layerList.empty());
    EXPECT_FALSE(Manager().Back());
    Frames(1);
    EXPECT_EQ(RootTransform()->ChildCount(), 0);
}

TEST_F(WindowManagerTest, LoadingCoverAndCanvasScale) {
    Manager().ShowLoading();
    EXPECT_TRUE(UIRoot::Instance()->mUILoading->ActiveSelf());
    Manager().HideLoading();
    EXPECT_FALSE(UIRoot::Instance()->mUILoading->ActiveSelf());
    // The root canvas covers the screen: one pixel per canvas unit.
    EXPECT_EQ(UIRoot::Instance()->GetScreenCanvasScale(), glm::vec2(1, 1));
    EXPECT_EQ(UIRoot::Instance()->CameraPlanes.width, 1080);
    EXPECT_EQ(UIRoot::Instance()->CameraPlanes.height, 1920);
}

TEST_F(WindowManagerTest, FontRebuildsAreAnsweredOnceAtTheEndOfTheFrame) {
    const auto window = Open("UITestA", UIWindowLayer::Tips);
    const auto font = std::make_shared<engine::Font>("Main");
    const auto label = window->FindObj("Label")->GetComponent<engine::Text>();
    const auto plain = window->FindObj("Plain")->GetComponent<engine::Text>();
    label->SetFont(font);
    plain->SetFont(std::make_shared<engine::Font>("Other"));
    Frames(1);
    engine::Font::TextureRebuilt().Raise(font);
    // Two rebuilds of one font within a frame are answered together, so the label counts 1 and not
    // 2. Plain uses another font and stays at 0.
    engine::Font::TextureRebuilt().Raise(font);
    Frames(1);
    EXPECT_EQ(label->FontTextureChangeCount(), 1);
    EXPECT_EQ(plain->FontTextureChangeCount(), 0);
    EXPECT_FALSE(UIRoot::Instance()->isDirty);
    // A further frame without a rebuild must leave the count at 1, which shows that the pending
    // request was used up.
    Frames(1);
    EXPECT_EQ(label->FontTextureChangeCount(), 1);
}

TEST_F(WindowManagerTest, AtlasRequestsLoadTheAtlasOfThatName) {
    UIRoot::Instance();
    Frames(1);  // the root starts and listens
    std::vector<std::shared_ptr<engine::SpriteAtlas>> answers;
    engine::SpriteAtlasManager::RequestAtlas("icons", [&](auto atlas) { answers.push_back(atlas); });
    // An unknown atlas is answered as well, with null, so a requester is not left waiting. Both
    // answers arrive during the request calls, in the order asked.
    engine::SpriteAtlasManager::RequestAtlas("missing", [&](auto atlas) { answers.push_back(atlas); });
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_TRUE(answers[0]);
    EXPECT_TRUE(answers[0]->GetSprite("gem"));
    EXPECT_FALSE(answers[1]);
}

}  // namespace
