/*
 * Answers what the piggy bank holds, costs and looks like at its current level, and opens its
 * windows. The answers combine three sources read afresh on each call: the value from the user
 * data, the level from the save, and the limits from the table parsed out of Config. Row is the
 * gate to that table, and the limit, scale and shop getters go through it, so they agree on when
 * the configuration is usable. Init has to run first, since it fills the table and ties the stored
 * level to this activity's id.
 */
#include "monetisation/activities/NewActivityPigBank.h"

#include <array>
#include <utility>

#include "assets/tables/TableManager.h"
#include "framework/SceneObjectFactory.h"
#include "framework/scene/myHelp.h"
#include "game/player/UserData.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/activities/PigBankRoomList.h"
#include "monetisation/activities/UIPigBtn.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/ui/Image.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

namespace {

// Picture names by level: when full, when not.
struct PigNames {
    const char* full;
    const char* simple;
};
constexpr std::array<PigNames, NewActivityPigBank::kLevelCount> kPigIconNames{{
    {"PigLowLevelFullState", "PigLowLevelSimpleState"},
    {"PigHighLevelFullState", "PigHighLevelSimpleState"},
    {"PigVeryHighLevelFullState", "PigVeryHighLevelSimpleState"},
}};
constexpr std::array<PigNames, NewActivityPigBank::kLevelCount> kPigIconNames1{{
    {"LowLevelFullState", "LowLevelSimpleState"},
    {"HighLevelFullState", "HighLevelSimpleState"},
    {"VeryHighLevelFullState", "VeryHighLevelSimpleState"},
}};

// Null while there is no storage manager; callers then read level 0 or leave the level unwritten.
std::shared_ptr<StorageDomora> Save() {
    const auto storage = MirelSDK::StorageManager::Instance();
    return storage ? storage->GetStorage<StorageDomora>() : nullptr;
}

bool IsKnownLevel(int32_t level) {
    return level >= 0 && level < NewActivityPigBank::kLevelCount;
}

// The level comes from the save and may lie outside the array, so an unknown one gets the full
// picture of level 0 whatever `full` says.
std::string NameOf(const std::array<PigNames, NewActivityPigBank::kLevelCount>& names, int32_t level, bool full) {
    if (!IsKnownLevel(level)) return names[0].full;
    return full ? names[static_cast<size_t>(level)].full : names[static_cast<size_t>(level)].simple;
}

}  // namespace

NewActivityPigBank::NewActivityPigBank() {
    ResPath = kResPath;
}

// The table and the stored level are settled before the base Init, because that raises
// ActivityReady and saves the preferences: a listener asking for limits or level at that moment
// already gets this activity's. An id that differs from the stored one puts the level back to 0,
// while the same id after a restart keeps it.
void NewActivityPigBank::Init() {
    auto table = std::make_shared<::PiggyBankTable>();
    myHelp::SetJsonStrToObj(Config, table.get());
    PiggyBankTable = std::move(table);
    if (const std::shared_ptr<StorageDomora> save = Save()) {
        StoragePigBank& stored = save->PigBank();
        if (stored.ActivityId() != MirelSDK::StorageText(ActivityId)) {
            stored.ActivityId(ActivityId);
            stored.NowPigLevel(0);
        }
    }
    NewActivityBase::Init();
}

// Clearing HasTryPopPigBank lets the popup be tried again for the show phase. The guard is static
// and nothing in this class clears it, so this happens once per run, even if the activity becomes
// ready again.
void NewActivityPigBank::StateShow() {
    if (IsPopedShow) return;
    if (PopupSubSystem::Instance != nullptr) PopupSubSystem::Instance->HasTryPopPigBank = false;
    IsPopedShow = true;
}

int32_t NewActivityPigBank::GetNowLevel() const {
    const std::shared_ptr<StorageDomora> save = Save();
    return save ? save->PigBank().NowPigLevel() : 0;
}

