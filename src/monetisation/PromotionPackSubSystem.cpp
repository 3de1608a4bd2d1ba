/*
 * Keeps at most one current conditional pack and one current activity pack, chosen from two lists
 * by server time, and raises an event when the choice may have changed. Conditional packs come
 * from the local table and start on a level-up; activity packs come from the server's bundles with
 * their times. Update drops a current pack that has run out or been refused, and a credited
 * purchase raises the buy count and chooses again. Init subscribes to level-ups and purchases and
 * sets the global hooks; Release undoes all of that.
 */
#include "monetisation/PromotionPackSubSystem.h"

#include <utility>

#include "assets/tables/TableManager.h"
#include "assets/tables/TimeBundleConfig.h"
#include "framework/DebugUtil.h"
#include "game/commands/ServerCMD.h"
#include "game/player/UserData.h"
#include "game/player/UserUtils.h"
#include "monetisation/IAPSubSystem.h"
#include "monetisation/MonetisationPopupOffers.h"
#include "net/api/APIManager.h"
#include "platform/engine/Transform.h"
#include "ui/PopupSubSystem.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

void PromotionPackSubSystem::Init() {
    _levelUpToken = UserData::Registered().RegisterLevelUp([this](uint32_t level) { _OnLevelUp(level); });
    _purchaseToken = IAPSubSystem::Registered().IapPurchaseRecall.Add(
        [this](bool success, std::string id, std::optional<engine::StoreProduct> product, int failReason) {
            IapPurchase(success, id, product, failReason);
        });
    _InstallHooks();
}

// The other systems may already be gone here, hence the Instance checks. The hooks are cleared
// because two of them capture this object and could otherwise be called after its end.
void PromotionPackSubSystem::Release() {
    if (UserData::Instance) UserData::Instance->UnRegisterLevelUp(_levelUpToken);
    if (IAPSubSystem::Instance) IAPSubSystem::Instance->IapPurchaseRecall.Remove(_purchaseToken);
    GlobalHooks& hooks = Global::Hooks();
    hooks.currentPromotionPack = nullptr;
    hooks.promotionPackGetConfigs = nullptr;
    hooks.popupOffers = nullptr;
}

void PromotionPackSubSystem::_InstallHooks() {
    GlobalHooks& hooks = Global::Hooks();
    hooks.currentPromotionPack = [this](PackType type) { return CurrentPack(type); };
    hooks.promotionPackGetConfigs = [this] { C2SGetConfigs(); };
    hooks.popupOffers = std::make_shared<MonetisationPopupOffers>();
}

void PromotionPackSubSystem::OnGameResReady() {
    _LoadConfig();
}

std::shared_ptr<PromotionPack> PromotionPackSubSystem::CurrentPack(PackType type) const {
    if (type == PackType::Conditional) return _currentConditionalPack;
    if (type == PackType::Activity) return _currentActivityPack;
    return nullptr;
}

// The rules on one pack.

uint64_t PromotionPackSubSystem::Now() {
    return MirelSDK::APIManager::Instance()->GetServerTime();
}

// Compares two booleans: VIP packs go to users who have paid, and packs of any other type to users
// who haven't.
bool PromotionPackSubSystem::_AudienceMatches(const PromotionPack& pack) {
    return (pack.RequiredUserType() == PromotionPack::UserType::VIP) == UserUtils::IsUserPayed();
}

bool PromotionPackSubSystem::_IsAvailable(const ConditionalPromotionPack& pack, uint64_t now) {
    if (!_AudienceMatches(pack) || pack.GetBuyCount() >= MaxBuyCount) return false;
    // Timed packs run up to and including their end time. An only-once pack ignores the end time:
    // it is available from its trigger, when the start time stops being 0, until it is refused or
    // reaches the buy limit.
    if (!pack.IsOnlyOnce()) return pack.GetEndTime() >= now;
    return pack.GetStartTime() != 0 && !pack.IsRefused();
}

bool PromotionPackSubSystem::_IsAvailable(const ActivityPromotionPack& pack, uint64_t now) {
    return _AudienceMatches(pack) && pack.GetEndTime() >= now && pack.GetBuyCount() < MaxBuyCount;
}

// A negative unlock level means no level requirement. A start time of 0 marks a pack not yet
// triggered, so one that has been given a start time isn't triggered again.
bool PromotionPackSubSystem::_CanTrigger(const ConditionalPromotionPack& pack, int level) {
    return _AudienceMatches(pack) && (pack.GetUnLockLevel() < 0 || level >= pack.GetUnLockLevel()) &&
           pack.GetStartTime() == 0 && pack.GetBuyCount() < MaxBuyCount;
}

// The choice of the current packs.

