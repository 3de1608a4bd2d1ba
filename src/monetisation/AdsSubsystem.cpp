/*
 * Both start-up hooks finish at once without doing any work.
 */
#include "monetisation/AdsSubsystem.h"

engine::Routine AdsSubsystem::GameStartLoad(float, float) {
    co_return;
}

void AdsSubsystem::OnGameResReady() {}
