#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IUpdatable.h"
#include "home/home_api.pb.h"
#include "monetisation/packs/ActivityPromotionPack.h"
#include "monetisation/packs/ConditionalPromotionPack.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"
#include "platform/services/StoreService.h"

// The promotion packs: the conditional packs of the level table, triggered at level-ups, and the activity
// packs the game server lists after login. At most one pack of each kind is current; the current packs
// are checked once a second, offered in the lobby at most once per kind per run, and bought through the
// game's purchase entry. A pack is for payers when its `User_Type` is 1, else for players who never paid,
// tested afresh each time. The lists, current packs and lobby flags survive logout. Main thread only.
class PromotionPackSubSystem : public GlobalSystem<PromotionPackSubSystem>,
                               public IInitable,
                               public IOnGameResReady,
                               public IUpdatable {
public:
    using PackType = PromotionPack::PackType;
    using OnPackChanged = engine::Event<>;
    using Bundles = google::protobuf::RepeatedPtrField<SGetNormalBundles::TimeBundle>;

    static constexpr int MaxBuyCount = 1;
    static constexpr float kTickSeconds = 1.0f;
    static constexpr const char* kRewardWindow = "UIPromotionPackPublicRewardPanel";
    static constexpr const char* kRoomListWindow = "UIChapterSelect";
    static constexpr const char* kLevelPackButton = "UIPromotionPackLevelButton";
    static constexpr const char* kTimePackButton = "UIPromotionPackTimeButton";

    // Raised whenever a current pack may have changed.
    OnPackChanged OnCurrentPromotionPackChanged;

    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void Update(float deltaTime) override;

    // Asks the game server for the activity bundles; the reply rebuilds the activity packs.
    void C2SGetConfigs();
    // `packs` is null when the request failed: the activity packs stay as they were.
    void OnGetServerPromotionPack(bool success, const Bundles* packs);
    // The lobby offer, once per kind per run.
    void TryPopupPromotionPack();
    // Buys the current pack of the kind; the store's success opens the reward window.
    void BuyCurrentPack(PackType type, int shopId);
    // After the game server credited a purchase of this run.
    void IapPurchase(bool success, const std::string& id, const std::optional<engine::StoreProduct>& product,
                     int failReason);

    const std::shared_ptr<ConditionalPromotionPack>& CurrentConditionalPack() const { return _currentConditionalPack; }
    const std::shared_ptr<ActivityPromotionPack>& CurrentActivityPack() const { return _currentActivityPack; }
    // The current pack of a kind, or null.
    std::shared_ptr<PromotionPack> CurrentPack(PackType type) const;
    const std::vector<std::shared_ptr<ConditionalPromotionPack>>& ConditionalPacks() const { return _conditionalPacks; }
    const std::vector<std::shared_ptr<ActivityPromotionPack>>& ActivityPacks() const { return _activityPacks; }

    // The rules on one pack.
    static bool _IsAvailable(const ConditionalPromotionPack& pack, uint64_t now);
    static bool _IsAvailable(const ActivityPromotionPack& pack, uint64_t now);
    static bool _CanTrigger(const ConditionalPromotionPack& pack, int level);

private:
    static bool _AudienceMatches(const PromotionPack& pack);
    static uint64_t Now();

    void _LoadConfig();
    void _OnLevelUp(uint32_t level);
    void _TryTriggerConditionalPack();
    bool _CanPopupConditionalPack() const;
    // The highest unlock level among the packs the filter keeps, the earlier one on a tie; null when none.
    template <class Filter>
    std::shared_ptr<ConditionalPromotionPack> _SearchConditionalPack(Filter keep) const;
    std::shared_ptr<ConditionalPromotionPack> _SearchCurrentCondition() const;
    std::shared_ptr<ActivityPromotionPack> _SearchActivityPack() const;
    void _OpenRewardWindow(PackType type) const;
    void _TickActivityPack(uint64_t now);
    void _TickConditionalPack(uint64_t now);
    static bool _IsProductOf(const PromotionPack& pack, const std::optional<engine::StoreProduct>& product);
    static void _HideRoomListPackButtons();
    void _InstallHooks();

    std::shared_ptr<ConditionalPromotionPack> _currentConditionalPack;
    std::shared_ptr<ActivityPromotionPack> _currentActivityPack;
    std::vector<std::shared_ptr<ConditionalPromotionPack>> _conditionalPacks;
    std::vector<std::shared_ptr<ActivityPromotionPack>> _activityPacks;
    bool _hasPopUpActivity = false;
    bool _hasPopUpConditional = false;
    float _addTime = 0;
    engine::EventToken _levelUpToken;
    engine::EventToken _purchaseToken;
};

ENGINE_TYPE_NAME(PromotionPackSubSystem, "PromotionPackSubSystem")
