/*
 * Fills the page of one room in two stages: the name, description and bonus come at once from the
 * cached room, then two server requests bring the player's own design and the top designs. Each
 * reply first passes IsOpen, then unpacks its std::any and starts the picture loads. A design
 * becomes tappable through its scene object, and a tap closes the page before the design show page
 * is opened. The record id doubles as the scene object's name, which links a tapped picture back
 * to its design.
 */
#include "screens/pastroom/UIPastRoomDetailedMsgPageController.h"

#include <cmath>

#include "assets/LocaleConfigManager.h"
#include "assets/pictures/OnlineImgManager.h"
#include "framework/scene/myHelp.h"
#include "framework/text/NumberFormat.h"
#include "game/cache/CachedDataRoomList.h"
#include "game/cache/RoomSolution.h"
#include "game/commands/ServerCMD.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "screens/roomlist/ChapterItemBase.h"
#include "ui/common/Global.h"
#include "ui/window/UIManager.h"

// The load callback captures a copy of the image reference and not this object, because
// AddTopDesign creates the loader as a temporary that is gone before a late picture could arrive.
UIPastRoomDetailedMsgPageController::OtherPlayerSolution::OtherPlayerSolution(
    const std::shared_ptr<RoomSolution>& solution, engine::Ref<engine::Image> image)
    : _image(std::move(image)) {
    OnlineImgManager::Instance().LoadSmallBigImage(
        solution->Detail(),
        [image = _image](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            if (success && image) image->SetSprite(sprite);
        },
        false);
}

void UIPastRoomDetailedMsgPageController::SetHeartShow(const engine::Ref<engine::SceneObject>& HeartContainer,
                                                       float score) {
    if (!HeartContainer) return;
    const int whole = static_cast<int>(std::trunc(score));
    const engine::Ref<engine::Transform> hearts = HeartContainer->GetTransform();
    for (int index = 0; index < hearts->ChildCount(); ++index) {
        const engine::Ref<engine::SceneObject> heart = hearts->GetChild(index)->GetSceneObject();
        heart->SetActive(index <= whole);
        if (index > whole) continue;
        if (const auto image = heart->GetComponent<engine::Image>())
            image->SetFillAmount(index < whole ? 1.0f : score - static_cast<float>(whole));
    }
}

void UIPastRoomDetailedMsgPageController::PrivateAwake() {
    MasterContent = Global::GetParObjByPlatform(GetSceneObject(), "MasterContentIPAD", "MasterContent");
    const engine::Ref<engine::SceneObject>& content = MasterContent;
    RoomName = GetItem<engine::Text>("RoomName", content);
    RoomDetailedDescribe = GetItem<engine::Text>("RoomDetailedDescribe", content);
    MyRoomImage = GetItem<engine::Image>("Middle/MyRoomImage", content);
    ScoreTxt = GetItem<engine::Text>("Middle/HearGrade/ScoreTxt", content);
    HeartContainer = GetItem("Middle/Heart/HeartContainer", content);
    OtherPlayerGrid = GetItem("Bottom/OtherPlayerScrollView/OtherPlayerGrid", content);
    PicImage = GetItem<engine::Image>("Bottom/PicImage", content);
    Loading = GetItem("Middle/Loading", content);
    BtnClose = BindEvent("BtnClose", [this](engine::Ref<engine::SceneObject>) { CloseWindowWithinUIMgr(true); },
                         content);
    // Blank until a score arrives, so the text stored in the layout is not taken for one.
    if (ScoreTxt) ScoreTxt->SetText("");
}

void UIPastRoomDetailedMsgPageController::OnOpenWindow(const UIWindowArgs& objs) {
    _tableRoom = CachedDataRoomList::Instance().GetRoomData(RoomIdOf(objs));
    // The methods called below dereference _tableRoom without a check, so an unknown room has to
    // stop here, before any request goes out.
    if (!_tableRoom) {
        engine::Log::Error(std::string(kWindowName) + ": no room in the room list");
        return;
    }
    ChapterItemBase::SetBonus(MasterContent, _tableRoom.get(), RoomName ? RoomName->GetSceneObject() : nullptr,
                              false);
    SetBaseData();
    SetServerData();
}

// The argument is asked for as one integer type after another, since callers may pass the id in
// different widths. With none of them present the result is 0, which OnOpenWindow looks up like
// any other id.
uint32_t UIPastRoomDetailedMsgPageController::RoomIdOf(const UIWindowArgs& objs) {
    if (const auto* id = objs.Get<uint32_t>(0)) return *id;
    if (const auto* id = objs.Get<int32_t>(0)) return static_cast<uint32_t>(*id);
    if (const auto* id = objs.Get<int64_t>(0)) return static_cast<uint32_t>(*id);
    if (const auto* id = objs.Get<uint64_t>(0)) return static_cast<uint32_t>(*id);
    return 0;
}

void UIPastRoomDetailedMsgPageController::SetBaseData() {
    const LocaleConfigManager& locale = LocaleConfigManager::Registered();
    if (RoomName) RoomName->SetText(locale.GetLocalizedString(_tableRoom->room_name()));
    if (RoomDetailedDescribe) RoomDetailedDescribe->SetText(locale.GetLocalizedString(_tableRoom->room_des()));
}

