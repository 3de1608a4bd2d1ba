#pragma once

#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Slider.h"

// A tab bar whose highlight (the slider's value) glides to the selected tab, a third of the way each
// frame, and whose labels and icons are refreshed when it arrives. The owner calls Update every frame.
class BtnSlider {
public:
    static constexpr float kArrived = 0.003f;

    // One tab: its slider position, its label and its icon pictures.
    class PosItemData {
    public:
        PosItemData(float pos, std::string btnTxt, std::string strBtnIconSelected, std::string strBtnIconUnSelected)
            : _pos(pos),
              _btnTxt(std::move(btnTxt)),
              _strBtnIconSelected(std::move(strBtnIconSelected)),
              _strBtnIconUnSelected(std::move(strBtnIconUnSelected)) {}

        float Pos() const { return _pos; }
        const std::string& BtnTxt() const { return _btnTxt; }
        const std::string& StrBtnIconSelected() const { return _strBtnIconSelected; }
        const std::string& StrBtnIconUnSelected() const { return _strBtnIconUnSelected; }

    private:
        float _pos;
        std::string _btnTxt;
        std::string _strBtnIconSelected;
        std::string _strBtnIconUnSelected;
    };

    // The tabs must not be empty.
    BtnSlider(engine::Ref<engine::SceneObject> objBtnSlider, std::vector<PosItemData> listPosItemData);

    void Init();
    void SetPos(int index);
    void Update();
    void SetTxtState();
    void SetIconState();
    void HideSliderBtnTxt(int index);

    int TargetIndex() const { return _targetIndex; }

private:
    engine::Ref<engine::SceneObject> _objBtnSlider;
    std::vector<PosItemData> _listPosItemData;
    engine::Ref<engine::Slider> _slider;
    int _targetIndex = -1;
    engine::Ref<engine::SceneObject> _txtGroup;
    engine::Ref<engine::SceneObject> _iconGroup;
    bool _resetPosBtnState = false;
    const PosItemData* _targetPosItem = nullptr;
};
