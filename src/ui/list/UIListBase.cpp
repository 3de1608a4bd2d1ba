/*
 * Ties a virtualised list to its scene objects and turns the scroll position into index ranges.
 * The constructor runs Build, which resolves the objects below the scroll view, makes the slot
 * template and then reads the row geometry into _rows. CurrentRanges and ScrollTo both calculate
 * from _rows, so a layout group changed after construction is not noticed. Slots and cells are
 * cloned from two separate templates, and Tick paces the refreshes between which the ranges may go
 * stale.
 */
#include "ui/list/UIListBase.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "framework/RoutineManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/scene/myHelp.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/widgets/FitGridHight.h"

namespace {

// Takes the reference by value, because the coroutine outlives the caller's argument. The content
// can be destroyed during the one-frame wait, so it is tested afterwards and not before.
engine::Routine FitGridNextFrame(engine::Ref<engine::SceneObject> content) {
    co_await engine::NextFrame{};
    if (!content) co_return;
    if (const engine::Ref<FitGridHight> fit = content->GetComponent<FitGridHight>()) fit->SetGridSize();
}

// A null object is treated like a missing component. Throwing lets Build and ReadRows chain
// lookups without testing each result, and the constructor turns the exception into a log line.
template <class T>
engine::Ref<T> Required(const engine::Ref<engine::SceneObject>& object, const char* what) {
    engine::Ref<T> component = object ? object->GetComponent<T>() : engine::Ref<T>();
    if (!component) throw std::runtime_error(std::string("no ") + what);
    return component;
}

}  // namespace

UIListBase::UIListBase(engine::Ref<engine::SceneObject> scrollView, const std::string& itemUnderScrollView,
                       LayoutGroup layout, std::any context, ListType listType)
    : UISceneObjectWrapper(scrollView), _context(std::move(context)), _layout(layout), _listType(listType) {
    try {
        Build(itemUnderScrollView);
        // Reached only when Build threw nothing. After a failure the members found so far stay
        // set, so test IsReady rather than a single reference.
        _ready = true;
    } catch (const std::exception& error) {
        engine::Log::Error("UIList: " + std::string(error.what()));
    }
}

void UIListBase::Build(const std::string& itemUnderScrollView) {
    _scrollView = Required<engine::ScrollRect>(GetSceneObject(), "scroll view");
    const engine::Ref<engine::Transform> item = GetSceneObject()->GetTransform()->Find(itemUnderScrollView);
    if (!item) throw std::runtime_error("no cell template at " + itemUnderScrollView);
    _itemTemplate = item->GetSceneObject();
    _goodsGrid = item->Parent()->GetSceneObject();
    // In a Common list the template's grandparent is the viewport. BagAndShop has a holder between
    // content and viewport, so the walk goes one level further up.
    const engine::Ref<engine::Transform> viewport =
        _listType == ListType::Common ? item->Parent()->Parent() : item->Parent()->Parent()->Parent();
    if (!viewport) throw std::runtime_error("no viewport");
    _contentRect = Required<engine::RectTransform>(_goodsGrid, "content rectangle");
    _viewportRect = Required<engine::RectTransform>(viewport->GetSceneObject(), "viewport rectangle");
    _itemRect = Required<engine::RectTransform>(_itemTemplate, "cell rectangle");
    // Needs _itemRect and _goodsGrid, and strips the layout element from the cell template, so it
    // must run before a cell is cloned.
    BuildSlotTemplate();
    _itemTemplate->SetActive(false);
    ReadRows();
}

void UIListBase::ReadRows() {
    if (_layout == LayoutGroup::Vertical) {
        const auto group = Required<engine::VerticalLayoutGroup>(_goodsGrid, "vertical layout group");
        // A vertical list takes its row height from the template's own rectangle, whereas a grid
        // imposes its cellSize on the children.
        _rows = {_itemRect->Size().y, group->spacing, group->padding.top, 1};
        return;
    }
    const auto grid = Required<engine::GridLayoutGroup>(_goodsGrid, "grid layout group");
    // A flexible grid is pinned to a fixed column count, so that the layout group and the index
    // arithmetic agree on how many cells make a row.
    if (grid->constraint == engine::GridLayoutGroup::Constraint::Flexible) {
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = UIListFlexibleColumns(_viewportRect->Size().x, grid->padding.left,
                                                      grid->padding.right, grid->spacing.x, grid->cellSize.x);
    }
    // At least one cell per row, since a count of zero would map every row to the same index in
    // Ranges.
    _rows = {grid->cellSize.y, grid->spacing.y, grid->padding.top, std::max(grid->constraintCount, 1)};
}

