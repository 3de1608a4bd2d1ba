/*
 * Runs the filter panel from tab press to search. Pressing a tab rebuilds the value cells from
 * that attribute's table, and pressing a cell records its row id in the pending choice, which the
 * tabs share, so switching tabs keeps what was chosen on the others. A search copies the pending
 * choice into the condition bar, and SetSelectedState goes the other way, reloading the panel from
 * the filters in force. Scene object names carry data here: a tab is named after its attribute and
 * a cell after its row id, and the click handlers read both back.
 */
#include "screens/picker/FiltrateBar.h"

#include "assets/LocaleConfigManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableRoom_ItemBrd.h"
#include "assets/tables/rows/TableRoom_ItemCol.h"
#include "assets/tables/rows/TableRoom_ItemMat.h"
#include "assets/tables/rows/TableRoom_ItemPat.h"
#include "assets/tables/rows/TableRoom_ItemSyl.h"
#include "framework/scene/myHelp.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/picker/PickerScene.h"
#include "ui/common/Global.h"

namespace {

using PickerScene::Child;
using PickerScene::ChildComponent;
using PickerScene::Show;

// Falls back to the key itself while there is no locale manager, so a label is still set.
std::string Localised(const std::string& key) {
    return LocaleConfigManager::Instance ? LocaleConfigManager::Instance->GetLocalizedString(key) : key;
}

// The rows of an attribute's value table as (id, name, sprite).
struct ValueRow {
    int id;
    std::string attribute;
    std::string sprite;
};

// Works for the five value tables because their rows share the same three column names; a table
// added to ValueRows needs them too.
template <class Row>
std::vector<ValueRow> RowsOf() {
    std::vector<ValueRow> rows;
    for (const Row& row : MirelSDK::TableManager::Instance()->GetTable<Row>())
        rows.push_back({row.id, row.Item_Attribute, row.Item_2DRes});
    return rows;
}

std::vector<ValueRow> ValueRows(::MainType mainType) {
    switch (mainType) {
        case ::MainType::Brand:
            return RowsOf<TableRoom_ItemBrd>();
        case ::MainType::Material:
            return RowsOf<TableRoom_ItemMat>();
        case ::MainType::Color:
            return RowsOf<TableRoom_ItemCol>();
        case ::MainType::Style:
            return RowsOf<TableRoom_ItemSyl>();
        case ::MainType::Pattern:
            return RowsOf<TableRoom_ItemPat>();
    }
    return {};
}

}  // namespace

// These are object names and lookup keys, not display text, which comes from the localised tab
// name. They must stay distinct and untranslated, since MainTypeOf and the tab comparisons rely on
// them.
std::string FiltrateBar::MainTypeName(MAINTYPE mainType) {
    switch (mainType) {
        case MAINTYPE::Brand:
            return "Brand";
        case MAINTYPE::Material:
            return "Material";
        case MAINTYPE::Color:
            return "Color";
        case MAINTYPE::Style:
            return "Style";
        case MAINTYPE::Pattern:
            return "Pattern";
    }
    return "";
}

// Reverses MainTypeName by trying each attribute in turn, so "Material" gives Material. A name
// that matches none gives Brand, so a tab must carry one of these names before it is pressed.
FiltrateBar::MAINTYPE FiltrateBar::MainTypeOf(const std::string& name) {
    for (const MAINTYPE type :
         {MAINTYPE::Brand, MAINTYPE::Material, MAINTYPE::Color, MAINTYPE::Style, MAINTYPE::Pattern})
        if (MainTypeName(type) == name) return type;
    return MAINTYPE::Brand;
}

FiltrateBar::SearchEar::SearchEar(MAINTYPE mainType, std::string name, std::string selectedRes2D,
                                  std::string unSelectedRes2D)
    : _mainType(mainType),
      _name(std::move(name)),
      _selectedRes2D(std::move(selectedRes2D)),
      _unSelectedRes2D(std::move(unSelectedRes2D)) {}

void FiltrateBar::SearchEar::CreateObj(FiltrateBar& bar, const engine::Ref<engine::SceneObject>& earItem,
                                       const engine::Ref<engine::SceneObject>& grid) {
    // Without a template or grid the ear keeps no tab and no icon; the loops over the ears skip
    // such entries.
    if (!earItem || !grid) return;
    _earObj = myHelp::CloneAndSetParent(earItem, grid->GetTransform());
    _earObj->SetActive(true);
    _imageIcon = ChildComponent<engine::Image>(_earObj, "SelectedMark/Image");
    // The icon shows the chosen value, so it stays hidden until SetEarItemIcon gives it a sprite.
    if (_imageIcon) _imageIcon->GetSceneObject()->SetActive(false);
    if (const auto image = ChildComponent<engine::Image>(_earObj, "SelectedMark"))
        image->SetSprite(Global::LoadRes<engine::Sprite>(_selectedRes2D));
    if (const auto image = ChildComponent<engine::Image>(_earObj, "UnSelectedMark"))
        image->SetSprite(Global::LoadRes<engine::Sprite>(_unSelectedRes2D));
    for (const char* path : {"SelectedMark/TxtName", "UnSelectedMark/TxtName"}) {
        if (const auto text = ChildComponent<engine::Text>(_earObj, path)) text->SetText(Localised(_name));
    }
    _earObj->SetName(MainTypeName(_mainType));
    const engine::Ref<engine::SceneObject> tab = _earObj;
    // The handler holds the bar and the tab but not this SearchEar, so it does not depend on where
    // the ear is stored.
    bar.BindClick(tab, [&bar, tab] { bar.MainType_Click(tab); });
}