// The dictionary is keyed by activity id; without user data, dictionary or entry the bank reads as
// empty.
uint32_t NewActivityPigBank::GetNowPigValue() const {
    const UserData* user = UserData::Instance;
    if (user == nullptr || !user->DicPigBankValue()) return 0;
    const auto found = user->DicPigBankValue()->find(ActivityId);
    return found == user->DicPigBankValue()->end() ? 0 : found->second;
}

// The four arrays are checked together, so one short array makes the whole row unusable instead of
// failing at a higher level later. The pointer goes into PiggyBankTable and must not be kept
// across Init, which replaces that table.
const TablePiggybank* NewActivityPigBank::Row() const {
    if (!PiggyBankTable || PiggyBankTable->piggybank.empty() || !IsKnownLevel(GetNowLevel())) return nullptr;
    const TablePiggybank& row = PiggyBankTable->piggybank.front();
    for (const auto& values : {row.Upper_Limit, row.Room_Obtain, row.Purchase_Limit, row.Shop_id}) {
        if (values.size() < static_cast<size_t>(kLevelCount)) return nullptr;
    }
    return &row;
}

// Row has already checked the level and the array sizes, so the index needs no test of its own.
int NewActivityPigBank::AtLevel(const std::vector<int> TablePiggybank::*member) const {
    const TablePiggybank* row = Row();
    return row ? (row->*member)[static_cast<size_t>(GetNowLevel())] : 0;
}

int NewActivityPigBank::GetNowMaxValue() const {
    return AtLevel(&TablePiggybank::Upper_Limit);
}

int NewActivityPigBank::GetNowLimiValue() const {
    return AtLevel(&TablePiggybank::Purchase_Limit);
}

// Room_Obtain is in percent: 150 gives 1.5. The cast comes before the division, as integer
// division would cut that to 1.
float NewActivityPigBank::GetNowScaleValue() const {
    return static_cast<float>(AtLevel(&TablePiggybank::Room_Obtain)) / 100.0f;
}

std::optional<TableShop> NewActivityPigBank::GetNowPicShopTable() const {
    if (!Row()) return std::nullopt;
    return MirelSDK::TableManager::Instance()->GetTableByID<TableShop>(AtLevel(&TablePiggybank::Shop_id));
}

// The comparison is made in 64 bits so that neither the unsigned value nor the signed limit
// changes its meaning. With no usable row it is 0 >= 0 at least, hence full.
bool NewActivityPigBank::IsNowLevelMax() const {
    return static_cast<int64_t>(GetNowPigValue()) >= static_cast<int64_t>(GetNowMaxValue());
}

// The row is tested first because AtLevel gives 0 without one, and any value would then reach the
// purchase limit.
bool NewActivityPigBank::IsNowLevelLimiFinish() const {
    if (!Row()) return false;
    return GetNowPigValue() >= static_cast<uint32_t>(GetNowLimiValue());
}

// Empties only the local entry of this activity, and does not add one if it is missing.
void NewActivityPigBank::ClearPigValue() const {
    const UserData* user = UserData::Instance;
    if (user == nullptr || !user->DicPigBankValue()) return;
    const auto found = user->DicPigBankValue()->find(ActivityId);
    if (found != user->DicPigBankValue()->end()) found->second = 0;
}

std::string NewActivityPigBank::GetNowPigIconName() const {
    return NameOf(kPigIconNames, GetNowLevel(), IsNowLevelMax());
}

std::string NewActivityPigBank::GetNowPigIconName1() const {
    return NameOf(kPigIconNames1, GetNowLevel(), IsNowLevelMax());
}

void NewActivityPigBank::RaiseLevelAfterPurchase() const {
    const std::shared_ptr<StorageDomora> save = Save();
    if (!save) return;
    const int32_t level = save->PigBank().NowPigLevel();
    if (level == 0 || level == 1) save->PigBank().NowPigLevel(level + 1);
}

std::shared_ptr<engine::Template> NewActivityPigBank::GetPigBankIcon() const {
    return Global::LoadRes<engine::Template>(ResPath + "/UIPiggyBankButton");
}