template <class Filter>
std::shared_ptr<ConditionalPromotionPack> PromotionPackSubSystem::_SearchConditionalPack(Filter keep) const {
    std::shared_ptr<ConditionalPromotionPack> chosen;
    for (const auto& pack : _conditionalPacks) {
        if (!keep(*pack)) continue;
        // Strictly greater, so the first pack wins a tie: with unlock levels 5, 10 and 10, the
        // second pack is chosen.
        if (!chosen || pack->GetUnLockLevel() > chosen->GetUnLockLevel()) chosen = pack;
    }
    return chosen;
}

std::shared_ptr<ConditionalPromotionPack> PromotionPackSubSystem::_SearchCurrentCondition() const {
    const uint64_t now = Now();
    return _SearchConditionalPack([now](const ConditionalPromotionPack& pack) { return _IsAvailable(pack, now); });
}

std::shared_ptr<ActivityPromotionPack> PromotionPackSubSystem::_SearchActivityPack() const {
    const uint64_t now = Now();
    // The order of the server's list decides here: the first available pack wins.
    for (const auto& pack : _activityPacks) {
        if (_IsAvailable(*pack, now)) return pack;
    }
    return nullptr;
}

// Loading and the server's bundles.

void PromotionPackSubSystem::_LoadConfig() {
    std::vector<TablePromotionPackLevel> rows = MirelSDK::TableManager::Instance()->GetTable<TablePromotionPackLevel>();
    // An empty table leaves the packs and the current choice as they were.
    if (rows.empty()) return;
    _conditionalPacks.clear();
    for (TablePromotionPackLevel& row : rows)
        _conditionalPacks.push_back(std::make_shared<ConditionalPromotionPack>(std::move(row)));
    _currentConditionalPack = _SearchCurrentCondition();
}

void PromotionPackSubSystem::C2SGetConfigs() {
    ServerCMD::GetPromotionPack(
        [this](bool success, const ServerCMD::Bundles& bundles) { OnGetServerPromotionPack(success, bundles.get()); });
}

// A null list keeps the earlier packs, while an empty one clears them. The success flag isn't
// used; either way the choice is made again and listeners are told, even if it is the same pack.
void PromotionPackSubSystem::OnGetServerPromotionPack(bool, const Bundles* packs) {
    if (packs) {
        _activityPacks.clear();
        for (const SGetNormalBundles::TimeBundle& bundle : *packs) {
            std::optional<TablePromotionPackTime> row = TimeBundleConfig::Parse(bundle.config());
            // A bundle whose config gives no row is left out without losing the rest.
            if (!row) continue;
            _activityPacks.push_back(std::make_shared<ActivityPromotionPack>(std::move(*row), bundle.start_time(),
                                                                             bundle.end_time(), bundle.manual_end()));
        }
    }
    _currentActivityPack = _SearchActivityPack();
    MirelSDK::DebugUtil::Log("promotion pack OnGetServerPromotionPack, {0}",
                             _currentActivityPack ? std::to_string(_currentActivityPack->GetEndTime()) : "");
    OnCurrentPromotionPackChanged.Raise();
}

// Triggers and the lobby offer.

void PromotionPackSubSystem::_OnLevelUp(uint32_t) {
    _TryTriggerConditionalPack();
}

void PromotionPackSubSystem::_TryTriggerConditionalPack() {
    // Read from the user data, as the level passed with the event is ignored.
    const int level = static_cast<int>(UserData::Registered().Level());
    const std::shared_ptr<ConditionalPromotionPack> chosen =
        _SearchConditionalPack([level](const ConditionalPromotionPack& pack) { return _CanTrigger(pack, level); });
    if (chosen) {
        // The pack is made current and given its start time before the popup is requested, so the
        // popup code finds it already started. It replaces the previous current pack even if that
        // one is still available.
        _currentConditionalPack = chosen;
        chosen->SetStartTime(Now());
        if (PopupSubSystem::Instance) PopupSubSystem::Instance->TryPopupConditionalPromotionPack();
    }
    // Raised even when no pack was triggered, so listeners must cope with an unchanged choice.
    OnCurrentPromotionPackChanged.Raise();
}

bool PromotionPackSubSystem::_CanPopupConditionalPack() const {
    return _currentConditionalPack && !_currentConditionalPack->IsOnlyOnce();
}

// Each call offers one kind at most, and each kind has its own flag so that it is offered once.
// While a conditional pack that isn't only-once is current, the activity pack has to wait, even if
// the conditional offer was already made. The flags are set without a popup system too, so that
// chance counts as used.
void PromotionPackSubSystem::TryPopupPromotionPack() {
    PopupSubSystem* popups = PopupSubSystem::Instance;
    if (_CanPopupConditionalPack()) {
        if (_hasPopUpConditional) return;
        _hasPopUpConditional = true;
        if (popups) popups->TryPopupConditionalPromotionPack();
        return;
    }
    if (_hasPopUpActivity) return;
    _hasPopUpActivity = true;
    if (popups) popups->TryPopupActivityPromotionPack();
}

// The tick.

