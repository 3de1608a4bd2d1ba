#pragma once

#include <cstdint>

#include "ui/common/PromotionPack.h"

// A pack with no rules of its own, for the code that only passes a pack on.
class TestPromotionPack : public PromotionPack {
public:
    TestPromotionPack() : PromotionPack(PackType::Conditional, 1, "", 0) {}

    uint64_t GetEndTime() const override { return 0; }
    int GetShopID() const override { return 0; }
    UserType RequiredUserType() const override { return UserType::FreePlay; }
    bool IsClose() const override { return false; }
};
