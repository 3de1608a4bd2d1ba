/*
 * Drives the level list and the level-up window from their templates to the taps that close them.
 * List tests open the window directly and read back its rows; level-up tests go through the popup
 * queue, then tap the button and play frames until the window is gone. Confirming spans several
 * shared objects: reward icons fly with input blocked, then rooms unlock and the queue moves on.
 * Two tests break the flight off halfway, since a lock left behind would keep every later tap from
 * landing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cache/CachedDataRoomList.h"
#include "game/cache/ChapterItemManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "screens/levels/LevelAwardCells.h"
#include "screens/levels/UILevelShowController.h"
#include "screens/levels/UILevelUpController.h"
#include "screens/personal/ProfileScreensFixture.h"
#include "support/ScriptedPlayer.h"
#include "ui/guide/UIGuideController.h"
#include "ui/lobby/UIAnimationController.h"
#include "ui/popup/UIPopupManager.h"

namespace {

using testsupport::ScriptedPlayer;

// Stands in for the room list the popup queue waits for: a plain window cached under the room list's name.
class LevelsTestRoomList : public UIWindowController {
public:
    void PrivateAwake() override {}
};

// A room-list cell that counts its unlock animations.
class CountingCell : public IChapterItem {
public:
    void PlayUnLockAnim() override { ++unlocks; }
    int unlocks = 0;
};

}  // namespace

// Sits outside the unnamed namespace, which is closed above and opened again below for this line.
ENGINE_REGISTER_COMPONENT(LevelsTestRoomList, "LevelsTestRoomList")

namespace {

using LevelShow = UILevelShowController;
using LevelUp = UILevelUpController;

class LevelWindowsTest : public ProfileScreensFixture {
protected:
    // The manager is a singleton and would otherwise keep a pointer to a member of a destroyed
    // fixture. It runs for each test, including those that never add the cell.
    ~LevelWindowsTest() override { ChapterItemManager::Instance().Remove(&cell); }

    static engine::Ref<LevelShow> OpenList() {
        return Manager()
            .OpenWindow(LevelShow::kWindowName, UIWindowType::PopupTip, UIWindowLayer::Tips)
            .As<LevelShow>();
    }
    // The level rows now attached, with their level, whether they look unlocked and their reward texts.
    struct Row {
        int level;
        bool unlocked;
        std::vector<std::string> rewards;
        bool operator==(const Row&) const = default;
    };
    // Slots without an item are skipped, so the result covers only rows that have one at the
    // moment, not every level of the list.
    static std::vector<Row> AttachedRows(const LevelShow& window) {
        std::vector<Row> rows;
        for (const auto& slot : window._levelList->Slots()) {
            const auto* item = dynamic_cast<const LevelShow::LevelItem*>(slot->GetItem().get());
            if (!item) continue;
            // Skips the first six characters of the label and reads the rest as the level. A label
            // without a number after them makes the parsing throw.
            Row row{std::stoi(item->_txtLevel->GetText().substr(6)), Shown(item->_goBG), {}};
            // The row looks unlocked by one object and locked by two others; exactly one of the
            // two sets may show.
            EXPECT_NE(Shown(item->_goBGUnlock), row.unlocked);
            EXPECT_NE(Shown(item->_goUnlock), row.unlocked);
            rows.push_back(row);
        }
        return rows;
    }
    // Shows the level-up window for `level` through the popup queue, as for a reached level.
    engine::Ref<LevelUp> PopUpLevel(uint32_t level) {
        // The queue needs a cached room list before it shows anything. It is made only if absent,
        // so a test that put one there keeps it.
        if (!Manager().GetUIWindow<UIWindow>(UIPopupManager::kRoomListWindow)) {
            const auto roomList = engine::SceneObject::Create("RoomList");
            Manager().mMemoryWindows.Set(UIPopupManager::kRoomListWindow,
                                         engine::Ref<UIWindow>(roomList->AddComponent<LevelsTestRoomList>()));
        }
        UIPopupManager::Instance()->Add(UIPopupManager::PopupType::LevelUp, level, PopupSubSystem::kLevelUpPriority,
                                        PromotionPack::PackType::Conditional);
        UIPopupManager::Instance()->TryPopup();
        // Gives the window time to open before it is looked up.
        Frames(2);
        const auto window = Manager().GetOpenedWindow<LevelUp>();
        // An empty reference means that the level-up window did not open, so tests assert on the
        // result before using it.
        return window && window->mIsOpen ? window : engine::Ref<LevelUp>();
    }
    // Reads the cells below the group's "AwardGrid" in order. Inactive ones are left out, which
    // drops cells that are merely hidden.
    static std::vector<std::string> Texts(const engine::Ref<engine::SceneObject>& group) {
        std::vector<std::string> texts;
        const auto grid = group->GetTransform()->Find("AwardGrid");
        for (int index = 0; index < grid->ChildCount(); ++index) {
            const auto cell = grid->GetChild(index)->GetSceneObject();
            if (cell->ActiveSelf()) texts.push_back(TextAt(cell, "TxtRewardAmount"));
        }
        return texts;
    }
    // Closing may destroy the window or only mark it as closed; both count.
    static bool Confirmed(const engine::Ref<LevelUp>& window) { return !window || !window->mIsOpen; }

    CountingCell cell;
};

TEST_F(LevelWindowsTest, TheTemplatesHoldEveryPathTheWindowsLookUp) {
    // The windows find their parts by path, so renaming an object in a template should fail here
    // first and not somewhere inside a window.
    ExpectTemplateHolds(LevelShow::kWindowName,
                        {"ExpText", "BtnClose", "Scroll View", "Scroll View/Viewport/Content/LevelItem"});
    for (const char* path : {"LevelText", "ExpText", "AwardGrid/RewardItem", "AwardGrid/RewardItem/Image",
                             "AwardGrid/RewardItem/TxtRewardAmount", "Bg", "BgUnlock", "Unlock"})
        ExpectTemplateHolds(LevelShow::kWindowName, {std::string("Scroll View/Viewport/Content/LevelItem/") + path});
    ExpectTemplateHolds(LevelUp::kWindowName,
                        {"Top/Txtlevel/Txtlevel", "Reward/Reward/AwardGrid/RewardItem/Image",
                         "Reward/Reward/AwardGrid/RewardItem/TxtRewardAmount",
                         "Reward/NextReward/AwardGrid/RewardItem/TxtRewardAmount", "BtnGo"});
}

TEST_F(LevelWindowsTest, AtLevelFiveTheListStartsAtTheLevelFourRowWithRowsAboveFiveLocked) {
    // 1000 points of experience put the player at level 5, as the next line makes sure before
    // anything depends on it.
    UseBag(1000);
    ASSERT_EQ(game.User().Level(), 5u);
    const auto window = OpenList();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->_txtExp->GetText(), "Total EXP: 1000");
    Frames(2);
    const auto content = window->FindObj("Scroll View/Viewport/Content")->GetTransform();
    // Rows begin at level 2, so index 2 is the row of level 4, one below the player's own level.
    EXPECT_FLOAT_EQ(content->LocalPosition().y, window->_levelList->Rows().OffsetOf(2));
    EXPECT_EQ(window->_levelList->Slots().size(), 9u) << "levels 2 to 10";
    const std::vector<Row> rows = AttachedRows(*window);
    // Without this the loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) EXPECT_EQ(row.unlocked, row.level <= 5) << "level " << row.level;

    // Index 2 again means level 4; the cast fails if that row has no item attached.
    const auto* four = dynamic_cast<const LevelShow::LevelItem*>(window->_levelList->Slots()[2]->GetItem().get());
    ASSERT_TRUE(four);
    EXPECT_EQ(four->_txtExp->GetText(), "600 EXP");
    // Two steps up from the cell template lead past the award grid to the row itself, where Texts
    // looks for the grid again.
    EXPECT_EQ(Texts(four->_goAwardTemp->GetTransform()->Parent()->Parent()->GetSceneObject()),
              (std::vector<std::string>{"+ 20", "+ 400"}));

    ASSERT_TRUE(engine::EventSystem::Click(window->FindObj("BtnClose")));
    // The close is checked a frame after the click.
    Frames(1);
    EXPECT_FALSE(Manager().GetOpenedWindow<LevelShow>());
}

TEST_F(LevelWindowsTest, AtLevelOneEveryRowIsLockedAndTheListShowsItsTop) {
    // Without experience the player is at level 1, which has no row of its own, so there is
    // nothing to scroll to.
    UseBag(0);
    ASSERT_EQ(game.User().Level(), 1u);
    const auto window = OpenList();
    Frames(2);
    EXPECT_FLOAT_EQ(window->FindObj("Scroll View/Viewport/Content")->GetTransform()->LocalPosition().y, 0);
    const std::vector<Row> rows = AttachedRows(*window);
    ASSERT_FALSE(rows.empty());
    // The list begins at level 2, the first one that has to be reached.
    EXPECT_EQ(rows.front().level, 2);
    for (const Row& row : rows) EXPECT_FALSE(row.unlocked) << "level " << row.level;
}

// The fault mended: a cell shown unlocked and then used for a locked level gets the template's look back.
TEST_F(LevelWindowsTest, RewardCellsStartFromTheTemplatesLookAndAnEmptyRewardShowsNone) {
    // Built by hand with a half-transparent icon in a grey material, so that both the unlocked
    // look and the way back from it can be told from the defaults.
    const auto templ = engine::SceneObject::Create("RewardItem");
    const auto icon = engine::SceneObject::Create("Image");
    icon->GetTransform()->SetParent(templ->GetTransform(), false);
    icon->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.5f});
    engine::Material grey;
    grey.name = "Grey";
    icon->GetComponent<engine::Image>()->SetMaterial(grey);
    const auto parent = engine::SceneObject::Create("AwardGrid");
    // The template needs a parent, because new cells are placed beside it.
    templ->GetTransform()->SetParent(parent->GetTransform(), false);

    LevelAwardCells cells(templ);
    // Rewards are separated by semicolons and their fields by commas. For "cur,1002,200" the icon
    // is named "1002" and the amount is 200.
    cells.Show("cur,1003,10;cur,1002,200", UIAwardItem::ValueTextFormat::PlusNumber);
    // Unlocking makes the icon opaque and swaps the grey material for the default one.
    cells.ShowUnlocked();
    ASSERT_EQ(cells.ShownCount(), 2u);
    // Kept across the next Show, where the same image is used for another reward.
    const auto first = cells.NamedIcons()[0]->GetComponent<engine::Image>();
    EXPECT_EQ(first->Color().a, 1);
    EXPECT_EQ(first->GetMaterial().name, engine::Material{}.name);
    EXPECT_EQ(cells.NamedIcons()[1]->Name(), "1002");

    // One reward after two: the first cell is used again with the template's look, and the second
    // is hidden but not destroyed.
    cells.Show("cur,1002,5", UIAwardItem::ValueTextFormat::MultiNumber);
    EXPECT_EQ(first->Color().a, 0.5f);
    EXPECT_EQ(first->GetMaterial().name, "Grey");
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 3) << "the template and two cells, one hidden";

    // An empty reward text is valid and simply shows no cells.
    cells.Show("", UIAwardItem::ValueTextFormat::PlusNumber);
    EXPECT_EQ(cells.ShownCount(), 0u);
    EXPECT_TRUE(cells.NamedIcons().empty());
    // Starts at 1 because the first child is the template itself.
    for (int index = 1; index < parent->GetTransform()->ChildCount(); ++index)
        EXPECT_FALSE(parent->GetTransform()->GetChild(index)->GetSceneObject()->ActiveSelf());
}

TEST_F(LevelWindowsTest, ALevelUpToTwoShowsItsRewardsAndConfirmingFliesThemWithInputBlockedThenUnlocksRooms) {
    // Begins at level 1, so that all three rooms made below count as locked.
    UseBag(0);
    auto rooms = std::make_shared<CachedDataRoomList::RoomList>();
    // Pairs of room id and the level it needs: 31 opens at level 2, 32 at 3 and 33 at 6.
    for (const auto& [id, level] : std::vector<std::pair<uint32_t, uint32_t>>{{31, 2}, {32, 3}, {33, 6}}) {
        rooms->push_back(std::make_shared<Room>());
        rooms->back()->set_room_id(id);
        rooms->back()->set_room_level(level);
    }
    CachedDataRoomList::Instance().SetListRoomData<CListRoom>(rooms);
    // Works out the locked rooms for the player's level at this moment, so it has to run before
    // the level rises.
    CachedDataRoomList::Instance().SetListLockedRoomId();
    ASSERT_EQ(CachedDataRoomList::Instance().ListLockedRoomId(), (std::vector<uint32_t>{31, 32, 33}));
    // The manager keeps the address of the fixture's cell; the destructor takes it out again.
    ChapterItemManager::Instance().Add(&cell);
    // 100 points lift the player to level 2, enough for room 31 but not for 32.
    UseBag(100);
    ASSERT_EQ(game.User().Level(), 2u);

    // Level 3 enters the queue before level 2, yet the checks below expect level 2 first and level
    // 3 after it is confirmed.
    UIPopupManager::Instance()->Add(UIPopupManager::PopupType::LevelUp, 3, PopupSubSystem::kLevelUpPriority,
                                    PromotionPack::PackType::Conditional);
    const auto window = PopUpLevel(2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->uiWindowLayer, UIWindowLayer::TipsHasGuide);
    EXPECT_EQ(window->_txtLevel->GetText(), "2");
    // Here the amounts carry an "x", while the level list writes a "+".
    EXPECT_EQ(Texts(window->FindObj("Reward/Reward")), (std::vector<std::string>{"x 10", "x 200"}));
    EXPECT_TRUE(Shown(window->_goNextLevelGroup));
    // The second group previews the rewards of the level after the one reached, here level 3.
    EXPECT_EQ(Texts(window->_goNextLevelGroup), (std::vector<std::string>{"x 15", "x 300"}));
    EXPECT_EQ(GameEventTypes(), (std::vector<int>{BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2}));
    EXPECT_EQ(guide._listGuideId, (std::vector<int>{LevelUp::kConfirmGuide})) << "marked done as it shows";
    EXPECT_TRUE(Manager().GetOpenedWindow<UIGuideController>());

    ASSERT_TRUE(ScriptedPlayer::TapNow(window->BtnGo));
    // The tap on the button also ends the guide that was pointing at it.
    EXPECT_FALSE(Manager().GetOpenedWindow<UIGuideController>());
    EXPECT_FALSE(engine::EventSystem::InputEnabled()) << "input is blocked while the icons fly";
    // The window is hidden at once but stays open until the icons have landed. Code that waits for
    // it must therefore look at mIsOpen and not at whether it is visible.
    EXPECT_FALSE(window->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(window->mIsOpen);
    // No room may unlock while the icons are still flying.
    EXPECT_EQ(cell.unlocks, 0);
    ASSERT_TRUE(PlayUntil([&] { return Confirmed(window); }));
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    EXPECT_EQ(cell.unlocks, 1);
    // Room 31 needs level 2 and leaves the list; the others need more.
    EXPECT_EQ(CachedDataRoomList::Instance().ListLockedRoomId(), (std::vector<uint32_t>{32, 33}));

    // The queue goes on with the next level, which queues no pop event of its own.
    ASSERT_TRUE(PlayUntil([&] {
        // Waits for the text as well, since an open level-up window alone does not show which
        // level it is for.
        const auto next = Manager().GetOpenedWindow<LevelUp>();
        return next && next->mIsOpen && next->_txtLevel->GetText() == "3";
    }));
    const auto next = Manager().GetOpenedWindow<LevelUp>();
    ASSERT_TRUE(ScriptedPlayer::TapNow(next->BtnGo));
    ASSERT_TRUE(PlayUntil([&] { return Confirmed(next); }));
    // Level 2 reports that it popped up and that it was confirmed. Level 3 reports only the
    // confirmation, with the same event, which makes three in all.
    EXPECT_EQ(GameEventTypes(), (std::vector<int>{BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2,
                                                  BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2_CONFIRM,
                                                  BiEventHome::GAME_EVENT_FUNNEL_POP_LEVEL_UP_1TO2_CONFIRM}));
    // Each of the two confirmations plays the animation once on the registered cell.
    EXPECT_EQ(cell.unlocks, 2);
}

TEST_F(LevelWindowsTest, TheLastLevelHidesTheNextGroupAndALevelWithoutRewardsStillClosesAndReleasesInput) {
    // Replaces the level table with one that ends at level 2 and gives no reward there. The guide
    // table is passed along with it.
    GameLayer::UseTables({{"guide", kGuideTable},
                          {"user_level", R"([{"id": 1, "SumExp": 0, "LevelReward": "cur,1003,5", "beizhu": ""},
                                             {"id": 2, "SumExp": 100, "LevelReward": "", "beizhu": ""}])"}});
    const auto window = PopUpLevel(2);
    ASSERT_TRUE(window);
    // There is no level 3 in this table, so nothing can be previewed.
    EXPECT_FALSE(Shown(window->_goNextLevelGroup));
    EXPECT_TRUE(Texts(window->FindObj("Reward/Reward")).empty());
    ASSERT_TRUE(ScriptedPlayer::TapNow(window->BtnGo));
    // Without rewards no icons fly, so input must be free right after the tap.
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
    Frames(2);
    // The window has to close even though no flight ends to trigger it.
    EXPECT_TRUE(Confirmed(window));
}

// The flight's input lock goes with the windows: a logout, or the effect window destroyed on its own.
TEST_F(LevelWindowsTest, ALogoutDuringTheRewardFlightLeavesTheLoginWindowTakingTaps) {
    const auto window = PopUpLevel(2);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScriptedPlayer::TapNow(window->BtnGo));
    // Far enough for the flight to be under way, but not over.
    Frames(3);
    // Guards the point of the test: with input already free, the login below would prove nothing
    // about the lock.
    ASSERT_FALSE(engine::EventSystem::InputEnabled());
    // Logging out takes the windows away in mid-flight; a tap on the login window must still get
    // through.
    EXPECT_TRUE(LogOutAndTapPlay());
}

TEST_F(LevelWindowsTest, TheEffectWindowDestroyedMidFlightGivesInputBack) {
    const auto window = PopUpLevel(2);
    ASSERT_TRUE(window);
    ASSERT_TRUE(ScriptedPlayer::TapNow(window->BtnGo));
    Frames(3);
    // Only the effect window is taken away here, without a logout. The end of the flight is not
    // waited for: one frame later input has to work again.
    ASSERT_TRUE(Manager().CloseWindow(UIAnimationController::kWindowName, true));
    Frames(1);
    EXPECT_TRUE(engine::EventSystem::InputEnabled());
}

}  // namespace
