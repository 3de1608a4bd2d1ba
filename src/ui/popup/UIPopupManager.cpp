/*
 * An ordered set holds the waiting entries, and a coroutine takes them out one at a time. TryPopup
 * enters the loop, _PopupNext schedules the coroutine, and the coroutine checks the conditions
 * again before passing the front entry to _PopUp. The window's close action calls _PopupNext,
 * which closes the circle. _poping stays true until _EndPoping, so further TryPopup calls cannot
 * start a second loop, while Add may still extend the running one.
 */
#include "ui/popup/UIPopupManager.h"

#include <algorithm>
#include <exception>

#include "framework/DebugUtil.h"
#include "framework/GlobalSystem.h"
#include "framework/RoutineManager.h"
#include "net/account/AccountManager.h"
#include "platform/engine/ExceptionText.h"
#include "ui/GuideSyetem.h"
#include "ui/common/UIInterface.h"
#include "ui/popup/UIPopupBase.h"
#include "ui/window/UIManager.h"

namespace {

// The level of any other kind is ignored, so a stray value there cannot change the order.
int32_t LevelKey(const UIPopupManager::PopupData& data) {
    return data.type == UIPopupManager::PopupType::LevelUp ? static_cast<int32_t>(data.level) : 0;
}

}  // namespace

std::string UIPopupManager::PopupData::ToString() const {
    return "type:" + std::to_string(static_cast<int>(type)) + ", level:" + std::to_string(level) +
           ", priority:" + std::to_string(priority) +
           ", promotionType:" + std::to_string(static_cast<int>(promotionType));
}

// With level-ups 7 and 5 at priority 1 and a rating prompt at priority 2, the order is level 5,
// level 7, then the prompt.
bool UIPopupManager::PopupComparer::operator()(const PopupData& x, const PopupData& y) const {
    if (x.priority != y.priority) return x.priority < y.priority;
    return LevelKey(x) < LevelKey(y);
}

// Level-ups are matched by level alone, so level 5 at priority 1 and level 5 at priority 3 are the
// same entry, while levels 5 and 6 at one priority are not.
bool UIPopupManager::PopupComparer::Same(const PopupData& x, const PopupData& y) {
    if (x.type == PopupType::LevelUp && y.type == PopupType::LevelUp) return x.level == y.level;
    return x.priority == y.priority;
}

// Rows are looked up by the numeric value of PopupType, so their order must follow that enum.
UIPopupManager::UIPopupManager()
    : _listPupupType{
          {"UILevelUp", UIWindowLayer::TipsHasGuide},
          {"UILikeUs", UIWindowLayer::Tips},
          {"UIRateUs", UIWindowLayer::Tips},
          {"UIBindFaceBook", UIWindowLayer::Tips},
          {"UIDailyAward", UIWindowLayer::Tips},
          {"ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankNotice", UIWindowLayer::Tips},
          {"ui/activity/piggybank/uiactivitypiggybankprefab/UIPiggyBankMain", UIWindowLayer::Tips},
          {"UILimitedTimeDiscount", UIWindowLayer::Tips},
          // Promotion packs open through UIInterface.
          {"UIPromotionXXXXXXXXXXXXXXX", UIWindowLayer::Tips},
      } {}

void UIPopupManager::Add(const PopupData& data) {
    MirelSDK::DebugUtil::Log("UIPopupManager.Enqueue, data( type:{0}, level:{1})",
                             PopupSubSystem::TypeName(data.type), data.level);
    // The set's own uniqueness is not enough: it would keep a level-up to 5 beside another kind of
    // the same priority, because their level keys are 5 and 0. Hence the scan with Same; the entry
    // already waiting wins.
    const auto same = [&](const PopupData& waiting) { return PopupComparer::Same(waiting, data); };
    if (std::none_of(_datas.begin(), _datas.end(), same)) _datas.insert(data);
}

void UIPopupManager::Add(PopupType type, uint32_t level, int32_t priority,
                         PromotionPack::PackType promotionType) {
    Add(PopupData{type, level, priority, promotionType});
}

