#include "monetisation/IAPSubSystem.h"

engine::Routine IAPSubSystem::GameStartLoad(float, float) {
    co_return;
}
