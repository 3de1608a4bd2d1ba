/*
 * Checks which address reaches the platform when the store page is opened: the one from the table
 * is recorded as an opened URL, and an empty one records nothing. The record is shared by the
 * whole process, so the fixture clears it both before and after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "platform/engine/Application.h"
#include "support/EngineFixture.h"
#include "ui/loading/RoomcraftCommon.h"

namespace {

class RoomcraftCommonTest : public EngineFixture {
protected:
    RoomcraftCommonTest() { engine::Application::ClearOpenedURLs(); }
    ~RoomcraftCommonTest() override { engine::Application::ClearOpenedURLs(); }
};

TEST_F(RoomcraftCommonTest, TheStorePageIsTheMixedRowsAddressAndAnEmptyOneOpensNothing) {
    {
        GameLayer game;
        RoomcraftCommon::RoomcraftCommon::Instance().OpenAppStore();
        EXPECT_EQ(engine::Application::OpenedURLs(),
                  (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.mirelworks.homedeco"}));
    }
    // The first half left one address in the record, which would make the empty check below fail.
    engine::Application::ClearOpenedURLs();
    GameLayer game;
    GameLayer::UseTables({{"mixconfig", R"([{"id": 1, "GPStoreURL": ""}])"}});
    RoomcraftCommon::RoomcraftCommon::Instance().OpenAppStore();
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
    EXPECT_FALSE(RoomcraftCommon::RoomcraftCommon::Instance().If_iPhoneX_Device());
}

}  // namespace