FiltrateBar::FiltrateBar(WHEREFORM whereform, engine::Ref<engine::SceneObject> searchConditionObj,
                         engine::Ref<engine::SceneObject> chooseType,
                         engine::Ref<engine::SceneObject> earItem, engine::Ref<engine::SceneObject> typeItem,
                         engine::Ref<engine::SceneObject> bottomGridItem, SearchCallback searchReCall,
                         CloseCallback closeReCall)
    : _whereform(whereform),
      _searchConditionObj(std::move(searchConditionObj)),
      _chooseType(std::move(chooseType)),
      _earItem(std::move(earItem)),
      _typeItem(std::move(typeItem)),
      _bottomGridItem(std::move(bottomGridItem)),
      _searchReCall(std::move(searchReCall)),
      _closeReCall(std::move(closeReCall)) {
    // Runs in the body because BindClick needs _alive, which is set by then. The handlers bound
    // here keep the bar's address, so the bar must not be moved afterwards.
    Init();
}

void FiltrateBar::BindClick(const engine::Ref<engine::SceneObject>& object, std::function<void()> click) {
    const engine::Ref<engine::Button> button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The button can outlive the bar. The handler holds only a weak reference to _alive, which
    // expires with the bar, so a later press does nothing instead of calling into a destroyed
    // object.
    std::weak_ptr<bool> alive = _alive;
    button->onClick.Add([alive, click = std::move(click)] {
        if (!alive.expired()) click();
    });
}

void FiltrateBar::Init() {
    BgEar = Child(_chooseType, "BgEar");
    BgTypeItem = Child(_chooseType, "BgTypeItem");
    BtnClose = Child(_chooseType, "BtnClose");
    BtnSearch = Child(_chooseType, "BtnSearch");
    bgEarGrid = Child(BgEar, "BgEarScrollView/BgEarGrid");
    bgTypeItemGrid = Child(BgTypeItem, "BgTypeItemScrollView/BgTypeItemGrid");
    BindClick(BtnSearch, [this] { BtnSearch_Click(); });
    BindClick(BtnClose, [this] { BtnClose_Click(); });
    _conditionBar = std::make_unique<ConditionBar>(_whereform, _searchConditionObj, _bottomGridItem);
    // Emptied before the tabs are cloned, so that the first child opened below is the Color tab
    // and not an object left in the grid.
    if (bgEarGrid) myHelp::ClearChildsImmediate(bgEarGrid);
    _listSearchEar = {
        SearchEar(MAINTYPE::Color, "&key.UI_ROOMSHOP_SEARCH_TAB_Color", "ui_search_types_btn_color02",
                  "ui_search_types_btn_color01"),
        SearchEar(MAINTYPE::Material, "&key.UI_ROOMSHOP_SEARCH_TAB_Material",
                  "ui_search_types_btn_material02", "ui_search_types_btn_material01"),
    };
    // Called on the elements inside the vector, since each one stores its own tab and icon for
    // later lookups.
    for (SearchEar& ear : _listSearchEar) ear.CreateObj(*this, _earItem, bgEarGrid);
    if (bgEarGrid && bgEarGrid->GetTransform()->ChildCount() > 0)
        MainType_Click(bgEarGrid->GetTransform()->GetChild(0)->GetSceneObject());
}

void FiltrateBar::MainType_Click(const engine::Ref<engine::SceneObject>& tab) {
    // Pressing the open tab again changes nothing and keeps its cells. A caller that needs them
    // rebuilt must reset _nowSelectObj first, as SetSelectedState does.
    if (!tab || (_nowSelectObj && _nowSelectObj->Name() == tab->Name())) return;
    _nowSelectObj = tab;
    const MAINTYPE mainType = MainTypeOf(tab->Name());
    if (bgTypeItemGrid) myHelp::ClearChildsImmediate(bgTypeItemGrid);
    for (const SearchEar& ear : _listSearchEar) {
        if (!ear.EarObj()) continue;
        const bool clicked = ear.EarObj()->Name() == tab->Name();
        Show(Child(ear.EarObj(), "SelectedMark/SelectMask"), !clicked);
        Show(Child(ear.EarObj(), "UnSelectedMark"), clicked);
    }
    for (const ValueRow& row : ValueRows(mainType))
        CreateValueCell(mainType, tab, row.id, row.attribute, row.sprite);
}

