/*
 * Gives promotion pack tests a running purchase entry, a popup queue and a pack subsystem, all
 * driven by one clock that stands still until a test moves it. The free functions build
 * level-table rows and server bundles as JSON, which the fixture turns into tables or hands to the
 * subsystem as a server answer. Construction goes from clock and tables to store offers, purchase
 * manager, popups and last the packs, as each stage is set up for those after it. Tests then
 * change time, level, payer state or bundles, and read back the current packs, the queue and the
 * change count.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "IAPManagerFixture.h"
#include "assets/tables/TableManager.h"
#include "framework/timing/TimerManager.h"
#include "game/GameTestSupport.h"
#include "monetisation/DiscountSystem.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/PromotionPackSubSystem.h"
#include "net/api/APIEnvironment.h"
#include "platform/engine/SceneObject.h"
#include "ui/PopupSubSystem.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/window/UIManager.h"
#include "ui/window/UIWindowController.h"

namespace packtest {

// A server time in milliseconds, like the start and end times given to Bundle, so that offsets in
// kHourMs can be added to it directly.
constexpr uint64_t kNow = 1'800'000'000'000;
constexpr uint64_t kHourMs = 3'600'000;
// LevelRow writes this shop id as a literal 5 in its JSON, so the two have to change together.
constexpr int kLevelPackShop = 5;  // "com.mirelworks.homedeco.level1"
constexpr int kTimePackShop = 6;   // "com.mirelworks.homedeco.time1"

// A level-table row; `extra` adds or replaces columns.
inline std::string LevelRow(int id, int unlockLv, const std::string& duration, int userType = 0,
                            const std::string& extra = "") {
    // The text of `extra` lands just before the closing brace, so it has to begin with its own
    // comma. `duration` is put between quotes, so an empty one still gives a valid string column.
    return R"({"id":)" + std::to_string(id) + R"(,"User_Type":)" + std::to_string(userType) +
           R"(,"UnlockLv":)" + std::to_string(unlockLv) + R"(,"Duration":")" + duration +
           R"(","Pack_Name":"PromotPack_Level_1_Name","Pack_Des":"PromotPack_Level_1_Des","Original_Price":"9.99",)"
           R"("Proposed_Price":"4.99","Shop_id":5,"Item":"cur,1003,300;cur,1002,2000","Is_visible":1)" +
           extra + "}";
}

// A bundle of the server's list.
inline SGetNormalBundles::TimeBundle Bundle(int id, uint64_t start, uint64_t end, int userType = 0,
                                            int shopId = kTimePackShop) {
    // The time window travels in the message's own fields, while the pack's columns travel as JSON
    // text inside `config`. The id appears in both, as "bundle-3" and as 3 for id 3.
    SGetNormalBundles::TimeBundle bundle;
    bundle.set_bundle_id("bundle-" + std::to_string(id));
    bundle.set_start_time(start);
    bundle.set_end_time(end);
    bundle.set_config(R"({"id":)" + std::to_string(id) + R"(,"User_Type":)" + std::to_string(userType) +
                      R"(,"Pack_Name":"PromotPack_Time_1_Name","Shop_id":)" + std::to_string(shopId) +
                      R"(,"Item":"cur,1003,700;item,30001,1","Is_visible":1})");
    return bundle;
}

// A window stand-in that records what it was opened with.
class RecordedWindow : public UIWindowController {
public:
    void PrivateAwake() override {}
    void OnOpenWindow(const UIWindowArgs& objs) override { opens.push_back(objs); }
    // One entry per opening, in order, so a test can check both how often the window opened and
    // with what.
    std::vector<UIWindowArgs> opens;
};

// The promotion packs over the game's purchase entry, the local store offering every shop row, the
// local server (on a clock the test sets, shared with the client's server clock) and a level table of
// the test's own, with a level table of 20 levels of 100 experience each.
class PromotionPackTest : public iaptest::IAPManagerTest {
protected:
    // The default rows differ in unlock level (5 and 8) and in duration, the second having an
    // empty one.
    explicit PromotionPackTest(std::vector<std::string> levelRows = {LevelRow(1, 5, "24"), LevelRow(2, 8, "")}) {
        // Both clocks hold their own share of the same atomic, so one SetNow moves client and
        // server together, and a call from another thread reads a whole value.
        MirelSDK::APIEnvironment::CurrentTimeMillis = [now = now_] { return now->load(); };
        Server().SetClock([now = now_] { return now->load(); });
        UseLevelRows(std::move(levelRows));
        // The global points at a member of this fixture, so the destructor has to clear it before
        // the member goes.
        DiscountSystem::Instance = &discount;
        // Every shop row gets an offer before the manager is created, so no product lacks a price
        // when the purchase entry starts.
        for (const TableShop& row : MirelSDK::TableManager::Instance()->GetTable<TableShop>()) {
            engine::LocalStoreService::Offer offer;
            offer.localizedPrice = row.price;
            offer.localizedPriceString = "US$" + row.price;
            store->SetOffer(row.product_id, offer);
        }
        manager = MirelSDK::IAPManager::Create();
        Mirelkit::SDK::GetInstance().iapManager = manager;
        iap.ToGlobal();
        // GameStartLoad is a routine that advances with the frames, hence the two frames before
        // the packs start.
        MirelSDK::TimerManager::Instance()->StartRoutine(iap.GameStartLoad(0, 1));
        Frames(2);
        popups.ToGlobal();
        StartPacks();
    }
    ~PromotionPackTest() override {
        // The subsystem is released and destroyed first, while the popup queue, the window cache
        // and the purchase manager it works with still stand.
        packs->Release();
        packs.reset();
        UIManager::Instance()->mMemoryWindows.Clear();
        UIPopupManager::Instance()->_datas.clear();
        DiscountSystem::Instance = nullptr;
        Mirelkit::SDK::GetInstance().iapManager = nullptr;
        MirelSDK::APIEnvironment::Reset();
    }

    void UseLevelRows(std::vector<std::string> rows) {
        std::string levels = "[";
        // Level n needs (n - 1) * 100 experience in total: 0 for level 1, 400 for level 5 and 1900
        // for level 20.
        for (int id = 1; id <= 20; ++id)
            levels += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"SumExp":)" +
                      std::to_string((id - 1) * 100) + "}";
        std::string table = "[";
        for (size_t index = 0; index < rows.size(); ++index) table += (index ? "," : "") + rows[index];
        GameLayer::UseTables({{"user_level", levels + "]"}, {"promotionpacklevel", table + "]"}});
    }
    // A new subsystem, its resources ready, counting its change events.
    void StartPacks() {
        // On a second call the old subsystem leaves its global place before the new one takes it.
        // Clock, tables and player stay as they were, so a test can use this as a restart.
        if (packs) packs->Release();
        packs = std::make_unique<PromotionPackSubSystem>();
        packs->ToGlobal();
        packs->Init();
        packs->OnGameResReady();
        // Zeroed and subscribed only after the resources are ready, so changes raised during
        // start-up are not counted.
        changes = 0;
        packs->OnCurrentPromotionPackChanged.Add([this] { ++changes; });
    }
    void SetNow(uint64_t at) { now_->store(at); }
    // The player's level from a bag; a rise raises one level-up per level.
    void SetLevel(uint32_t level) {
        auto bag = std::make_shared<Bag>();
        // The inverse of the level table: level 5 gives 400 experience, exactly that level's
        // threshold. The level has to be at least 1, because the subtraction is unsigned and 0
        // would wrap.
        bag->set_exp((level - 1) * 100);
        game.User().OnBagReceived(bag);
    }
    void Payer(bool payer) { Account()->RevenueCount(payer ? 1 : 0); }
    void ListBundles(std::vector<SGetNormalBundles::TimeBundle> bundles) {
        // The list is local to this method, so the pointer handed over holds only for the length
        // of the call.
        google::protobuf::RepeatedPtrField<SGetNormalBundles::TimeBundle> list(bundles.begin(), bundles.end());
        packs->OnGetServerPromotionPack(true, &list);
    }
    // The packs waiting in the popup queue, by kind.
    static std::vector<PromotionPack::PackType> QueuedOffers() {
        // Popups of other types are skipped, and the packs keep their order in the queue.
        std::vector<PromotionPack::PackType> kinds;
        for (const auto& entry : UIPopupManager::Instance()->_datas)
            if (entry.type == PopupSubSystem::PopupType::PromotionPack) kinds.push_back(entry.promotionType);
        return kinds;
    }
    static void ClearQueue() { UIPopupManager::Instance()->_datas.clear(); }
    // A window stand-in cached by the window manager under `name`, with children of the given names.
    static engine::Ref<RecordedWindow> StandIn(const std::string& name, const std::vector<std::string>& children = {}) {
        const auto object = engine::SceneObject::Create(name);
        for (const std::string& child : children)
            engine::SceneObject::Create(child)->GetTransform()->SetParent(object->GetTransform(), false);
        const auto window = object->AddComponent<RecordedWindow>();
        // The window's own name and its key in the cache are set to the same value, so a lookup by
        // name finds this object.
        window->mWindowName = name;
        UIManager::Instance()->mMemoryWindows.Set(name, window);
        return window;
    }
    // 0 stands for no current pack, so test rows and bundles need ids other than 0.
    int ConditionalId() const { return packs->CurrentConditionalPack() ? packs->CurrentConditionalPack()->GetID() : 0; }
    int ActivityId() const { return packs->CurrentActivityPack() ? packs->CurrentActivityPack()->GetID() : 0; }

    GameLayer game;
    DiscountSystem discount;
    IAPSubSystem iap;
    PopupSubSystem popups;
    std::unique_ptr<PromotionPackSubSystem> packs;
    int changes = 0;

private:
    // Shared rather than a plain member because the clock callbacks keep copies. It is declared
    // last but still initialised before the constructor body, which captures it.
    std::shared_ptr<std::atomic<uint64_t>> now_ = std::make_shared<std::atomic<uint64_t>>(kNow);
};

}  // namespace packtest
