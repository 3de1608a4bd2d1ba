#pragma once

#include <cstdint>
#include <vector>

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/IOnLoginLogout.h"
#include "game/GuideRooms.h"
#include "platform/engine/TypeName.h"

class GuideSyetem : public GlobalSystem<GuideSyetem>,
                    public IInitable,
                    public IOnGameResReady,
                    public IOnLoginLogout {
public:
    void Init() override;
    void Release() override;
    void OnGameResReady() override;
    void OnLogin() override;
    void OnLogout() override;

    // The tutorial rooms and items (GuideRooms).
    static uint32_t GetGuideRoomId() { return GuideRooms::GetGuideRoomId(); }
    static bool IsGuideRoom(uint32_t roomId) { return GuideRooms::IsGuideRoom(roomId); }
    static bool IsGuideRoom2(uint32_t roomId) { return GuideRooms::IsGuideRoom2(roomId); }
    static std::vector<int32_t> GetGuideRoomItemList() { return GuideRooms::GetGuideRoomItemList(); }
};

ENGINE_TYPE_NAME(GuideSyetem, "GuideSyetem")
