#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/room/MainType.h"
#include "game/room/SelectedData.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "screens/picker/ConditionBar.h"
#include "screens/picker/PickerKinds.h"

// The filter panel of the item picker: attribute tabs (Color, then Material), the values of the chosen
// attribute from its game table, and a search and a close button. It edits a pending choice of one value
// per attribute, kept in the order each attribute was first chosen; searching makes it the filters in
// force of the condition bar, closing drops it. Main thread only.
class FiltrateBar {
public:
    using MAINTYPE = ::MainType;
    using SelectedMap = ConditionBar::SelectedMap;
    using SearchCallback = std::function<void(const SelectedMap&)>;
    using CloseCallback = std::function<void()>;

    // One attribute tab.
    class SearchEar {
    public:
        SearchEar(MAINTYPE mainType, std::string name, std::string selectedRes2D,
                  std::string unSelectedRes2D);

        // Clones the tab template under the tab grid and binds its click to the bar.
        void CreateObj(FiltrateBar& bar, const engine::Ref<engine::SceneObject>& earItem,
                       const engine::Ref<engine::SceneObject>& grid);

        MAINTYPE Maintype() const { return _mainType; }
        const std::string& Name() const { return _name; }
        const std::string& SelectedRes2D() const { return _selectedRes2D; }
        const std::string& UnSelectedRes2D() const { return _unSelectedRes2D; }
        const engine::Ref<engine::Image>& ImageIcon() const { return _imageIcon; }
        void ImageIcon(engine::Ref<engine::Image> icon) { _imageIcon = std::move(icon); }
        const engine::Ref<engine::SceneObject>& EarObj() const { return _earObj; }

    private:
        MAINTYPE _mainType;
        std::string _name;
        std::string _selectedRes2D;
        std::string _unSelectedRes2D;
        engine::Ref<engine::Image> _imageIcon;
        engine::Ref<engine::SceneObject> _earObj;
        std::vector<std::string> _listChildItemProp;
    };

    FiltrateBar(WHEREFORM whereform, engine::Ref<engine::SceneObject> searchConditionObj,
                engine::Ref<engine::SceneObject> chooseType, engine::Ref<engine::SceneObject> earItem,
                engine::Ref<engine::SceneObject> typeItem, engine::Ref<engine::SceneObject> bottomGridItem,
                SearchCallback searchReCall, CloseCallback closeReCall);

    void RefreshFiltrateData() { _conditionBar->RefreshFiltrateData(_typeId); }
    void SetNowTypeId(int32_t typeId) { _typeId = typeId; }
    void SetSelectedState();
    bool IsShowed() const { return _chooseType && _chooseType->ActiveSelf(); }
    void ClearData() { _dicSelectedData.Clear(); }
    void ClearConditionBarData() { _conditionBar->ClearData(); }

    void MainType_Click(const engine::Ref<engine::SceneObject>& tab);
    void ChildType_Click(MAINTYPE mainType, const engine::Ref<engine::SceneObject>& tab,
                         const engine::Ref<engine::SceneObject>& cell, const std::string& sprite);
    void BtnSearch_Click();
    void BtnClose_Click();

    const SelectedMap& PendingChoice() const { return _dicSelectedData; }
    ConditionBar& Conditions() { return *_conditionBar; }

    static std::string MainTypeName(MAINTYPE mainType);
    static MAINTYPE MainTypeOf(const std::string& name);

    WHEREFORM _whereform;
    engine::Ref<engine::SceneObject> _searchConditionObj;
    engine::Ref<engine::SceneObject> _chooseType;
    engine::Ref<engine::SceneObject> _earItem, _typeItem, _bottomGridItem;
    SearchCallback _searchReCall;
    CloseCallback _closeReCall;
    engine::Ref<engine::SceneObject> BgEar, BgTypeItem, BtnClose, BtnSearch;
    engine::Ref<engine::SceneObject> bgEarGrid;
    engine::Ref<engine::SceneObject> _nowSelectObj;
    engine::Ref<engine::SceneObject> bgTypeItemGrid;
    std::unique_ptr<ConditionBar> _conditionBar;
    std::vector<SearchEar> _listSearchEar;
    SelectedMap _dicSelectedData;
    int32_t _typeId = 0;

private:
    void Init();
    void BindClick(const engine::Ref<engine::SceneObject>& object, std::function<void()> click);
    void CreateValueCell(MAINTYPE mainType, const engine::Ref<engine::SceneObject>& tab, int id,
                         const std::string& attribute, const std::string& sprite);
    void SetEarItemIcon(MAINTYPE mainType, const std::string& sprite);

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