void UIPastRoomDetailedMsgPageController::SetServerData() {
    // Shown before the requests go out, so that a reply can only hide it afterwards.
    if (Loading) Loading->SetActive(true);
    const auto roomId = static_cast<int32_t>(_tableRoom->room_id());
    const auto self = SelfRef<UIPastRoomDetailedMsgPageController>();
    ServerCMD::GetPlayerFinishedSolutionByBoomId(roomId, [self](const std::any& solution) {
        if (self) self->GetPlayerFinishedSolutionRecall(solution);
    });
    ServerCMD::GetTop10Solution(roomId, [self](const std::any& listSolution) {
        if (self) self->GetTop10SolutionRecall(listSolution);
    });
}

// A reply counts only if the manager's opened page is this very instance and it is still flagged
// open; a reply to a page that was closed and replaced by a new one fails the comparison.
bool UIPastRoomDetailedMsgPageController::IsOpen() const {
    const auto page = UIManager::Instance()->GetOpenedWindow<UIPastRoomDetailedMsgPageController>();
    return page && page.Get() == this && mIsOpen;
}

void UIPastRoomDetailedMsgPageController::GetPlayerFinishedSolutionRecall(const std::any& solution) {
    if (!IsOpen()) return;
    // The pointer form of any_cast yields null on another content type instead of throwing, so an
    // empty reply, a null design and a design without a record id all take the same path.
    const auto* design = std::any_cast<std::shared_ptr<RoomSolution>>(&solution);
    if (!design || !*design || (*design)->RecordId().empty()) {
        ShowNoOwnDesign();
        return;
    }
    const std::shared_ptr<RoomSolution> own = *design;
    const float score = own->Score();
    if (ScoreTxt) ScoreTxt->SetText(NumberFormat::Format(Culture::Current(), score, "0.00"));
    SetHeartShow(HeartContainer, score);
    const auto self = SelfRef<UIPastRoomDetailedMsgPageController>();
    OnlineImgManager::Instance().LoadSmallBigImage(
        own->Detail(),
        [self, own](bool success, const std::shared_ptr<engine::Sprite>& sprite) {
            if (!success || !self || !self->MyRoomImage) return;
            if (self->Loading) self->Loading->SetActive(false);
            self->MyRoomImage->SetSprite(sprite);
            self->MyRoomImage->GetSceneObject()->SetName(own->RecordId());
            // Set before the click handler is added, because MySolution_Click takes the design
            // from this field. Until the picture has loaded there is no handler, so the design
            // cannot be tapped.
            self->myRoomSolution = own;
            if (const auto button = self->MyRoomImage->GetSceneObject()->GetComponent<engine::Button>())
                button->onClick.Add([self] {
                    if (self) self->MySolution_Click();
                });
        },
        false);
}

// A failed request or a reply without a design: no score, no hearts, nothing to tap.
void UIPastRoomDetailedMsgPageController::ShowNoOwnDesign() {
    if (Loading) Loading->SetActive(false);
    if (ScoreTxt) ScoreTxt->SetText("");
    if (!HeartContainer) return;
    const engine::Ref<engine::Transform> hearts = HeartContainer->GetTransform();
    // The hearts are hidden one by one and not through their container, because SetHeartShow
    // switches only the children back on.
    for (int index = 0; index < hearts->ChildCount(); ++index) hearts->GetChild(index)->GetSceneObject()->SetActive(false);
}

void UIPastRoomDetailedMsgPageController::GetTop10SolutionRecall(const std::any& listSolution) {
    if (!IsOpen()) return;
    const auto* solutions = std::any_cast<ServerCMD::Solutions>(&listSolution);
    if (!solutions) return;
    // The page keeps the list because Top10Solution_Click searches it later; null entries stay in
    // it and are skipped here and there.
    listRoomSolutionTop10 = *solutions;
    for (const std::shared_ptr<RoomSolution>& solution : listRoomSolutionTop10) {
        if (solution) AddTopDesign(solution);
    }
}

// PicImage serves as the template: each design gets a clone of its object under the grid, named by
// record id so that Top10Solution_Click can find the design again.
void UIPastRoomDetailedMsgPageController::AddTopDesign(const std::shared_ptr<RoomSolution>& solution) {
    if (!PicImage || !OtherPlayerGrid) return;
    const engine::Ref<engine::SceneObject> clone =
        myHelp::CloneAndSetParent(PicImage->GetSceneObject(), OtherPlayerGrid->GetTransform());
    if (!clone) return;
    // Activated explicitly, so a template that is kept inactive still gives a visible entry.
    clone->SetActive(true);
    clone->SetName(solution->RecordId());
    if (const auto button = clone->GetComponent<engine::Button>()) {
        const auto self = SelfRef<UIPastRoomDetailedMsgPageController>();
        button->onClick.Add(
            [self, clone] {
                if (self) self->Top10Solution_Click(clone);
            },
            clone);
    }
    OtherPlayerSolution(solution, clone->GetComponent<engine::Image>());
}

void UIPastRoomDetailedMsgPageController::Top10Solution_Click(const engine::Ref<engine::SceneObject>& obj) {
    // A shared pointer of its own keeps the design alive past the closing of the page, independent
    // of the list it was found in.
    std::shared_ptr<RoomSolution> chosen;
    for (const std::shared_ptr<RoomSolution>& solution : listRoomSolutionTop10) {
        if (solution && obj && solution->RecordId() == obj->Name()) {
            chosen = solution;
            break;
        }
    }
    CloseWindowWithinUIMgr(true);
    Global::GotoHomeShow(chosen, false);
}

void UIPastRoomDetailedMsgPageController::MySolution_Click() {
    CloseWindowWithinUIMgr(true);
    Global::GotoHomeShow(myRoomSolution, true);
}
