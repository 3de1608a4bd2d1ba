#pragma once

#include <google/protobuf/map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/version/OrderedMap.h"
#include "framework/GlobalSystem.h"
#include "framework/IOnLoginLogout.h"
#include "home/home_common.pb.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"

// The player's state in memory: balances, experience and level, name, scores, piggy-bank values and the
// bag. Every server reply with a bag overwrites it through OnBagReceived, which fires the change events;
// nothing is stored on the device. Main thread only.
class UserData : public GlobalSystem<UserData>, public IOnLoginLogout {
public:
    // The currency ids, also the text of an item's price type and the resource ids of server commands.
    enum class ResourceType : int32_t { Cash = 1002, Gem = 1003, Energy = 1001, NotDefined = 1002 };

    using PackageMap = OrderedMap<int32_t, int32_t>;
    using PigBankMap = google::protobuf::Map<std::string, uint32_t>;
    using OnResourceChangedDelegate = engine::Event<>;
    using OnPackageUpdateDelegate = engine::Event<const std::vector<int32_t>&>;
    using OnLevelUpDelegate = engine::Event<uint32_t>;

    int64_t Energy() const { return _energy; }
    void Energy(int64_t value) { _energy = value; }
    int64_t Cash() const { return _cash; }
    int64_t Gem() const { return _gem; }
    uint64_t Exp() const { return _exp; }
    uint32_t Level() const { return _level; }
    const std::string& PlayerName() const { return _playerName; }
    float MaxScore() const { return _maxScore; }
    float AverageRating() const { return _averageRating; }
    // The piggy-bank values of the last bag, that bag's own map; null before the first bag.
    const std::shared_ptr<PigBankMap>& DicPigBankValue() const { return _dicDicPigBankValue; }
    void DicPigBankValue(std::shared_ptr<PigBankMap> value) { _dicDicPigBankValue = std::move(value); }

    // Energy for 1001, cash for 1002, gems for 1003, 0 for any other id.
    int64_t getRes(int32_t resourceType) const;
    int64_t getRes(ResourceType resourceType) const { return getRes(static_cast<int32_t>(resourceType)); }
    // Replaces the whole state from a server bag, which it keeps shared; a null bag is ignored.
    void OnBagReceived(const std::shared_ptr<Bag>& bag);
    int32_t GetItemOwnedCount(int32_t itemId) const;
    // Whether an owned item (count above 0) that the catalogue knows is of this item type.
    bool HasTheGoodsType(int32_t typeId) const;
    const PackageMap& GetAllGoods() const { return _package; }
    std::vector<int32_t> GetAllGoodsIdList() const { return _package.Keys(); }

    engine::EventToken RegisterOnPackageUpdate(OnPackageUpdateDelegate::Listener listener);
    void UnRegisterOnPackageUpdate(engine::EventToken token) { _onPackageUpdate.Remove(token); }
    engine::EventToken RegisterOnUserResourceUpdate(OnResourceChangedDelegate::Listener listener);
    void UnRegisterOnUserResourceUpdate(engine::EventToken token) { _onResourceUpdate.Remove(token); }
    engine::EventToken RegisterLevelUp(OnLevelUpDelegate::Listener listener);
    void UnRegisterLevelUp(engine::EventToken token) { _onLevelUp.Remove(token); }

    void OnLogin() override;
    // Experience and level go back to 0, so that the next bag counts as no level-up.
    void OnLogout() override;

private:
    void _UpdateLevel();
    void _RebuildPackage(const Bag& bag);
    void _CheckExtraReward(const Bag& bag);

    PackageMap _package;
    int64_t _energy = 100;
    int64_t _cash = 10000;
    int64_t _gem = 10000;
    uint64_t _exp = 0;
    uint32_t _level = 0;
    std::string _playerName;
    float _maxScore = 0.0f;
    float _averageRating = 0.0f;
    std::shared_ptr<PigBankMap> _dicDicPigBankValue;
    OnResourceChangedDelegate _onResourceUpdate;
    OnPackageUpdateDelegate _onPackageUpdate;
    OnLevelUpDelegate _onLevelUp;
};

ENGINE_TYPE_NAME(UserData, "UserData")
