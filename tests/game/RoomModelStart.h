#pragma once

#include "framework/GameplayInfoManager.h"
#include "game/RoomManager.h"
#include "game/room/TempUseItemData.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"

// Publishes the gameplay infos and the room model on the current engine, with a main camera and the
// temporary item uses forgotten, and starts the room model as the main scene's resources do.
inline void StartRoomModel(GameplayInfoManager& infos, RoomManager& room) {
    infos.ToGlobal();
    auto camera = engine::SceneObject::Create("RoomCamera");
    camera->SetTag(engine::Camera::kMainCameraTag);
    camera->AddComponent<engine::Camera>();
    TempUseItemData::Instance().Reset();
    room.ToGlobal();
    room.OnGameResReady();
}
