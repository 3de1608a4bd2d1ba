#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assets/tables/rows/TableLimitedTimeDiscount.h"
#include "framework/GlobalSystem.h"
#include "framework/IOnLoginLogout.h"
#include "framework/IUpdatable.h"
#include "framework/text/TimeSpan.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeName.h"
#include "platform/json/MemberTable.h"

// The limited-time discount: a shop sale of the game server that gives chosen shop packs bonus gems
// between a start and an end time (ms on the server clock, both ends inclusive). Fetched at every login;
// a logout empties the sale's rows but keeps its times. While the sale runs a countdown event carries the
// remaining time every 0.2 s; once it has ended one zero-span event follows. Main thread only.
class DiscountSystem : public GlobalSystem<DiscountSystem>, public IOnLoginLogout, public IUpdatable {
public:
    struct ActivityConfig {
        std::vector<TableLimitedTimeDiscount> shopConfig;

        static const engine::json::MemberTable<ActivityConfig>& Members();
    };
    using CountTime = engine::Event<TimeSpan>;

    static constexpr float kCountInterval = 0.2f;

    CountTime onCountTime;

    void OnLogin() override;
    void OnLogout() override;
    void Update(float deltaTime) override;

    // Stores the sale whatever `result` says (a failed request is a sale that never runs).
    void ServerDataBack(bool result, const std::string& seleId, uint64_t startTime, uint64_t endTime,
                        const std::string& config, bool manualEnd);
    bool IsInActivityTime() const;
    uint64_t GetStartTime() const { return _startTime; }
    uint64_t GetEndTime() const { return _endTime; }
    const ActivityConfig& GetActivityConfig() const { return _activityConfig; }
    // The discounted shop row ids, in row order.
    std::vector<int> GetListShopId() const;
    // The first row of the shop row, or none.
    std::optional<TableLimitedTimeDiscount> GetTableLimitedTimeDiscountByShopId(int shopId) const;
    // The row's bonus gems when the sale runs and lists the shop row; else 0.
    int GetDiscount(bool isInActivityTime, const std::vector<int>& listDiscountShopId, int shopId) const;

private:
    void CountDown(float deltaTime);

    std::string _seleId;
    uint64_t _startTime = 0;
    uint64_t _endTime = 0;
    ActivityConfig _activityConfig;
    bool _manualEnd = false;
    float _nowTime = 0;
    bool _canUpdate = true;
};

ENGINE_TYPE_NAME(DiscountSystem, "DiscountSystem")
