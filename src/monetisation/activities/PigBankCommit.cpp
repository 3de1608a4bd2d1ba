#include "monetisation/activities/PigBankCommit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "ui/PopupSubSystem.h"

namespace {


// The scaled amount, to the nearest integer with halves to the even one, within 0..65535.
uint32_t AddOf(uint32_t allItemValues, float scale) {
    const float scaled = std::nearbyint(static_cast<float>(allItemValues) * scale);
    if (!(scaled > 0.0f)) return 0;
    return scaled >= static_cast<float>(PigBankCommit::kMaxAdd) ? PigBankCommit::kMaxAdd
                                                                : static_cast<uint32_t>(scaled);
}

}  // namespace

uint32_t PigBankCommit::GetPigBankAllValue(uint32_t allItemValues) {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (!bank) return 0;
    switch (bank->ActivityState) {
    case NewActivityBase::ACTIVITYSTATE::Activity:
        return std::min(bank->GetNowPigValue() + AddOf(allItemValues, bank->GetNowScaleValue()),
                        static_cast<uint32_t>(bank->GetNowMaxValue()));
    case NewActivityBase::ACTIVITYSTATE::Show:
        return bank->GetNowPigValue();
    default:
        return 0;
    }
}

std::string PigBankCommit::GetPigBankAcitvityId() {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    return bank ? bank->ActivityId : std::string();
}

bool PigBankCommit::IsBankFull() {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    return bank && bank->IsNowLevelMax();
}

void PigBankCommit::AfterCommit(bool wasFull) {
    if (!wasFull && IsBankFull() && PopupSubSystem::Instance != nullptr)
        PopupSubSystem::Instance->HasTryPopPigBank = false;
}

void PigBankCommit::OpenRewardWindow() {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (bank && bank->ActivityState == NewActivityBase::ACTIVITYSTATE::Activity) bank->OpenUIPiggyBankReward();
}
