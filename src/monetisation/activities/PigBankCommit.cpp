/*
 * Stateless helpers that look the bank up afresh on each call; a missing bank gives 0, an empty id
 * or false. The caller carries one thing across the commit: the IsBankFull result read beforehand,
 * which goes into AfterCommit.
 */
#include "monetisation/activities/PigBankCommit.h"

#include <memory>
#include <optional>

#include "monetisation/activities/NewActivityPigBank.h"
#include "monetisation/activities/NewActivitySystem.h"
#include "monetisation/MonetisationCommitRoadOffers.h"
#include "ui/PopupSubSystem.h"

uint32_t PigBankCommit::GetPigBankAllValue(uint32_t allItemValues) {
    const std::optional<CommitRoadOffers::PigBank> bank = MonetisationCommitRoadOffers().GetPigBank();
    return bank ? bank->CommitValue(allItemValues) : 0;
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
    // Only the change from not full to full clears the flag; a bank that was already full leaves
    // it as it was.
    if (!wasFull && IsBankFull() && PopupSubSystem::Instance != nullptr)
        PopupSubSystem::Instance->HasTryPopPigBank = false;
}

void PigBankCommit::OpenRewardWindow() {
    const std::shared_ptr<NewActivityPigBank> bank = NewActivityPigBank::Current();
    if (bank && bank->ActivityState == NewActivityBase::ACTIVITYSTATE::Activity) bank->OpenUIPiggyBankReward();
}
