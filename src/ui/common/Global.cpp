/*
 * Gives the rest of the game static entry points to UI services, so callers need not know the
 * managers and controllers behind them. Most calls are forwarded to a window controller or
 * manager; those whose target lives in a later layer go through the shared Hooks() table and do
 * nothing while their entry is empty. Asset lookups pass through LoadResObject, which turns short
 * names into paths before the typed LoadRes checks the result.
 */
#include "ui/common/Global.h"

#include <exception>

#include "assets/LocaleConfigManager.h"
#include "assets/resources/ResourcesManager.h"
#include "assets/tables/TableManager.h"
#include "assets/tables/rows/TableCurrency.h"
#include "framework/DebugUtil.h"
#include "framework/GlobalData.h"
#include "framework/device/DeviceHelper.h"
#include "framework/scene/myHelp.h"
#include "net/api/APIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "ui/common/InputLock.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/dialogs/UIPublicTextFlyController.h"
#include "ui/dialogs/UIWaitingController.h"
#include "ui/window/UIManager.h"

namespace {

constexpr uint32_t kCash = 1002;
constexpr const char* kLobbyTop = "UILobbyTop";

}  // namespace

std::shared_ptr<engine::Object> Global::LoadResObject(const std::string& resName) {
    if (resName.empty()) return nullptr;
    MirelSDK::ResourcesManager& resources = *MirelSDK::ResourcesManager::Instance();
    const auto& paths = GlobalData::g_pathFile.DicPathFileOther;
    // A mapped name is loaded from its mapped path alone: if that fails, the plain name isn't
    // tried and the message below isn't logged.
    if (const auto mapped = paths.find(resName); mapped != paths.end())
        return resources.LoadResource<engine::Object>(mapped->second, false, true);
    std::shared_ptr<engine::Object> asset = resources.LoadResource<engine::Object>(resName, false, true);
    if (!asset) engine::Log::Info("异常：加载" + resName + "失败 ");
    return asset;
}

void Global::ShowHint(const std::string& text) {
    UIPublicTextFlyController::Popup(text);
}

void Global::ShowMsgBox(const std::string& title, const std::string& content, const std::string& sureBtnTxt,
                        Callback clickSure, bool showBtnClose, Callback clickClose, bool canBackClose) {
    ShowMsgBoxWithArgs(title, content, "", sureBtnTxt, std::move(clickSure), showBtnClose, std::move(clickClose),
                       canBackClose);
}

void Global::ShowMsgBoxWithArgs(const std::string& title, const std::string& content, const std::string& args,
                                const std::string& sureBtnTxt, Callback clickSure, bool showBtnClose,
                                Callback clickClose, bool canBackClose) {
    UIMsgBoxController::Request(
        {title, content, args, sureBtnTxt, std::move(clickSure), showBtnClose, std::move(clickClose), canBackClose});
}

void Global::ShowUIWaiting(float timeout, Callback onTimeout) {
    UIWaitingController::Popup(timeout, std::move(onTimeout));
}

void Global::HideUIWaiting() {
    UIManager& manager = *UIManager::Instance();
    // Closing is requested only while the overlay is open, so a call without a matching
    // ShowUIWaiting does nothing.
    if (manager.GetOpenedWindow<UIWaitingController>()) manager.CloseWindow(UIWaitingController::kWindowName, true);
}

bool Global::IsUIWaiting() {
    return static_cast<bool>(UIManager::Instance()->GetOpenedWindow<UIWaitingController>());
}

void Global::SetLobbyTopBackBtn(bool display, Callback action) {
    // Without a lobby top bar the request is dropped together with its action; it isn't kept for a
    // bar created later.
    if (!UIManager::Instance()->GetUIWindow<UIWindow>(kLobbyTop)) return;
    if (Hooks().setLobbyTopBackBtn) Hooks().setLobbyTopBackBtn(display, std::move(action));
}