void UIPopupManager::TryPopup() {
    const GuideSyetem* guide = GlobalSystem<GuideSyetem>::Instance;
    const bool guideShowing = guide && guide->IsShowingGuideId() != 0;
    // The guide is checked only at the start of a run; _CanGoOn does not ask about it between
    // popups.
    if (_poping || _datas.empty() || guideShowing) return;
    _PopupNext();
}

engine::EventToken UIPopupManager::RegisterOnPopingEnd(OnPopingEndDelegate::Listener listener) {
    return _onPopingEnd.Add(std::move(listener));
}

void UIPopupManager::_PopupNext() {
    RoutineManager* routines = GlobalSystem<RoutineManager>::Instance;
    // Without a routine host nothing could show later: popping ends now.
    if (_CanGoOn() && routines && routines->StartRoutine(_CoNextFramePopUpNext(SelfRef<UIPopupManager>()))) {
        // The routine was already started inside the condition, which is why that call stands last
        // there and is reached only when the other checks pass.
        _poping = true;
    } else {
        _EndPoping();
    }
    MirelSDK::DebugUtil::Log("UIPopupManager.PopupNext, and poping become {0}", _poping);
}

// Static with a Ref argument, because the manager can be destroyed while the routine is suspended;
// the Ref is tested before anything else after the wait.
engine::Routine UIPopupManager::_CoNextFramePopUpNext(engine::Ref<UIPopupManager> self) {
    co_await engine::NextFrame{};
    if (!self) co_return;
    // The room page may have opened during the frame that passed, so the earlier answer no longer
    // counts.
    if (!self->_CanGoOn()) {
        self->_EndPoping();
        co_return;
    }
    // Copied and erased before the window opens, so the entry stays valid if opening it adds
    // others, and a failed one is not tried again.
    const PopupData next = *self->_datas.begin();
    self->_datas.erase(self->_datas.begin());
    self->_PopUp(next);
}

void UIPopupManager::_PopUp(const PopupData& data) {
    const auto index = static_cast<size_t>(data.type);
    // The range check covers every type, promotion packs included, and _OpenWindow relies on it
    // when it indexes the table.
    const bool skipped =
        index >= _listPupupType.size() ||
        (data.type == PopupType::BindFacebook && MirelSDK::AccountManager::Instance()->HasBindFacebook());
    const engine::Ref<UIPopupBase> window = skipped ? engine::Ref<UIPopupBase>() : _OpenWindow(data);
    if (!window) {
        // An entry without a window is dropped, and the next one gets its turn a frame later
        // instead of by direct recursion.
        _PopupNext();
        return;
    }
    if (data.type != PopupType::PromotionPack) window->MarkAutoPopup(true);
    window->SetPopupInfo(data, [self = SelfRef<UIPopupManager>()] {
        if (self) self->_PopupNext();
    });
}

engine::Ref<UIPopupBase> UIPopupManager::_OpenWindow(const PopupData& data) const {
    if (data.type == PopupType::PromotionPack) {
        return UIInterface::Instance().ShowPromotionPack(data.promotionType).As<UIPopupBase>();
    }
    const PupupType& row = _listPupupType[static_cast<size_t>(data.type)];
    return UIManager::Instance()
        ->OpenWindow(row.PopupName, UIWindowType::PopupTip, row.LayerType)
        .As<UIPopupBase>();
}

bool UIPopupManager::_CanPopUp() const {
    try {
        const UIManager& manager = *UIManager::Instance();
        return manager.GetUIWindow<UIWindow>(kRoomListWindow) &&
               !manager.GetUIWindow<UIWindow>(kRoomPageWindow);
    } catch (...) {
        // A failed lookup counts as "may not show", so popping ends properly instead of the
        // exception leaving the routine with _poping still set.
        MirelSDK::DebugUtil::Log(engine::ExceptionText());
        return false;
    }
}

void UIPopupManager::_EndPoping() {
    // Cleared before the listeners run, so one of them may queue entries and call TryPopup to
    // start a new run.
    _poping = false;
    _onPopingEnd.Raise();
}
