#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analytics/schema/home/home_bi.pb.h"
#include "game/player/Goods.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ScrollRect.h"
#include "screens/picker/FiltrateBar.h"
#include "screens/picker/ItemListInHomeBag.h"
#include "screens/picker/ItemListInHomeShop.h"
#include "screens/picker/ItemListOutHomeBag.h"
#include "screens/picker/ItemListOutHomeShop.h"
#include "screens/picker/PickerKinds.h"
#include "ui/common/InputLock.h"
#include "ui/widgets/BtnSlider.h"

// The item picker over a part of its host's scene tree: for one item type, the Own section (owned items)
// above the Shop section (the whole type) in one scroll view, two tabs that jump to the sections and
// follow the scroll position, a find button with the filter panel, and the chips of the filters in
// force. The decorating screen runs it per node (a click places the item on the node), the store per
// item type. The routine started for an in-room list works only on that list and ends with it. Main
// thread only.
class SetChangeShopOrBag {
public:
    using WHEREFORM = ::WHEREFORM;
    using NowPag = ::NowPag;
    using ClickCallback = std::function<void(ItemBase&)>;
    using GoodsList = ItemListBase::GoodsList;

    static constexpr float kFollowDistance = 50.0f;
    static constexpr float kFollowPause = 1.0f;

    SetChangeShopOrBag(WHEREFORM whereform, engine::Ref<engine::SceneObject> selectUI,
                       engine::Ref<engine::SceneObject> rawImage);
    ~SetChangeShopOrBag();
    SetChangeShopOrBag(const SetChangeShopOrBag&) = delete;
    SetChangeShopOrBag& operator=(const SetChangeShopOrBag&) = delete;

    void RunLogic(uint32_t roomId, int32_t typeId, int32_t itemId,
                  engine::Ref<engine::BoxCollider> boxCollider, int32_t selectedNodeId,
                  ClickCallback anyItemClick);
    void DoUpdata();
    void DisposeItemList();
    void DisposBagItemList();
    void DisposShopItemList();
    void SelectShopData() { DisposShopItemList(); }
    void CreateItemListInHomeBag(const GoodsList& goods);
    void CreateItemListInHomeShop(const GoodsList& goods);
    void CreateItemListOutHomeBag(const GoodsList& goods);
    void CreateItemListOutHomeShop(const GoodsList& goods);
    void ClearFiltrateData();
    void AnyItemClick(ItemBase& itemBase);
    void BtnOwn_Click(const engine::Ref<engine::SceneObject>& button);
    void BtnShop_Click(const engine::Ref<engine::SceneObject>& button);
    void BtnFind_Click(const engine::Ref<engine::SceneObject>& button);
    void SetBtnFindDisplay(bool display);
    void SetBtnState(const engine::Ref<engine::SceneObject>& button);
    void SetObjState(const engine::Ref<engine::SceneObject>& button);

    engine::Ref<engine::SceneObject> _selectUI;
    engine::Ref<engine::SceneObject> _rawImage;
    int32_t _lastNodeId = 0;
    int32_t _typeId = 0;
    int32_t _itemId = 0;
    engine::Ref<engine::BoxCollider> _boxCollider;
    int32_t _selectedNodeId = 0;
    WHEREFORM _whereform;
    engine::Ref<engine::SceneObject> BtnGroup, GridV, GoodsGridOwn, GoodsGridShop, BarOwn, BarShop, BtnOwn,
        BtnShop;
    std::array<engine::Ref<engine::SceneObject>, 2> _arrBtn;
    engine::Ref<engine::SceneObject> ChooseGoodsItem, NoItemsLabel;
    engine::Ref<engine::SceneObject> _lastSelectBtn;
    engine::Ref<engine::SceneObject> _chooseTypes, _btnFind, EarItem, TypeItem, BottomGridItem,
        SearchCondition, goodsSV;
    uint32_t _roomId = 0;
    NowPag _nowPag = NowPag::Bag;
    ClickCallback _anyItemClick;
    std::shared_ptr<ItemListInHomeBag> itemListInHomeBag;
    std::shared_ptr<ItemListInHomeShop> itemListInHomeShop;
    std::shared_ptr<ItemListOutHomeBag> itemListOutHomeBag;
    std::shared_ptr<ItemListOutHomeShop> itemListOutHomeShop;
    engine::Ref<engine::SceneObject> ObjBtnSlider;
    std::unique_ptr<BtnSlider> _btnSlider;
    std::unique_ptr<FiltrateBar> _filtrateBar;

    bool IsFollowingScroll() const { return _followScroll; }

private:
    struct GuideStep;
    static const std::vector<GuideStep>& GuideSteps();

    void Init();
    void FindObjects();
    void RunGuideRoomLogic(uint32_t roomId, int32_t typeId);
    // Starts the routine of an in-room list just built.
    void AfterListBuilt(const std::shared_ptr<ItemListBase>& list);
    static engine::Routine ScrollToInstalled(std::weak_ptr<bool> alive, SetChangeShopOrBag* self,
                                             std::weak_ptr<ItemListBase> list);
    // The list the installed item is looked for in: Shop when the player owns none of it.
    ItemListBase* InstalledItemList() const;
    void OfferGuideSteps();
    void OfferGuideStep(int guideId);
    engine::Ref<engine::SceneObject> GuideTarget(int target) const;
    // Step 4 of a tab click: the tab becomes `button`'s.
    void ChangeTab(const engine::Ref<engine::SceneObject>& button);
    void JumpToSection();
    static engine::Routine ResumeFollowing(std::weak_ptr<bool> alive, SetChangeShopOrBag* self);
    void FollowScrollPosition();
    void SliderTo(int position);
    float ShopHeaderOffset() const;

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Taken by the guide steps that block input until a later step closes; it goes back with the picker.
    InputLock _guideLock;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::EventToken _scrollToken;
    bool _followScroll = true;
};
