#pragma once

#include <any>
#include <string>

#include "framework/scene/UISceneObjectWrapper.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/list/UIListRanges.h"

// The scene side of a virtualised list, whatever its cells: the scroll view, the cell template and
// the slot template built from it, the content that holds the slots, the row geometry read from the
// content's layout group, the 0.1 s refresh clock, and scrolling. Main thread only.
class UIListBase : public UISceneObjectWrapper {
public:
    enum class LayoutGroup { Vertical = 0, Grid = 1 };
    // Common: the content scrolls inside its parent. BagAndShop: the content sits in a holder that
    // scrolls inside the content's grandparent.
    enum class ListType { Common = 0, BagAndShop = 1 };

    static constexpr float kUpdateInterval = 0.1f;

    // Runs one frame later on RoutineManager: the content's FitGridHight refits it.
    void SetGridSize();
    // Datum `index`'s row to the top: BagAndShop sets the scroll view's vertical position (unclamped),
    // Common moves the content.
    void ScrollTo(int index, float upSpace);

    const UIListRows& Rows() const { return _rows; }
    bool IsReady() const { return _ready; }

protected:
    // Finds the parts below `scrollView`; a failure is logged and leaves the list unusable.
    UIListBase(engine::Ref<engine::SceneObject> scrollView, const std::string& itemUnderScrollView,
               LayoutGroup layout, std::any context, ListType listType);

    // The show and keep ranges for the content's scroll position now.
    UIListRanges CurrentRanges() const;
    // Adds the frame time; true when the refresh interval came round.
    bool Tick(float dt);
    engine::Ref<engine::SceneObject> NewSlotObject() const;
    engine::Ref<engine::SceneObject> NewItemObject() const;
    void DestroySlotTemplate();

    std::any _context;
    engine::Ref<engine::SceneObject> _itemTemplate;
    engine::Ref<engine::SceneObject> _slotTemplate;
    engine::Ref<engine::SceneObject> _goodsGrid;
    engine::Ref<engine::ScrollRect> _scrollView;
    engine::Ref<engine::RectTransform> _contentRect;
    engine::Ref<engine::RectTransform> _viewportRect;
    engine::Ref<engine::RectTransform> _itemRect;
    LayoutGroup _layout;
    UIListRows _rows;
    float _currentTime = 0;
    ListType _listType;

private:
    void Build(const std::string& itemUnderScrollView);
    void ReadRows();
    void BuildSlotTemplate();

    bool _ready = false;
};
