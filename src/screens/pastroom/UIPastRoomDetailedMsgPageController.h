#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "home/home_common.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/window/UIWindowController.h"

class RoomSolution;

// The past-room page "UIPastRoomDetailedMsgPage" of one room of the room list (its argument is the room
// id): the room's name and description, the player's own rated design with its score as a number and as
// hearts, and the room's top designs from the game server. Tapping a design opens it in the design show
// page. The two server requests are independent; a reply after the page closed is dropped. Main thread
// only.
class UIPastRoomDetailedMsgPageController : public UIWindowController {
public:
    static constexpr const char* kWindowName = "UIPastRoomDetailedMsgPage";

    // Loads one top design's picture into its cloned image while the clone exists.
    class OtherPlayerSolution {
    public:
        OtherPlayerSolution(const std::shared_ptr<RoomSolution>& solution, engine::Ref<engine::Image> image);

    private:
        engine::Ref<engine::Image> _image;
    };

    engine::Ref<engine::SceneObject> MasterContent;
    engine::Ref<engine::Text> RoomName;
    engine::Ref<engine::Text> RoomDetailedDescribe;
    engine::Ref<engine::Image> MyRoomImage;
    engine::Ref<engine::Text> ScoreTxt;
    engine::Ref<engine::SceneObject> HeartContainer;
    engine::Ref<engine::SceneObject> OtherPlayerGrid;
    engine::Ref<engine::Image> PicImage;
    engine::Ref<engine::SceneObject> BtnClose;
    engine::Ref<engine::SceneObject> Loading;
    std::shared_ptr<Room> _tableRoom;
    std::shared_ptr<RoomSolution> myRoomSolution;
    std::vector<std::shared_ptr<RoomSolution>> listRoomSolutionTop10;

    // Child i of the container is shown full while i < the whole part of the score; the next one shows
    // the fraction; the others are hidden.
    static void SetHeartShow(const engine::Ref<engine::SceneObject>& HeartContainer, float score);

    void PrivateAwake() override;
    void OnOpenWindow(const UIWindowArgs& objs) override;
    void SetBaseData();
    void SetServerData();
    void GetPlayerFinishedSolutionRecall(const std::any& solution);
    void GetTop10SolutionRecall(const std::any& listSolution);
    void MySolution_Click();
    void Top10Solution_Click(const engine::Ref<engine::SceneObject>& obj);

private:
    bool IsOpen() const;
    void ShowNoOwnDesign();
    void AddTopDesign(const std::shared_ptr<RoomSolution>& solution);
    static uint32_t RoomIdOf(const UIWindowArgs& objs);
};

ENGINE_REGISTER_COMPONENT(UIPastRoomDetailedMsgPageController, "UIPastRoomDetailedMsgPageController")
