/*
 * Runs a two-section item picker in which owned and shop items share one scroll view. The
 * constructor finds the scene parts and binds buttons and scrolling; RunLogic then stores what to
 * pick for, clears old lists and opens the Own tab. Building an in-room list starts a routine that
 * scrolls to the item of _itemId and clicks its cell. A tab tap moves the content and scrolling
 * moves the tab; _followScroll keeps the first from setting off the second. Routines and button
 * callbacks hold a weak reference to _alive and test it before they use the picker.
 */
#include "screens/picker/SetChangeShopOrBag.h"

#include <algorithm>
#include <cmath>

#include "analytics/BIGameEvent.h"
#include "assets/LocaleConfigManager.h"
#include "framework/RoutineManager.h"
#include "framework/scene/myHelp.h"
#include "game/player/CachedItemData.h"
#include "game/player/UserData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/picker/PickerScene.h"
#include "ui/GuideSyetem.h"
#include "ui/widgets/FitGridHight.h"

namespace {

// Local to this file, so GuideTarget receives it as a plain int.
enum GuideTargetKind { kScrollView, kOwnGrid, kShopGrid };

// Takes the pointer by reference so the member itself becomes null, which the other methods read
// as "section not built". Dispose is called explicitly because a reset alone would not run it.
template <class List>
void DisposeList(std::shared_ptr<List>& list) {
    if (!list) return;
    list->Dispose();
    list.reset();
}

// The row of the item in `list` when `list` is the one it is looked for in (`target`); -1 otherwise.
int InstalledIndex(const ItemListBase* list, const ItemListBase* target, int32_t itemId) {
    // Each in-room list starts its own search; this test ends the one whose section does not hold
    // the item, so the two do not both scroll and click.
    if (list == nullptr || list != target) return -1;
    const std::vector<ItemData>& entries = list->ListItemData();
    const auto found = std::find_if(entries.begin(), entries.end(), [itemId](const ItemData& entry) {
        return entry.goods->itemID() == itemId;
    });
    // An item in the third entry gives 2; with duplicates the first one counts.
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

engine::Ref<engine::SceneObject> Child(const engine::Ref<engine::SceneObject>& parent,
                                       const std::string& path) {
    const engine::Ref<engine::SceneObject> found = PickerScene::Child(parent, path);
    // Logged only when the parent exists, so one missing parent gives one error and not another
    // for each of its children.
    if (parent && !found) engine::Log::Error("SetChangeShopOrBag, missing " + path);
    return found;
}

using PickerScene::Show;

}  // namespace

// One tutorial step the picker offers: its target, offset and auto-close, what it does when shown and
// what follows its auto-close.
struct SetChangeShopOrBag::GuideStep {
    int guideId;
    GuideTargetKind target;
    glm::vec2 offset;
    // Below 0 the step gets no closing callback, so unlockOnClose and next take effect only with 0
    // or more.
    float autoClose;
    BiEventHome::GameEventType event;
    bool fingerArrows = false;
    bool lockInput = false;
    bool unlockOnClose = false;
    // The step offered after the auto-close; 0 ends the chain.
    int next = 0;
};

const std::vector<SetChangeShopOrBag::GuideStep>& SetChangeShopOrBag::GuideSteps() {
    // Built once, on first use. Step 8120 takes the input lock when shown and leads to 8125, whose
    // closing releases the lock and offers 8130, so the lock spans two steps.
    static const std::vector<GuideStep> steps = {
        {.guideId = 8005,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_1,
         .fingerArrows = true},
        {.guideId = 8015,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_2,
         .fingerArrows = true},
        {.guideId = 8025,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_3},
        {.guideId = 8035,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_4},
        {.guideId = 8045,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM1_SELECT_DECOR_GUIDE_5},
        {.guideId = 8120,
         .target = kOwnGrid,
         .offset = {0, 0},
         .autoClose = 2,
         .event = BiEventHome::GAME_EVENT_FUNNEL_SHOW_INVENTORY_GUIDE,
         .lockInput = true,
         .next = 8125},
        {.guideId = 8125,
         .target = kShopGrid,
         .offset = {0, 40},
         .autoClose = 2,
         .event = BiEventHome::GAME_EVENT_FUNNEL_SHOW_SHOP_GUIDE,
         .unlockOnClose = true,
         .next = 8130},
        {.guideId = 8130,
         .target = kScrollView,
         .offset = {0, 0},
         .autoClose = -1,
         .event = BiEventHome::GAME_EVENT_FUNNEL_ROOM2_SELECT_DECOR_GUIDE_1},
    };
    return steps;
}

SetChangeShopOrBag::SetChangeShopOrBag(WHEREFORM whereform, engine::Ref<engine::SceneObject> selectUI,
                                       engine::Ref<engine::SceneObject> rawImage)
    : _selectUI(std::move(selectUI)), _rawImage(std::move(rawImage)), _whereform(whereform) {
    Init();
}

SetChangeShopOrBag::~SetChangeShopOrBag() {
    // The scroll handler captures this without testing _alive, so it has to be removed before the
    // picker goes.
    if (_scrollRect) _scrollRect->onValueChanged.Remove(_scrollToken);
}

// Creation.

void SetChangeShopOrBag::Init() {
    // Must run first: everything below works on the objects it finds.
    FindObjects();
    for (const auto& grid : {GoodsGridOwn, GoodsGridShop}) {
        // Added only where missing, so a second picker over the same scene objects does not stack
        // another one.
        if (grid && !grid->GetComponent<FitGridHight>()) grid->AddComponent<FitGridHight>();
    }
    const auto bind = [this](const engine::Ref<engine::SceneObject>& object,
                             void (SetChangeShopOrBag::*click)(const engine::Ref<engine::SceneObject>&)) {
        const engine::Ref<engine::Button> button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        // These click handlers are not removed in the destructor, so each tests the weak pointer
        // before it calls into the picker.
        std::weak_ptr<bool> alive = _alive;
        button->onClick.Add([this, alive, object, click] {
            if (!alive.expired()) (this->*click)(object);
        });
    };
    bind(_btnFind, &SetChangeShopOrBag::BtnFind_Click);
    bind(BtnOwn, &SetChangeShopOrBag::BtnOwn_Click);
    bind(BtnShop, &SetChangeShopOrBag::BtnShop_Click);
    _arrBtn = {BtnOwn, BtnShop};
    if (ObjBtnSlider) {
        // Positions 0 and 1 stand for Own and Shop, the same numbers that SliderTo is given.
        _btnSlider = std::make_unique<BtnSlider>(
            ObjBtnSlider, std::vector<BtnSlider::PosItemData>{{0, "", "", ""}, {1, "", "", ""}});
    }
    _scrollRect = goodsSV ? goodsSV->GetComponent<engine::ScrollRect>() : nullptr;
    if (_scrollRect) {
        _scrollToken = _scrollRect->onValueChanged.Add([this](glm::vec2) {
            // The flag is read at each scroll event, which lets JumpToSection mute the handler
            // without removing it.
            if (_followScroll) FollowScrollPosition();
        });
    }
    Show(NoItemsLabel, false);
    // Accepts any arguments, so one lambda serves as both callbacks of the bar.
    const auto showFind = [this](auto&&...) { SetBtnFindDisplay(true); };
    _filtrateBar = std::make_unique<FiltrateBar>(_whereform, SearchCondition, _chooseTypes, EarItem, TypeItem,
                                                 BottomGridItem, showFind, showFind);
}

// Parents are looked up before their children: ChooseGoodsItem's BtnGroup and GridV must be set
// before the look-ups that start from them, or those would give null.
void SetChangeShopOrBag::FindObjects() {
    ChooseGoodsItem = Child(_selectUI, "ChooseGoodsItem");
    BtnGroup = Child(_selectUI, "ChooseGoodsItem/BtnGroup");
    goodsSV = Child(_selectUI, "ChooseGoodsItem/GoodsScrollView");
    GridV = Child(_selectUI, "ChooseGoodsItem/GoodsScrollView/Viewport/GridV");
    GoodsGridOwn = Child(GridV, "GoodsGridOwn");
    GoodsGridShop = Child(GridV, "GoodsGridShop");
    BarOwn = Child(GridV, "BarOwn");
    BarShop = Child(GridV, "BarShop");
    NoItemsLabel = Child(GridV, "NoItemsLabel");
    _chooseTypes = Child(_selectUI, "ChooseTypes");
    EarItem = Child(_selectUI, "Template/EarItem");
    TypeItem = Child(_selectUI, "Template/TypeItem");
    BottomGridItem = Child(_selectUI, "Template/BottomGridItem");
    SearchCondition = Child(_selectUI, "SearchCondition");
    ObjBtnSlider = Child(BtnGroup, "BtnSlider");
    _btnFind = Child(_selectUI, "BtnFind");
    BtnOwn = Child(BtnGroup, "BtnOwn");
    BtnShop = Child(BtnGroup, "BtnShop");
}

// Running for one item type.

void SetChangeShopOrBag::RunLogic(uint32_t roomId, int32_t typeId, int32_t itemId,
                                  engine::Ref<engine::BoxCollider> boxCollider, int32_t selectedNodeId,
                                  ClickCallback anyItemClick) {
    // Forgetting the last tab lets the BtnOwn_Click at the end pass its same-tab check even when
    // the node has not changed.
    _lastSelectBtn = {};
    // The fields are stored before any list is built, because the list builders and their routines
    // read them from here and not from arguments.
    _roomId = roomId;
    _typeId = typeId;
    _itemId = itemId;
    _boxCollider = std::move(boxCollider);
    _selectedNodeId = selectedNodeId;
    _anyItemClick = std::move(anyItemClick);
    Show(SearchCondition, false);
    if (_btnSlider) _btnSlider->Init();
    // The first guide room builds a fixed Own list directly; other rooms go through the filter
    // bar. The second guide room also takes that path and differs just in its hidden find button.
    if (GuideSyetem::IsGuideRoom(roomId)) {
        RunGuideRoomLogic(roomId, typeId);
    } else {
        DisposShopItemList();
        Show(NoItemsLabel, false);
        if (CachedItemData::Instance().GetBagGoodsListByTypeId(typeId).empty()) Show(NoItemsLabel, true);
        DisposBagItemList();
        _filtrateBar->_typeId = typeId;
        _filtrateBar->RefreshFiltrateData();
        if (GuideSyetem::IsGuideRoom2(roomId)) SetBtnFindDisplay(false);
    }
    BtnOwn_Click(BtnOwn);
}

void SetChangeShopOrBag::RunGuideRoomLogic(uint32_t, int32_t typeId) {
    Show(BarShop, false);
    // Position 1 is the Shop tab, whose section is hidden in this room.
    if (_btnSlider) _btnSlider->HideSliderBtnTxt(1);
    GoodsList goods = CachedItemData::Instance().GetGoodsFormIdList(GuideSyetem::GetGuideRoomItemList());
    // Keeps the guide items of the wanted type: with typeId 3, items of types 3, 5, 3 leave two
    // entries. If none are left, the label for an empty list shows.
    std::erase_if(goods,
                  [typeId](const std::shared_ptr<Goods>& entry) { return entry->itemType() != typeId; });
    Show(NoItemsLabel, goods.empty());
    // Old lists go before the new one is made: Dispose acts on the virtual list in the manager's
    // field, and a new list of the same kind replaces that one.
    DisposeItemList();
    CreateItemListInHomeBag(goods);
    SetBtnFindDisplay(false);
}

void SetChangeShopOrBag::DoUpdata() {
    if (itemListInHomeBag) itemListInHomeBag->UpData();
    if (itemListOutHomeBag) itemListOutHomeBag->UpData();
    if (itemListInHomeShop) itemListInHomeShop->UpData();
    if (itemListOutHomeShop) itemListOutHomeShop->UpData();
    if (_btnSlider) _btnSlider->Update();
}

void SetChangeShopOrBag::DisposeItemList() {
    DisposBagItemList();
    DisposShopItemList();
}

void SetChangeShopOrBag::DisposBagItemList() {
    DisposeList(itemListInHomeBag);
    DisposeList(itemListOutHomeBag);
}

void SetChangeShopOrBag::DisposShopItemList() {
    DisposeList(itemListInHomeShop);
    DisposeList(itemListOutHomeShop);
}

void SetChangeShopOrBag::ClearFiltrateData() {
    _filtrateBar->ClearData();
    _filtrateBar->ClearConditionBarData();
}

// Building the sections.

void SetChangeShopOrBag::CreateItemListInHomeBag(const GoodsList& goods) {
    itemListInHomeBag =
        std::make_shared<ItemListInHomeBag>(goodsSV, [this](ItemBase& cell) { AnyItemClick(cell); });
    // Box, node and item id come from the last RunLogic, so that has to run before a list is
    // built.
    itemListInHomeBag->SetList(_roomId, goods, _boxCollider, NowPag::Bag, _selectedNodeId, _itemId);
    AfterListBuilt(itemListInHomeBag);
}

void SetChangeShopOrBag::CreateItemListInHomeShop(const GoodsList& goods) {
    itemListInHomeShop =
        std::make_shared<ItemListInHomeShop>(goodsSV, [this](ItemBase& cell) { AnyItemClick(cell); });
    itemListInHomeShop->SetList(_roomId, goods, _boxCollider, NowPag::Shop, _selectedNodeId, _itemId);
    AfterListBuilt(itemListInHomeShop);
}

void SetChangeShopOrBag::CreateItemListOutHomeBag(const GoodsList& goods) {
    itemListOutHomeBag =
        std::make_shared<ItemListOutHomeBag>(goodsSV, [this](ItemBase& cell) { AnyItemClick(cell); });
    // The store has no node to fill, so box, node and item stay empty and no search for an
    // installed item follows.
    itemListOutHomeBag->SetList(_roomId, goods, {}, NowPag::Bag, 0, 0);
}

void SetChangeShopOrBag::CreateItemListOutHomeShop(const GoodsList& goods) {
    itemListOutHomeShop =
        std::make_shared<ItemListOutHomeShop>(goodsSV, [this](ItemBase& cell) { AnyItemClick(cell); });
    itemListOutHomeShop->SetList(_roomId, goods, {}, NowPag::Shop, 0, 0);
}

// After an in-room list is built.

void SetChangeShopOrBag::AfterListBuilt(const std::shared_ptr<ItemListBase>& list) {
    if (!RoutineManager::Instance) return;
    // The routine parameter is a weak pointer, so the routine does not keep the list alive, while
    // the list is handed the routine through HoldRoutine.
    list->HoldRoutine(RoutineManager::Instance->StartRoutine(ScrollToInstalled(_alive, this, list)));
}

// Static, with the picker passed as a plain pointer: self may be used only after alive has been
// tested since the last wait.
engine::Routine SetChangeShopOrBag::ScrollToInstalled(std::weak_ptr<bool> alive, SetChangeShopOrBag* self,
                                                      std::weak_ptr<ItemListBase> list) {
    co_await engine::NextFrame{};
    if (alive.expired() || list.expired()) co_return;
    // Offered before the item is looked for, so the tutorial steps come up even when the list does
    // not hold the installed item.
    self->OfferGuideSteps();
    // The list is held only between waits: it may go during any of them.
    const int32_t itemId = self->_itemId;
    // The id is copied above, so a later RunLogic does not change which cell this routine waits
    // for.
    const int index = InstalledIndex(list.lock().get(), self->InstalledItemList(), itemId);
    if (index < 0) co_return;
    co_await engine::NextFrame{};
    if (alive.expired() || list.expired()) co_return;
    {
        const std::shared_ptr<ItemListBase> own = list.lock();
        // Shop rows start below the shop header in the shared content, so their scroll position
        // needs its offset; Own rows need none.
        own->ScrollTo(index, own == self->itemListInHomeShop ? self->ShopHeaderOffset() : 0.0f);
    }
    // Asks again each frame until the list returns a cell for the item, and gives up once the
    // picker or the list is gone.
    while (true) {
        if (alive.expired() || list.expired()) co_return;
        if (const std::shared_ptr<ItemBase> cell = list.lock()->GetItemBaseByGoodsId(itemId)) {
            cell->Goods_Click();
            // The click runs outside callbacks that may destroy the picker, so it is tested again
            // before self is used.
            if (alive.expired()) co_return;
            // Called directly, so the tab is matched to the new position even while _followScroll
            // is off.
            self->FollowScrollPosition();
            self->SliderTo(self->_nowPag == NowPag::Shop ? 1 : 0);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// An item the player owns is looked for in the Own list, one with a count of 0 in the Shop list.
// Without user data the count is 0. The result is null when that section is not built.
ItemListBase* SetChangeShopOrBag::InstalledItemList() const {
    const int32_t owned = UserData::Instance ? UserData::Instance->GetItemOwnedCount(_itemId) : 0;
    return owned < 1 ? static_cast<ItemListBase*>(itemListInHomeShop.get()) : itemListInHomeBag.get();
}

float SetChangeShopOrBag::ShopHeaderOffset() const {
    if (!BarShop) return 0;
    const float y = BarShop->GetTransform()->LocalPosition().y;
    const float h = engine::RectTransform::Of(BarShop)->Size().y;
    // Distance from the content's origin to the header's upper edge, given a centred pivot: y =
    // -500 and h = 60 give |-500 + 30| = 470.
    return std::fabs(y + h / 2);
}

// Tutorial steps.

void SetChangeShopOrBag::OfferGuideSteps() {
    // Each step is put forward in table order; GuideShow reports through the shown callback
    // whether it opened.
    for (const GuideStep& step : GuideSteps()) OfferGuideStep(step.guideId);
}

void SetChangeShopOrBag::OfferGuideStep(int guideId) {
    if (!GuideSyetem::Instance) return;
    const auto& steps = GuideSteps();
    const auto found = std::find_if(steps.begin(), steps.end(),
                                    [guideId](const GuideStep& s) { return s.guideId == guideId; });
    if (found == steps.end()) return;
    // Copied so that the callbacks below can capture the step by value and run after this method
    // has returned.
    const GuideStep step = *found;
    std::weak_ptr<bool> alive = _alive;
    const auto shown = [this, alive, step](bool opened) {
        // A step that did not open must neither take the input lock nor send its event.
        if (!opened || alive.expired()) return;
        if (step.fingerArrows && itemListInHomeBag) {
            std::vector<engine::Ref<engine::SceneObject>> cells;
            for (const auto& cell : itemListInHomeBag->LiveCells()) {
                // The arrows use at most the first three live cells; with two cells, both are
                // taken.
                if (cells.size() == 3) break;
                cells.push_back(cell->Object());
            }
            GuideSyetem::Instance->CreateFingerArrow(cells);
        }
        if (step.lockInput) _guideLock.Take();
        BIGameEvent::SetData(step.event, BiEventHome::GAME_POSITION_IN_DESIGN, "success", "", "", "", 0,
                             true);
    };
    GuideSyetem::ClickRecall closed;
    // For steps with a negative autoClose, closed stays empty and is passed on like that.
    if (step.autoClose >= 0) {
        closed = [this, alive, step](bool, int) {
            if (alive.expired()) return;
            if (step.unlockOnClose) _guideLock.Release();
            if (step.next != 0) OfferGuideStep(step.next);
        };
    }
    GuideSyetem::Instance->GuideShow(GuideTarget(step.target), step.guideId, shown, {0, 0}, step.offset,
                                     false, step.autoClose, closed);
}

engine::Ref<engine::SceneObject> SetChangeShopOrBag::GuideTarget(int target) const {
    switch (target) {
        case kOwnGrid:
            return GoodsGridOwn;
        case kShopGrid:
            return GoodsGridShop;
        default:
            return goodsSV;
    }
}

// Tabs and scrolling.

void SetChangeShopOrBag::BtnOwn_Click(const engine::Ref<engine::SceneObject>& button) {
    // The same button counts as a repeat only for the same node, so choosing another node
    // refreshes the tab and jumps again.
    if (_lastNodeId == _selectedNodeId && button == _lastSelectBtn) return;
    if (GuideSyetem::IsGuideRoom(_roomId)) SetObjState(button);
    ChangeTab(button);
    JumpToSection();
}

void SetChangeShopOrBag::BtnShop_Click(const engine::Ref<engine::SceneObject>& button) {
    // Comes before the repeat check so that the guide hears of a tap on a tab that is already
    // selected.
    if (GuideSyetem::Instance) GuideSyetem::Instance->Guide_Click();
    if (_lastNodeId == _selectedNodeId && button == _lastSelectBtn) return;
    if (GuideSyetem::IsGuideRoom(_roomId)) SetObjState(button);
    ChangeTab(button);
    JumpToSection();
}

// The argument is unused: in the first guide room the Shop tab is locked and the Own tab
// relabelled, whichever tab was pressed.
void SetChangeShopOrBag::SetObjState(const engine::Ref<engine::SceneObject>&) {
    if (BtnShop) {
        if (const auto shopButton = BtnShop->GetComponent<engine::Button>())
            shopButton->SetInteractable(false);
        Show(Child(BtnShop, "StateUnactivate/LabelGrey"), false);
    }
    const engine::Ref<engine::SceneObject> label = Child(BtnOwn, "StateActivate/LabelLight");
    const engine::Ref<engine::Text> text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (text && LocaleConfigManager::Instance)
        text->SetText(LocaleConfigManager::Instance->GetLocalizedString("&key.UI_GUIDE_TAB_Items"));
}

void SetChangeShopOrBag::ChangeTab(const engine::Ref<engine::SceneObject>& button) {
    // Tab and node are recorded together, as the pair that both click handlers compare to spot a
    // repeat.
    _lastSelectBtn = button;
    _lastNodeId = _selectedNodeId;
    _nowPag = button == BtnShop ? NowPag::Shop : NowPag::Bag;
    SetBtnState(button);
}

void SetChangeShopOrBag::SetBtnState(const engine::Ref<engine::SceneObject>& button) {
    for (const auto& tab : _arrBtn) {
        if (!tab) continue;
        // Each tab has two looks, and exactly one is switched on.
        Show(Child(tab, "StateActivate"), tab == button);
        Show(Child(tab, "StateUnactivate"), tab != button);
    }
}

void SetChangeShopOrBag::JumpToSection() {
    // Switched off before the content moves, or the scroll events of the jump could make
    // FollowScrollPosition change the tab just chosen.
    _followScroll = false;
    if (_scrollRect) _scrollRect->StopMovement();
    if (_nowPag == NowPag::Shop) {
        SliderTo(1);
        const float contentHeight = GridV ? engine::RectTransform::Of(GridV)->Size().y : 0;
        // Position 1 is the top. An offset of 470 in content 2000 high gives 1 - 0.235 = 0.765.
        // The height test avoids a division by zero.
        if (_scrollRect && contentHeight > 0)
            _scrollRect->SetVerticalNormalizedPosition(1 - ShopHeaderOffset() / contentHeight);
    } else {
        SliderTo(0);
        if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(1);
    }
    // Following comes back after a pause and not at once, which gives the jump time to settle.
    if (RoutineManager::Instance) RoutineManager::Instance->StartRoutine(ResumeFollowing(_alive, this));
}

engine::Routine SetChangeShopOrBag::ResumeFollowing(std::weak_ptr<bool> alive, SetChangeShopOrBag* self) {
    co_await engine::Seconds{kFollowPause};
    // The picker may go during the pause, so alive is tested before self is read.
    if (alive.expired() || !self->goodsSV) co_return;
    self->_followScroll = true;
}

void SetChangeShopOrBag::FollowScrollPosition() {
    const float yShop = myHelp::GetRelativePosByOtherObj(BarShop, ChooseGoodsItem).y;
    const float yTabs = myHelp::GetRelativePosByOtherObj(BtnGroup, ChooseGoodsItem).y;
    // The gap shrinks as the shop header scrolls up towards the tabs. With tabs at 300 and header
    // at 100 it is 200, and Shop is chosen once the gap is no more than kFollowDistance.
    if (yTabs - yShop <= kFollowDistance) {
        if (_nowPag == NowPag::Shop) return;
        SliderTo(1);
        // Changes the tab without JumpToSection, which would move the content the user is
        // scrolling. It also records the tab, so a tap on it right after counts as a repeat.
        ChangeTab(BtnShop);
    } else {
        if (_nowPag == NowPag::Bag) return;
        SliderTo(0);
        ChangeTab(BtnOwn);
    }
}

void SetChangeShopOrBag::SliderTo(int position) {
    if (_btnSlider) _btnSlider->SetPos(position);
}

// Clicks.

void SetChangeShopOrBag::AnyItemClick(ItemBase& itemBase) {
    if (_anyItemClick) _anyItemClick(itemBase);
    // The two sections are separate lists, so a click in one has to clear the other to leave a
    // single selection. A shop cell clears the Own list, an owned cell the Shop list.
    const bool shopCell = itemBase.itemData.Pag == NowPag::Shop;
    if (_whereform == WHEREFORM::FromInSideRoom) {
        if (shopCell && itemListInHomeBag) itemListInHomeBag->ClearSelection();
        if (!shopCell && itemListInHomeShop) itemListInHomeShop->ClearSelection();
    } else {
        if (shopCell && itemListOutHomeBag) itemListOutHomeBag->ClearSelection();
        if (!shopCell && itemListOutHomeShop) itemListOutHomeShop->ClearSelection();
    }
}

void SetChangeShopOrBag::BtnFind_Click(const engine::Ref<engine::SceneObject>&) {
    if (!_chooseTypes) return;
    _chooseTypes->SetActive(!_chooseTypes->ActiveSelf());
    // Read after the toggle: false means the panel has just closed, and there is nothing to set
    // up.
    if (!_chooseTypes->ActiveSelf()) return;
    _filtrateBar->SetSelectedState();
    // The button hides while the panel is open; the showFind callback given to the filter bar can
    // bring it back.
    Show(_btnFind, false);
}

void SetChangeShopOrBag::SetBtnFindDisplay(bool display) {
    const bool guideRoom = GuideSyetem::IsGuideRoom(_roomId) || GuideSyetem::IsGuideRoom2(_roomId);
    // Guide rooms win over the request: display true still hides the button in either of them.
    Show(_btnFind, display && !guideRoom);
}
