#pragma once

#include "framework/GlobalSystem.h"
#include "framework/IInitable.h"
#include "framework/IOnGameResReady.h"
#include "framework/text/DateTime.h"
#include "platform/engine/TypeName.h"

class PopupSubSystem : public GlobalSystem<PopupSubSystem>, public IInitable, public IOnGameResReady {
public:
    enum class PopupType {
        LevelUp = 0,
        LikeUs = 1,
        RateUs = 2,
        BindFacebook = 3,
        DailyAward = 4,
        PigBankNotice = 5,
        PigBankMain = 6,
        DiscountUI = 7,
        PromotionPack = 8,
    };

    // Postpones popups of type until dateTime; a type without popup configuration changes nothing.
    void SetNextPopupTime(PopupType type, const DateTime& dateTime);

    void Init() override;
    void Release() override;
    void OnGameResReady() override;
};

ENGINE_TYPE_NAME(PopupSubSystem, "PopupSubSystem")