void UIListBase::BuildSlotTemplate() {
    _slotTemplate = engine::SceneObject::Create("Slot");
    _slotTemplate->SetActive(false);
    _slotTemplate->SetLayer(_itemTemplate->Layer());
    const engine::Ref<engine::Transform> transform = _slotTemplate->GetTransform();
    transform->SetParent(_goodsGrid->GetTransform(), false);
    const engine::Ref<engine::RectTransform> rect = engine::RectTransform::Of(_slotTemplate);
    // The slot takes over the cell's rectangle after it has been parented, because anchors and
    // offsets are relative to the parent.
    rect->SetPivot(_itemRect->Pivot());
    rect->SetAnchorMin(_itemRect->AnchorMin());
    rect->SetAnchorMax(_itemRect->AnchorMax());
    rect->SetOffsetMin(_itemRect->OffsetMin());
    rect->SetOffsetMax(_itemRect->OffsetMax());
    rect->SetSizeDelta(_itemRect->SizeDelta());
    rect->SetAnchoredPosition(_itemRect->AnchoredPosition());
    // Slots, not attached cells, are what the content's layout group arranges, so the layout
    // settings move to the slot. The original is destroyed immediately so that later clones of the
    // cell do not carry it.
    if (const auto element = _itemTemplate->GetComponent<engine::LayoutElement>()) {
        const engine::Ref<engine::LayoutElement> copy = _slotTemplate->AddComponent<engine::LayoutElement>();
        copy->minWidth = element->minWidth;
        copy->minHeight = element->minHeight;
        copy->ignoreLayout = element->ignoreLayout;
        copy->flexibleWidth = element->flexibleWidth;
        copy->flexibleHeight = element->flexibleHeight;
        copy->layoutPriority = element->layoutPriority;
        copy->preferredWidth = element->preferredWidth;
        copy->preferredHeight = element->preferredHeight;
        engine::DestroyImmediate(element);
    }
}

// Call only on a ready list, as the references are used untested. In BagAndShop the holder moves
// while the content keeps its local position, so the scroll distance is measured against the
// content's grandparent.
UIListRanges UIListBase::CurrentRanges() const {
    const float scrolled =
        _listType == ListType::Common
            ? _goodsGrid->GetTransform()->LocalPosition().y
            : myHelp::GetRelativePosByOtherObj(_goodsGrid, _goodsGrid->GetTransform()->Parent()->Parent()->GetSceneObject()).y;
    return _rows.Ranges(scrolled, _viewportRect->Size().y);
}

bool UIListBase::Tick(float dt) {
    _currentTime += dt;
    if (_currentTime < kUpdateInterval) return false;
    // Keeps the remainder so that the rhythm does not drift: 0.09 plus 0.03 returns true and
    // leaves 0.02. A long frame of 0.35 returns true once, not three times, and leaves about 0.05.
    _currentTime = std::fmod(_currentTime, kUpdateInterval);
    return true;
}

engine::Ref<engine::SceneObject> UIListBase::NewSlotObject() const {
    const engine::Ref<engine::SceneObject> slot = SceneObjectFactory::Clone(_slotTemplate, _goodsGrid);
    // The slot template is kept inactive, so its clones have to be switched on.
    if (slot) slot->SetActive(true);
    return slot;
}

engine::Ref<engine::SceneObject> UIListBase::NewItemObject() const {
    // The clone comes from the hidden template; UIListItem::Init activates it and
    // UIListSlot::AddItem moves it under a slot.
    return SceneObjectFactory::Clone(_itemTemplate, _goodsGrid);
}

void UIListBase::DestroySlotTemplate() {
    SceneObjectFactory::Destroy(_slotTemplate);
}

void UIListBase::SetGridSize() {
    RoutineManager::Registered().StartRoutine(FitGridNextFrame(_goodsGrid));
}

void UIListBase::ScrollTo(int index, float upSpace) {
    if (!_ready) return;
    const float offset = _rows.OffsetOf(index);
    if (_listType == ListType::BagAndShop) {
        const float holderHeight = engine::RectTransform::Of(_goodsGrid->GetTransform()->Parent()->GetSceneObject())->Size().y;
        // Position 1 is the top. With an offset of 300, no upSpace and a holder 1200 high, the
        // result is 0.75.
        _scrollView->SetVerticalNormalizedPosition(1 - (offset + upSpace) / holderHeight);
        return;
    }
    const engine::Ref<engine::Transform> content = _goodsGrid->GetTransform();
    glm::vec3 position = content->LocalPosition();
    // The local y of the content is also what CurrentRanges reads for a Common list. upSpace has
    // no effect here.
    position.y = offset;
    content->SetLocalPosition(position);
}
