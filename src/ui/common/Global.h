#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "framework/text/FormatArg.h"
#include "framework/utils/GameErrorLog.h"
#include "platform/assets/AssetCast.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "ui/common/GlobalHooks.h"

class RoomSolution;

// Game-wide UI helpers: assets by short name through the path map, the message box, hints, the waiting
// overlay, the input lock, currency pictures, tablet or phone layout variants, the lobby back button and
// a server-time window test. Main thread only.
class Global {
public:
    using Callback = std::function<void()>;

    // Subtracted from positions on screens with a notch.
    static inline const glm::vec3 IphoneXoffset{0, 50, 0};

    // The asset named `resName` when it is a usable T: the path map's path for a mapped name, else the
    // name itself as the path (logged once when nothing loads). An empty name gives none.
    template <class T>
    static std::shared_ptr<T> LoadRes(const std::string& resName) {
        return engine::AsUsable<T>(LoadResObject(resName));
    }

    static void ShowHint(const std::string& text);
    // A message box one frame later; the texts may be keys. A box it displaces comes back when it closes.
    static void ShowMsgBox(const std::string& title, const std::string& content, const std::string& sureBtnTxt,
                           Callback clickSure = nullptr, bool showBtnClose = false, Callback clickClose = nullptr,
                           bool canBackClose = true);
    static void ShowMsgBoxWithArgs(const std::string& title, const std::string& content, const std::string& args,
                                   const std::string& sureBtnTxt, Callback clickSure = nullptr,
                                   bool showBtnClose = false, Callback clickClose = nullptr,
                                   bool canBackClose = true);
    static void ShowUIWaiting(float timeout, Callback onTimeout = nullptr);
    static void HideUIWaiting();
    static bool IsUIWaiting();

    // The error line "异常：" + content, then ", " and each argument.
    static void LogError(std::string_view content, std::initializer_list<FormatArg> args = {}) {
        GameErrorLog::Write(content, args);
    }

    static void SetLobbyTopBackBtn(bool display, Callback action);
    // The currency's picture (the big one for rewards); a priceTypeId of 0 is logged and read as cash.
    static std::shared_ptr<engine::Sprite> GetCurrencyRes(uint32_t priceTypeId, bool isReward);
    static std::string GetSignResName(const std::string& typeStr);
    // Localises every text below `obj`, inactive ones included.
    static void SetLocal(const engine::Ref<engine::SceneObject>& obj);
    static void GotoHomeShow(std::shared_ptr<RoomSolution> roomSolution, bool isOwn);
    // Height / width <= 1.6.
    static bool IsPadScreen();
    // Activates the tablet or the phone variant below uiObj (both must exist) and returns it.
    static engine::Ref<engine::SceneObject> GetParObjByPlatform(const engine::Ref<engine::SceneObject>& uiObj,
                                                                const std::string& objNamePad,
                                                                const std::string& objName);
    static bool IsQiLiuHai();
    // Takes (true) or gives back (false) the one hold on the input lock shared by every caller: input and
    // the exit confirmation stay off while it or any owner's InputLock holds.
    static void ForbidUIEvent(bool forbid);
    static bool IsCurrency(int itemId);
    // start <= server time <= end, all milliseconds since 1970, compared as local date-times.
    static bool IsInThisTime(int64_t startUnixTime, int64_t endUnixTime);

    static GlobalHooks& Hooks();

private:
    static std::shared_ptr<engine::Object> LoadResObject(const std::string& resName);
};
