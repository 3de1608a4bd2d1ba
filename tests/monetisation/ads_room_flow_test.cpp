/*
 * Follows a free item in a room from the offer to its placement. When the player declines to buy,
 * the policy looks for the room node that previews the item and makes an offer; finishing the
 * video turns the preview into a placed item and counts it for the item's type. The item's model
 * must be loaded first, so the test waits for it and then stalls a second one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsPolicyFixture.h"
#include "platform/prefs/Prefs.h"

namespace {

using AdsRoomTest = AdsPolicyFixture<RoomTest>;

std::shared_ptr<Goods> AdVase() {
    auto item = std::make_shared<Item>();
    item->set_item_id(200);  // the fixture rooms' vase
    item->set_item_type(3);
    item->set_item_ads(1);
    return std::make_shared<Goods>(item);
}

TEST_F(AdsRoomTest, AFreeItemIsOfferedForItsPreviewsNodeOnceLoadedAndThenPlacedAsGotByAds) {
    ASSERT_TRUE(Load());
    room.AddItem(3, kVase);
    ASSERT_TRUE(Until([&] { return room.IsItemReady(3); }));

    // Node 0 is passed, yet the vase is placed on node 3, where its preview stands.
    policy->OnLackResAndNotWannaBuy(AdVase(), kRoom, 0);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].pos, GamePosition::OnInHomeItemShort);
    EXPECT_EQ(offers[0].itemId, kVase);
    EXPECT_EQ(offers[0].texts,
              (std::vector<std::string>{"&key.UI_VADSFREEITEM_POPUP_Title", "&key.UI_VADSFREEITEM_POPUP_Content",
                                        "&key.UI_VADSFREEITEM_POPUP_Tips", "&key.UI_VADSFREEITEM_POPUP_BUTTON"}));
    EXPECT_TRUE(IsPreview(3)) << "nothing changes before the video";

    offers[0].onFinished();
    EXPECT_FALSE(IsPreview(3));
    EXPECT_TRUE(room.GetItem(3)->isFromAds);
    EXPECT_EQ(engine::Prefs::GetInt("ads_item_type_3_counter"), 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].itemId, kVase);
    EXPECT_FALSE(results[0].showAmont);
    EXPECT_TRUE(results[0].showVidoSign);

    // A node whose item is still loading is not offered.
    models.stalled.insert("item_vase");
    room.AddItem(4, kVase);
    Frames(2);
    ASSERT_FALSE(room.IsItemReady(4));
    policy->OnLackResAndNotWannaBuy(AdVase(), kRoom, 4);
    // Still the single offer from before, so the call for node 4 added none.
    EXPECT_EQ(offers.size(), 1u);
}

}  // namespace
