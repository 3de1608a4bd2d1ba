/*
 * Moves a slider towards the chosen tab's position and repaints labels and icons once it gets
 * there. SetPos records the target and raises _resetPosBtnState; later Update calls do the moving
 * and, on arrival, the repaint, which clears the flag. Without Update calls a selection has no
 * visible effect.
 */
#include "ui/widgets/BtnSlider.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/common/UIUtils.h"

namespace {

engine::Ref<engine::SceneObject> ChildOf(const engine::Ref<engine::SceneObject>& parent, const std::string& name) {
    const engine::Ref<engine::Transform> child = parent->GetTransform()->Find(name);
    return child ? child->GetSceneObject() : engine::Ref<engine::SceneObject>();
}

}  // namespace

BtnSlider::BtnSlider(engine::Ref<engine::SceneObject> objBtnSlider, std::vector<PosItemData> listPosItemData)
    : _objBtnSlider(std::move(objBtnSlider)), _listPosItemData(std::move(listPosItemData)) {
    _txtGroup = ChildOf(_objBtnSlider, "TxtGroup");
    _iconGroup = ChildOf(_objBtnSlider, "IconGroup");
    _slider = _objBtnSlider->GetComponent<engine::Slider>();
    Init();
}

void BtnSlider::Init() {
    // With -1 as the index, a first SetPos(0) still counts as a change, so the icons get painted
    // although the slider already stands at tab 0.
    _targetIndex = -1;
    _resetPosBtnState = false;
    if (_slider && !_listPosItemData.empty()) _slider->SetValue(_listPosItemData.front().Pos());
}

void BtnSlider::SetPos(int index) {
    // Selecting the current target again is ignored, as is an index outside the tabs.
    if (index == _targetIndex || index < 0 || index >= static_cast<int>(_listPosItemData.size())) return;
    _targetIndex = index;
    // Points into _listPosItemData, so adding or removing tabs later would leave it dangling.
    _targetPosItem = &_listPosItemData[index];
    _resetPosBtnState = true;
}

void BtnSlider::Update() {
    if (!_targetPosItem || !_slider) return;
    const float value = _slider->Value();
    const float target = _targetPosItem->Pos();
    if (std::abs(target - value) > kArrived) {
        // From 0 to 0.9 the value goes 0.3, 0.5, 0.633 and so on; it stops within kArrived of the
        // target, not exactly on it.
        _slider->SetValue(value + (target - value) / 3);
        return;
    }
    if (!_resetPosBtnState) return;
    SetTxtState();
    SetIconState();
    _resetPosBtnState = false;
}

void BtnSlider::SetTxtState() {
    if (!_txtGroup) return;
    for (const engine::Ref<engine::Text>& text : _txtGroup->GetComponentsInChildren<engine::Text>(true))
        text->SetColor({0.5f, 0.5f, 0.5f, 1});
}

void BtnSlider::SetIconState() {
    if (!_iconGroup) return;
    const engine::Ref<engine::Transform> icons = _iconGroup->GetTransform();
    // Stops at the shorter of the icon children and the tabs, so surplus icons keep their picture.
    for (int index = 0; index < icons->ChildCount() && index < static_cast<int>(_listPosItemData.size()); ++index) {
        const PosItemData& tab = _listPosItemData[index];
        UIUtils::SetImage(icons->GetChild(index)->GetSceneObject(),
                          index == _targetIndex ? tab.StrBtnIconSelected() : tab.StrBtnIconUnSelected());
    }
}

void BtnSlider::HideSliderBtnTxt(int index) {
    if (!_txtGroup) return;
    const engine::Ref<engine::Transform> labels = _txtGroup->GetTransform();
    if (index >= 0 && index < labels->ChildCount()) labels->GetChild(index)->GetSceneObject()->SetActive(false);
}