// The flight needs a picture object, so the button template is instantiated under the window just
// to find the image of the current state in it. The clone is temporary and is destroyed on both
// ways out.
void NewActivityPigBank::FlyPig(Callback recall) const {
    const engine::Ref<engine::SceneObject> window = RoomListWindow();
    if (!window) return;
    const std::shared_ptr<engine::Template> icon = GetPigBankIcon();
    const engine::Ref<UIPigBtn> target = RoomListPigBtn();
    const engine::Ref<engine::SceneObject> clone = icon ? icon->Instantiate(window->GetTransform()) : nullptr;
    const engine::Ref<engine::Transform> picture =
        clone ? clone->GetTransform()->Find("StateGroup/" + GetNowPigIconName() + "/PigIconImage") : nullptr;
    const engine::Ref<engine::Image> image = picture ? picture->GetSceneObject()->GetComponent<engine::Image>() : nullptr;
    const auto& fly = Global::Hooks().createUIAnimation;
    // Whatever is missing, `recall` still runs here, so a caller waiting for the flight to end can
    // go on.
    if (!image || !target || !fly) {
        if (clone) SceneObjectFactory::Destroy(clone);
        if (recall) recall();
        return;
    }
    // The animation is started before the clone goes, since its source picture is part of the
    // clone.
    fly({image->GetSceneObject()}, target->GetSceneObject(), std::move(recall));
    SceneObjectFactory::Destroy(clone);
}

void NewActivityPigBank::OpenWindow(const std::string& name, const UIWindowArgs& args) const {
    UIManager::Instance()->OpenWindow(ResPath + "/" + name, UIWindowType::PopupTip, UIWindowLayer::Tips, args);
}

void NewActivityPigBank::OpenUIPiggyBankMain(UIPiggyBankMainController::BiType biType) const {
    OpenWindow("UIPiggyBankMain", UIWindowArgs::Of(std::string(UIPiggyBankMainController::NameOf(biType))));
}

void NewActivityPigBank::OpenUIPiggyBankNotice() const {
    OpenWindow("UIPiggyBankNotice", {});
}

void NewActivityPigBank::OpenUIPiggyBankHelp() const {
    OpenWindow("UIPiggyBankHelp", {});
}

void NewActivityPigBank::OpenUIPiggyBankReward() const {
    OpenWindow("UIPiggyBankReward", {});
}

// The phase is cast by number, so ACTIVITYSTATE and PopupOffers::ActivityState must keep equal
// values for equal phases.
PopupOffers::PigBank NewActivityPigBank::PopupState() const {
    return {IsReady, static_cast<PopupOffers::ActivityState>(ActivityState), IsNowLevelLimiFinish(),
            static_cast<int32_t>(GetNowPigValue())};
}

// The cast gives null both for no registered activity and for one of another class.
std::shared_ptr<NewActivityPigBank> NewActivityPigBank::Current() {
    return std::dynamic_pointer_cast<NewActivityPigBank>(
        NewActivitySystem::Instance().GetActivity(NewActivitySystem::ActivityType::OPS_EVENT_TYPE_PIGGY_BANK));
}

std::optional<PopupOffers::PigBank> NewActivityPigBank::PopupPigBank() {
    const std::shared_ptr<NewActivityPigBank> bank = Current();
    return bank ? std::optional<PopupOffers::PigBank>(bank->PopupState()) : std::nullopt;
}

// A window that exists but is closed counts as absent, which is why FlyPig does nothing then.
engine::Ref<engine::SceneObject> NewActivityPigBank::RoomListWindow() {
    const engine::Ref<UIWindow> window = UIManager::Instance()->GetUIWindow<UIWindow>(kRoomListWindow);
    return window && window->mIsOpen ? window->GetSceneObject() : nullptr;
}

engine::Ref<UIPigBtn> NewActivityPigBank::RoomListPigBtn() {
    return PigBankRoomList::PigBtnOf(RoomListWindow());
}
