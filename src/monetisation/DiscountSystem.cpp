/*
 * Requests the sale at login, stores the reply and answers shop queries from the stored rows.
 * Update drives the countdown, comparing the server clock with the stored times on each call. The
 * flag _canUpdate links the two: a reply for a running sale arms it, and the closing event clears
 * it.
 */
#include "monetisation/DiscountSystem.h"

#include <algorithm>

#include "framework/scene/myHelp.h"
#include "game/commands/ServerCMD.h"
#include "net/api/APIManager.h"

const engine::json::MemberTable<DiscountSystem::ActivityConfig>& DiscountSystem::ActivityConfig::Members() {
    static const engine::json::MemberTable<ActivityConfig> table{{"shopConfig", &ActivityConfig::shopConfig}};
    return table;
}

void DiscountSystem::OnLogin() {
    ServerCMD::GetDiscountData([this](bool result, const std::string& saleId, uint64_t startTime, uint64_t endTime,
                                      const std::string& config, bool manualEnd) {
        ServerDataBack(result, saleId, startTime, endTime, config, manualEnd);
    });
}

void DiscountSystem::OnLogout() {
    // The times stay, so IsInActivityTime can still be true after a logout, but with no rows
    // GetDiscount returns 0.
    _activityConfig = ActivityConfig();
}

void DiscountSystem::ServerDataBack(bool, const std::string& seleId, uint64_t startTime, uint64_t endTime,
                                    const std::string& config, bool manualEnd) {
    _seleId = seleId;
    _startTime = startTime;
    _endTime = endTime;
    _manualEnd = manualEnd;
    myHelp::SetJsonStrToObj(config, &_activityConfig);
    // Arms the closing event again for a new running sale. The flag also starts out true, so the
    // first Update outside a sale raises one zero span.
    if (IsInActivityTime()) _canUpdate = true;
}

bool DiscountSystem::IsInActivityTime() const {
    const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
    return _startTime <= now && now <= _endTime;
}

std::vector<int> DiscountSystem::GetListShopId() const {
    std::vector<int> ids;
    for (const TableLimitedTimeDiscount& row : _activityConfig.shopConfig) ids.push_back(row.Shop_id);
    return ids;
}

std::optional<TableLimitedTimeDiscount> DiscountSystem::GetTableLimitedTimeDiscountByShopId(int shopId) const {
    const auto& rows = _activityConfig.shopConfig;
    const auto found = std::ranges::find(rows, shopId, &TableLimitedTimeDiscount::Shop_id);
    if (found == rows.end()) return std::nullopt;
    return *found;
}

int DiscountSystem::GetDiscount(bool isInActivityTime, const std::vector<int>& listDiscountShopId,
                                int shopId) const {
    // The flag and the id list come from the caller, so pricing several shop rows needs only one
    // evaluation of each.
    if (!isInActivityTime || std::ranges::find(listDiscountShopId, shopId) == listDiscountShopId.end()) return 0;
    const std::optional<TableLimitedTimeDiscount> row = GetTableLimitedTimeDiscountByShopId(shopId);
    return row ? row->Bonus_Gem : 0;
}

void DiscountSystem::Update(float deltaTime) {
    CountDown(deltaTime);
}

void DiscountSystem::CountDown(float deltaTime) {
    if (IsInActivityTime()) {
        _nowTime += deltaTime;
        if (_nowTime < kCountInterval) return;
        // The surplus is dropped: steps of 0.15 and 0.1 reach 0.25, raise the event and restart
        // from 0.
        _nowTime = 0;
        const uint64_t now = MirelSDK::APIManager::Instance()->GetServerTime();
        onCountTime.Raise(TimeSpan::FromMilliseconds(static_cast<int64_t>(_endTime - now)));
    } else if (_canUpdate) {
        // Cleared before the event is raised, so later updates outside the sale stay silent.
        _canUpdate = false;
        onCountTime.Raise(TimeSpan());
    }
}
