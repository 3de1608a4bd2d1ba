#pragma once

#include <memory>

#include "assets/tables/rows/TableUser_Level.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "screens/levels/LevelAwardCells.h"
#include "ui/list/UIList.h"
#include "ui/list/UIListItem.h"
#include "ui/window/UIWindowController.h"

// The level list "UILevelShow" (PopupTip, layer Tips), opened from the profile: the player's total
// experience and one row per level from 2 up to the first level the table lacks, with its total
// experience and rewards, locked above the player's level. Built once when the window is made, scrolled
// so that the row below the player's level is at the top. Main thread only.
class UILevelShowController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UILevelShow";
    static constexpr const char* kRowPath = "Viewport/Content/LevelItem";

    struct ItemData {
        TableUser_Level cfg;
        // The row's level is above the player's.
        bool isLock = false;
    };

    // One level row.
    class LevelItem : public UIListItem<ItemData> {
    public:
        engine::Ref<engine::Text> _txtLevel;
        engine::Ref<engine::Text> _txtExp;
        engine::Ref<engine::SceneObject> _goAwardTemp;
        engine::Ref<engine::SceneObject> _goBG;
        engine::Ref<engine::SceneObject> _goBGUnlock;
        engine::Ref<engine::SceneObject> _goUnlock;
        std::unique_ptr<LevelAwardCells> _awardItems;

    protected:
        void OnInit(UISceneObjectWrapper& go) override;
        void OnDispose() override;
        void OnUse(const ItemData& data) override;
        void OnExecute(const ItemData&) override {}
        void OnSelected(bool) override {}
    };

    using LevelList = UIList<LevelItem, ItemData>;

    engine::Ref<engine::Text> _txtExp;
    std::unique_ptr<LevelList> _levelList;

    void PrivateAwake() override;

protected:
    void OnFrame(float deltaTime) override;
    void OnDestroy() override;

private:
    void _BuildList();
};

ENGINE_REGISTER_COMPONENT(UILevelShowController, "UILevelShowController")
