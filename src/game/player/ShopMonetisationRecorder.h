/*
 * Stands in for monetisation by appending each call to a list of its own kind. Nothing is shown
 * and no callback runs by itself; order is kept within a list but not between lists.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/player/ShopMonetisation.h"

// The purchase flow's calls while monetisation has not filled its seam, kept for tests to read and answer.
class ShopMonetisationRecorder : public ShopMonetisation {
public:
    struct LackCall {
        std::shared_ptr<Goods> goods{};
        int32_t currentRoomId = 0;
        int32_t nodeId = 0;
    };

    void PopupGem(int32_t currentRoomId, std::function<void()> onCancel) override {
        // Stores onCancel without running it, so a test can play the player leaving the page by
        // calling it.
        gemPages.push_back({currentRoomId, std::move(onCancel)});
    }
    void PopupCash(int32_t currentRoomId) override { cashPages.push_back(currentRoomId); }
    void OnLackResAndNotWannaBuy(const std::shared_ptr<Goods>& goods, int32_t currentRoomId,
                                 int32_t nodeId) override {
        lackCalls.push_back({goods, currentRoomId, nodeId});
    }
    void OnBuyItemSuccess(int32_t itemId) override { boughtItems.push_back(itemId); }

    // Assigning a fresh object empties all four lists and releases the callbacks and goods they
    // held.
    void Clear() { *this = ShopMonetisationRecorder(); }

    std::vector<std::pair<int32_t, std::function<void()>>> gemPages;
    std::vector<int32_t> cashPages;
    std::vector<LackCall> lackCalls;
    std::vector<int32_t> boughtItems;
};