std::shared_ptr<engine::Sprite> Global::GetCurrencyRes(uint32_t priceTypeId, bool isReward) {
    if (priceTypeId == 0) {
        engine::Log::Error("priceTypeId为0");
        // Execution continues after the error with 1002, so the caller still gets a picture if the
        // table has that row.
        priceTypeId = kCash;
    }
    const auto row =
        MirelSDK::TableManager::Instance()->GetTableByID<TableCurrency>(static_cast<int>(priceTypeId));
    // An id with no row in the currency table gives no picture.
    if (!row) return nullptr;
    return LoadRes<engine::Sprite>(isReward ? row->Currency_PicResBig : row->Currency_PicRes);
}

std::string Global::GetSignResName(const std::string& typeStr) {
    if (typeStr == "prize") return "ui_public_pic_prize_bg";
    if (typeStr == "new") return "ui_public_pic_new_bg";
    // Other types give an empty name, for which LoadRes returns null.
    return "";
}

void Global::SetLocal(const engine::Ref<engine::SceneObject>& obj) {
    // With no locale manager the texts stay as they are.
    if (!obj || !LocaleConfigManager::Instance) return;
    const LocaleConfigManager& locale = *LocaleConfigManager::Instance;
    for (const engine::Ref<engine::Text>& text : obj->GetComponentsInChildren<engine::Text>(true)) {
        const std::string& current = text->GetText();
        const auto first = current.find_first_not_of(" \t\r\n");
        const auto last = current.find_last_not_of(" \t\r\n");
        // The text itself is the lookup key, so surrounding blanks and line breaks are cut first:
        // " key\n" is looked up as "key". Text made only of whitespace has no first character to
        // find and is looked up as an empty string. A second call on the same object uses the
        // already replaced text as the key.
        const std::string trimmed = first == std::string::npos ? "" : current.substr(first, last - first + 1);
        text->SetText(locale.GetLocalizedString(trimmed));
    }
}

void Global::GotoHomeShow(std::shared_ptr<RoomSolution> roomSolution, bool isOwn) {
    if (Hooks().gotoHomeShow) Hooks().gotoHomeShow(std::move(roomSolution), isOwn);
}

bool Global::IsPadScreen() {
    // 2048 by 1536 gives 1.33 and counts as a tablet, 1920 by 1080 gives 1.78 and does not. The
    // casts matter: integer division would turn 1920 / 1080 into 1 and pass the test.
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) <= 1.6f;
}

engine::Ref<engine::SceneObject> Global::GetParObjByPlatform(const engine::Ref<engine::SceneObject>& uiObj,
                                                             const std::string& objNamePad,
                                                             const std::string& objName) {
    const engine::Ref<engine::SceneObject> pad = uiObj->GetTransform()->Find(objNamePad)->GetSceneObject();
    const engine::Ref<engine::SceneObject> phone = uiObj->GetTransform()->Find(objName)->GetSceneObject();
    const bool isPad = IsPadScreen();
    // Both variants are set on each call, so exactly one is left active whatever state the
    // template had.
    pad->SetActive(isPad);
    phone->SetActive(!isPad);
    return isPad ? pad : phone;
}

bool Global::IsQiLiuHai() {
    return MirelSDK::DeviceHelper::IsFullScreenIOS();
}

void Global::ForbidUIEvent(bool forbid) {
    // Static, so the hold outlives the call that took it and a later call from elsewhere can give
    // it back.
    static InputLock shared;
    if (forbid) {
        shared.Take();
    } else {
        shared.Release();
    }
}

bool Global::IsCurrency(int itemId) {
    return itemId == 1001 || itemId == 1002 || itemId == 1003;
}

bool Global::IsInThisTime(int64_t startUnixTime, int64_t endUnixTime) {
    // All three times go through the same conversion, which keeps them comparable. Both ends are
    // included, and a start later than the end is never matched.
    const DateTime now = myHelp::UnixTimeToDateTime(MirelSDK::APIManager::Instance()->GetServerTime());
    const DateTime start = myHelp::UnixTimeToDateTime(static_cast<uint64_t>(startUnixTime));
    const DateTime end = myHelp::UnixTimeToDateTime(static_cast<uint64_t>(endUnixTime));
    return start <= now && now <= end;
}

GlobalHooks& Global::Hooks() {
    // Created on the first call, so owners can fill entries without depending on the
    // initialisation order of other statics.
    static GlobalHooks hooks;
    return hooks;
}