void PromotionPackSubSystem::Update(float deltaTime) {
    _addTime += deltaTime;
    // Time beyond the tick length is dropped by the reset below, so ticks are at least
    // kTickSeconds apart rather than exactly that.
    if (_addTime < kTickSeconds) return;
    const uint64_t now = Now();
    _TickActivityPack(now);
    _TickConditionalPack(now);
    _addTime = 0;
}

void PromotionPackSubSystem::_TickActivityPack(uint64_t now) {
    // An end time equal to now still counts as running, matching the test in _IsAvailable. No
    // successor is searched for here; that happens when the server's list next arrives.
    if (!_currentActivityPack || _currentActivityPack->GetEndTime() >= now) return;
    MirelSDK::DebugUtil::Log("pormotionpack tick end time = {0}", _currentActivityPack->GetEndTime());
    _currentActivityPack = nullptr;
    OnCurrentPromotionPackChanged.Raise();
}

void PromotionPackSubSystem::_TickConditionalPack(uint64_t now) {
    if (!_currentConditionalPack) return;
    // Only-once packs end by refusal, the others by time, mirroring the two cases in _IsAvailable.
    const bool over = _currentConditionalPack->IsOnlyOnce() ? _currentConditionalPack->IsRefused()
                                                            : _currentConditionalPack->GetEndTime() < now;
    if (!over) return;
    _currentConditionalPack = nullptr;
    OnCurrentPromotionPackChanged.Raise();
}

// Buying and the credit.

void PromotionPackSubSystem::BuyCurrentPack(PackType type, int shopId) {
    // The pack's own shop row is what gets bought; shopId only decides whether the reward window
    // opens, by comparing store product ids. Buy counts aren't touched here, since IapPurchase
    // handles them through the purchase event.
    const std::shared_ptr<PromotionPack> pack = CurrentPack(type);
    if (!pack) return;
    IAPSubSystem::Registered().PurchaseProduct(
        pack->GetShopID(), [this, type, shopId](bool success, const std::string&,
                                                const std::optional<engine::StoreProduct>& product, int) {
            if (!success || !product || !IAPSubSystem::Instance) return;
            const std::optional<engine::StoreProduct> expected = IAPSubSystem::Instance->GetProduct(shopId);
            if (expected && expected->id == product->id) _OpenRewardWindow(type);
        });
}

void PromotionPackSubSystem::_OpenRewardWindow(PackType type) const {
    const std::string kind = type == PackType::Conditional ? "ConditionalPack" : "ActivityPack";
    UIManager::Instance()->OpenWindow(kRewardWindow, UIWindowType::PopupTip, UIWindowLayer::Tips,
                                      UIWindowArgs::Of(kind, CurrentPack(type)));
}

// Packs are matched by store product id, so two shop rows selling the same product count as equal.
// If either side has no product the answer is false, which is why IapPurchase can read product->id
// after this test.
bool PromotionPackSubSystem::_IsProductOf(const PromotionPack& pack, const std::optional<engine::StoreProduct>& product) {
    if (!product || !IAPSubSystem::Instance) return false;
    const std::optional<engine::StoreProduct> own = IAPSubSystem::Instance->GetProduct(pack.GetShopID());
    return own && own->id == product->id;
}

void PromotionPackSubSystem::IapPurchase(bool success, const std::string&,
                                         const std::optional<engine::StoreProduct>& product, int) {
    if (!success) return;
    if (_currentActivityPack && _IsProductOf(*_currentActivityPack, product)) {
        const std::optional<std::string> ownId = IAPSubSystem::Registered().GetProductId(_currentActivityPack->GetShopID());
        MirelSDK::DebugUtil::Log("pormotionpack purchase " + ownId.value_or("") + ", " + product->id);
        // Counted before the search, so a pack that has just reached MaxBuyCount isn't chosen
        // again.
        _currentActivityPack->AddBuyCount();
        _currentActivityPack = _SearchActivityPack();
        OnCurrentPromotionPackChanged.Raise();
    }
    // Checked independently of the activity pack: if both sell the same product, one purchase
    // counts for both.
    if (_currentConditionalPack && _IsProductOf(*_currentConditionalPack, product)) {
        _currentConditionalPack->AddBuyCount();
        _currentConditionalPack = _SearchCurrentCondition();
        OnCurrentPromotionPackChanged.Raise();
    }
    // Reached after every successful purchase, including one that matches neither current pack.
    _HideRoomListPackButtons();
}

void PromotionPackSubSystem::_HideRoomListPackButtons() {
    const engine::Ref<UIWindow> roomList = UIManager::Instance()->GetUIWindow<UIWindow>(kRoomListWindow);
    if (!roomList) return;
    for (const engine::Ref<engine::Transform>& child :
         roomList->GetSceneObject()->GetComponentsInChildren<engine::Transform>(true)) {
        // The buttons are found by object name among the window's children, so renaming one in the
        // layout without its constant would leave it showing.
        if (child->Name() == kLevelPackButton || child->Name() == kTimePackButton) child->GetSceneObject()->SetActive(false);
    }
}
