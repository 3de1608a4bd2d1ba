#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/BIGameState.h"
#include "assets/CustomDownloadSubsystem.h"
#include "assets/pictures/BackStageDownLoadSources.h"
#include "assets/tables/TableManager.h"
#include "game/DataVisiter.h"
#include "game/GameLayerHooks.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/player/CachedItemData.h"
#include "game/player/ShopMonetisationRecorder.h"
#include "game/player/UserData.h"
#include "home/home_api.pb.h"
#include "net/ui/UISeam.h"
#include "platform/assets/FileBytes.h"
#include "platform/assets/TextAsset.h"
#include "platform/crypto/Bytes.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "protocol/MapWireOrder.h"
#include "support/BiTest.h"
#include "support/SourceDir.h"

// The game layer as a test needs it, on the current engine: the configuration tables of content/configs
// (a test may put its own rows in place of a table), DataVisiter and UserData published, the game's hooks
// installed, and the item catalogue, the room lists, the UI seam's and the command stand-in's records empty.
class GameLayer {
public:
    GameLayer() {
        // The catalogue and the room lists live for the run: earlier tests of the same process leave theirs.
        CachedItemData::Instance() = CachedItemData();
        CachedDataRoomList::Instance() = CachedDataRoomList();
        UseTables({});
        MirelSDK::TableManager::Instance()->InitLocation("configs");
        dataVisiter_->ToGlobal();
        userData_->ToGlobal();
        GameLayerHooks::Install();
        UISeam::Recorder().Clear();
        ShopMonetisation::Recorder().Clear();
    }
    ~GameLayer() {
        MirelSDK::TableManager::SetTextAssetLoader(nullptr);
        BIGameState::Install({});
        BackStageDownLoadSources::Install({});
        UISeam::Recorder().Clear();
    }

    // Tables by file name ("mixconfig") with their JSON text; the others come from content/configs.
    // DataVisiter keeps what it read before.
    static void UseTables(std::map<std::string, std::string> overrides) {
        MirelSDK::TableManager::SetTextAssetLoader(
            [overrides =
                 std::move(overrides)](const std::string& path) -> std::shared_ptr<engine::TextAsset> {
                const std::string name = path.substr(path.find_last_of('/') + 1);
                if (const auto found = overrides.find(name); found != overrides.end()) {
                    const std::string& text = found->second;
                    return std::make_shared<engine::TextAsset>(
                        path, engine::crypto::Bytes(text.begin(), text.end()), true);
                }
                auto bytes = engine::FileBytes::Read(SourceDir() / "content" / (path + ".json"));
                return bytes ? std::make_shared<engine::TextAsset>(path, std::move(*bytes), true) : nullptr;
            });
    }

    UserData& User() { return *userData_; }
    DataVisiter& Visiter() { return *dataVisiter_; }

private:
    std::unique_ptr<DataVisiter> dataVisiter_ = std::make_unique<DataVisiter>();
    std::unique_ptr<UserData> userData_ = std::make_unique<UserData>();
};

// A bag as a reply carries it: parsed from wire bytes whose item entries come in the given order, its
// map order recorded as the request pipeline records it.
struct WireBag {
    std::vector<std::pair<std::string, uint32_t>> items{};
    uint32_t exp = 0;
    uint32_t cash = 0;
    uint32_t gem = 0;
    uint32_t energy = 0;
    uint32_t extraStatus = 0;

    std::string Bytes() const {
        SGetBag head;
        Bag& bag = *head.mutable_bag();
        bag.set_exp(exp);
        bag.set_cash(cash);
        bag.set_gem(gem);
        bag.set_energy(energy);
        bag.set_extra_status(extraStatus);
        std::string bytes = head.SerializeAsString();
        for (const auto& [key, count] : items) {
            SGetBag part;
            (*part.mutable_bag()->mutable_items())[key] = count;
            bytes += part.SerializeAsString();
        }
        return bytes;
    }
    std::shared_ptr<SGetBag> Reply() const {
        const std::string bytes = Bytes();
        auto reply = std::make_shared<SGetBag>();
        EXPECT_TRUE(reply->ParseFromString(bytes));
        MapWireOrder::Record(reply, bytes);
        return reply;
    }
    // The reply's bag, shared with the reply.
    std::shared_ptr<Bag> Shared() const {
        const std::shared_ptr<SGetBag> reply = Reply();
        return std::shared_ptr<Bag>(reply, reply->mutable_bag());
    }
};

// The game layer against the local server, logged in as one player, the save ready and analytics
// started (the "/bi" batches reach the server).
class GameTest : public BiTest {
protected:
    GameTest() : player(SeedLogin().playerId) {
        MakeSaveReady();
        StartAnalytics();
    }

    // Plays until `done` holds; false when it did not within 30 s of frame time.
    bool Until(const std::function<bool()>& done) { return PlayUntil(done, 30); }

    // The item-change payloads of the game events the server has received.
    std::vector<BiEventHome::ItemChange> ReceivedItemChanges() {
        std::vector<BiEventHome::ItemChange> changes;
        for (const BiEventHome& event : ReceivedHomeEvents()) {
            if (event.has_item_change()) changes.push_back(event.item_change());
        }
        return changes;
    }

    GameLayer game;
    const int64_t player;
};

// The download subsystem published and updated every frame, as the subsystem manager would; made on the
// current engine.
class PictureDownloads {
public:
    PictureDownloads() {
        downloads_->ToGlobal();
        engine::SceneObject::Create("downloads")->AddComponent<Ticker>()->downloads = downloads_.get();
    }

private:
    class Ticker : public engine::Component {
    public:
        CustomDownloadSubsystem* downloads = nullptr;

    protected:
        void OnFrame(float deltaTime) override { downloads->Update(deltaTime); }
    };

    std::unique_ptr<CustomDownloadSubsystem> downloads_ = std::make_unique<CustomDownloadSubsystem>();
};