void FiltrateBar::CreateValueCell(MAINTYPE mainType, const engine::Ref<engine::SceneObject>& tab, int id,
                                  const std::string& attribute, const std::string& sprite) {
    if (!_typeItem || !bgTypeItemGrid) return;
    const engine::Ref<engine::SceneObject> cell =
        myHelp::CloneAndSetParent(_typeItem, bgTypeItemGrid->GetTransform());
    if (const auto icon = ChildComponent<engine::Image>(cell, "Icon"))
        icon->SetSprite(Global::LoadRes<engine::Sprite>(sprite));
    if (const auto text = ChildComponent<engine::Text>(cell, "Txt")) text->SetText(attribute);
    cell->SetActive(true);
    cell->SetName(std::to_string(id));
    BindClick(cell, [this, mainType, tab, cell, sprite] { ChildType_Click(mainType, tab, cell, sprite); });
    // The cells are new each time a tab opens, so the border is restored from the pending choice:
    // with Color 12 pending, returning to the Color tab marks the cell with id 12.
    const SelectedData* chosen = _dicSelectedData.Find(mainType);
    Show(Child(cell, "Border"), chosen && chosen->ChildTypeId == id);
}

void FiltrateBar::ChildType_Click(MAINTYPE mainType, const engine::Ref<engine::SceneObject>& tab,
                                  const engine::Ref<engine::SceneObject>& cell, const std::string& sprite) {
    if (!cell) return;
    // Reads back the id that CreateValueCell wrote as the name: row 12 became "12" and is 12 again
    // here, the number Passes later compares with the item's attribute.
    const int32_t rowId = myHelp::StrToInt(cell->Name());
    if (bgTypeItemGrid) {
        const engine::Ref<engine::Transform> grid = bgTypeItemGrid->GetTransform();
        // Walks all the cells so that one border at most is left showing, since an attribute holds
        // a single value.
        for (int index = 0; index < grid->ChildCount(); ++index) {
            const engine::Ref<engine::SceneObject> value = grid->GetChild(index)->GetSceneObject();
            Show(Child(value, "Border"), value == cell);
        }
    }
    const auto icon = ChildComponent<engine::Image>(cell, "Icon");
    // The tab takes over the icon only if the cell has a sprite itself; the choice below is
    // recorded either way.
    if (icon && icon->GetSprite()) SetEarItemIcon(mainType, sprite);
    SelectedData chosen;
    // The tab and sprite name are stored along with the id so that SetSelectedState can later
    // reopen this tab and redraw its icon from the filter alone.
    chosen.MainType = mainType;
    chosen.EarObj = tab;
    chosen.ChildTypeId = rowId;
    chosen.ChildRes = sprite;
    _dicSelectedData.Set(mainType, chosen);
}

void FiltrateBar::SetEarItemIcon(MAINTYPE mainType, const std::string& sprite) {
    for (SearchEar& ear : _listSearchEar) {
        if (ear.Maintype() != mainType || !ear.ImageIcon()) continue;
        ear.ImageIcon()->SetSprite(Global::LoadRes<engine::Sprite>(sprite));
        ear.ImageIcon()->GetSceneObject()->SetActive(true);
        return;
    }
}

void FiltrateBar::BtnSearch_Click() {
    if (_searchReCall) _searchReCall(_dicSelectedData);
    // Comes after the callback, which is handed the pending map itself, and before the refresh, so
    // that the new filters are already in force when the refresh runs.
    _conditionBar->SetData(&_dicSelectedData);
    RefreshFiltrateData();
    Show(_chooseType, false);
}

void FiltrateBar::BtnClose_Click() {
    // Drops only the pending choice; the filters in force stay in the condition bar, from which
    // SetSelectedState can load them again.
    ClearData();
    if (_closeReCall) _closeReCall();
    Show(_chooseType, false);
}

void FiltrateBar::SetSelectedState() {
    // Forgets the open tab first. Otherwise MainType_Click would return early when the same tab is
    // to be opened, and the cells would keep borders from the earlier choice.
    _nowSelectObj = {};
    // Overwrites any unsearched choice, and an attribute whose filter was removed from the
    // condition bar loses its value here too.
    _dicSelectedData = _conditionBar->GetDicSelectedData();
    for (SearchEar& ear : _listSearchEar) {
        if (!ear.ImageIcon()) continue;
        if (const SelectedData* chosen = _dicSelectedData.Find(ear.Maintype())) {
            ear.ImageIcon()->SetSprite(Global::LoadRes<engine::Sprite>(chosen->ChildRes));
        } else {
            ear.ImageIcon()->GetSceneObject()->SetActive(false);
        }
    }
    if (_dicSelectedData.empty()) {
        if (!_listSearchEar.empty()) MainType_Click(_listSearchEar.front().EarObj());
    } else {
        // Opens the tab of the first filter in order: with Material 5 followed by Color 3 the
        // Material tab opens with cell 5 marked. With no filters the first tab opens instead.
        MainType_Click(_dicSelectedData.begin()->second.EarObj);
    }
}
