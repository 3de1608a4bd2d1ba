#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/GlobalData.h"
#include "game/cache/CachedEmail.h"
#include "net/save/StorageCommon.h"
#include "net/save/StorageDomora.h"
#include "net/save/StorageManager.h"
#include "platform/assets/FileBytes.h"
#include "platform/json/Json.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ComponentRegistry.h"
#include "support/UIFixture.h"
#include "ui/dialogs/UIMsgBoxController.h"
#include "ui/popup/UIPopupBase.h"
#include "ui/popup/UIPopupManager.h"
#include "ui/window/UIWindowController.h"

// A window that records its hooks; the base's own closing runs after the record.
template <class Base>
class Recording : public Base {
public:
    int awakes = 0;
    int opens = 0;
    int backs = 0;
    std::vector<bool> closes;
    UIWindowArgs lastArgs;
    bool backAnswer = true;

    void PrivateAwake() override { ++awakes; }
    void OnOpenWindow(const UIWindowArgs& objs) override {
        ++opens;
        lastArgs = objs;
    }
    void OnCloseWindow(bool destroy) override {
        closes.push_back(destroy);
        Base::OnCloseWindow(destroy);
    }
    bool OnBack() override {
        ++backs;
        return backAnswer;
    }
};

class RecordingWindow : public Recording<UIWindowController> {};

// A popup window: it records how it was marked and the entries it was handed; its close action runs at
// every closing, as the popup base runs it.
class RecordingPopup : public Recording<UIPopupBase> {
public:
    std::vector<bool> autoMarks;
    std::vector<UIPopupManager::PopupData> entries;

    void MarkAutoPopup(bool isAuto) override {
        _auto = isAuto;
        autoMarks.push_back(isAuto);
    }

protected:
    void _SetPopupInfo(const UIPopupManager::PopupData& data) override { entries.push_back(data); }
};

#define HD_TEST_WINDOW(Name)                                   \
    class Name##Controller : public RecordingWindow {};        \
    ENGINE_REGISTER_COMPONENT(Name##Controller, #Name "Controller")

#define HD_TEST_POPUP(Name)                                    \
    class Name##Controller : public RecordingPopup {};         \
    ENGINE_REGISTER_COMPONENT(Name##Controller, #Name "Controller")

HD_TEST_WINDOW(UITestA)
HD_TEST_WINDOW(UITestB)
HD_TEST_WINDOW(UITestC)
HD_TEST_WINDOW(UITestGuide)
HD_TEST_WINDOW(UITestShop)

// The screens and popup windows that the popup queue and the UI subsystem open or look for.
HD_TEST_WINDOW(UIChapterSelect)
HD_TEST_WINDOW(UIRoomDetailedMsgPage)
HD_TEST_WINDOW(UICongratsPanel)
HD_TEST_POPUP(UILevelUp)
// Stand in for the daily award and the three prompts in the queue's tests (the queue's window table is
// pointed at them by PointQueueAtTestPrompts).
HD_TEST_POPUP(UITestDailyAward)
HD_TEST_POPUP(UITestRateUs)
HD_TEST_POPUP(UITestLikeUs)
HD_TEST_POPUP(UITestBindFaceBook)
HD_TEST_POPUP(UIPiggyBankNotice)
HD_TEST_POPUP(UIPiggyBankMain)
HD_TEST_POPUP(UILimitedTimeDiscount)
HD_TEST_POPUP(UIPromotionPackLevelPanel)
HD_TEST_POPUP(UIPromotionPackTimePanel)

// UI tests with test windows: each name is a template "UI/Test/<last part>" with a canvas (5) that sorts with
// the root, as the shipped windows do, a nested canvas sorted on its own (1) and a text, listed in the path map.
class UIWindowsFixture : public UIFixture {
protected:
    void AddWindow(const std::string& name, const std::string& extraChildren = "") {
        const std::string shortName = name.substr(name.rfind('/') + 1);
        Write("UI/Test/" + shortName + ".json", R"({"kind":"template","root":{"name":")" + shortName +
                                                    R"(","components":[{"type":"Canvas","sortingOrder":5}],
            "children":[{"name":"Inner","components":[{"type":"Canvas","overrideSorting":true,"sortingOrder":1}]},
                        {"name":"Label","components":[{"type":"Text","text":" &key.UI_BUTTON_OK "}]},
                        {"name":"Plain","components":[{"type":"Text","text":"as it is"}]})" +
                                                    extraChildren + "]}}");
        names_.push_back({name, "UI/Test/" + shortName});
    }
    // The popup queue opens the recording prompts in place of the real ones.
    static void PointQueueAtTestPrompts() {
        auto& windows = UIPopupManager::Instance()->_listPupupType;
        windows[static_cast<size_t>(PopupSubSystem::PopupType::DailyAward)].PopupName = "UITestDailyAward";
        windows[static_cast<size_t>(PopupSubSystem::PopupType::RateUs)].PopupName = "UITestRateUs";
        windows[static_cast<size_t>(PopupSubSystem::PopupType::LikeUs)].PopupName = "UITestLikeUs";
        windows[static_cast<size_t>(PopupSubSystem::PopupType::BindFacebook)].PopupName = "UITestBindFaceBook";
    }
    void ReadyWindows() {
        Ready();
        for (const auto& [name, path] : names_) GlobalData::g_pathFile.DicPathFileOther[name] = path;
    }

    // The save with its two records, its cipher keys taken from the shipped build settings (call before
    // ReadyWindows).
    void UseSave() {
        UseShippedBuildSettings();
        MirelSDK::StorageManager::Instance()->Init(
            {std::make_shared<MirelSDK::StorageCommon>(), std::make_shared<StorageDomora>()});
    }
    static std::shared_ptr<MirelSDK::StorageCommon> Account() {
        return MirelSDK::StorageManager::Instance()->GetStorage<MirelSDK::StorageCommon>();
    }

    // The mail cache holding mails with these ids, in order.
    static void CacheMails(const std::vector<std::string>& ids) {
        std::vector<std::shared_ptr<Mail>> mails;
        for (const std::string& id : ids) {
            mails.push_back(std::make_shared<Mail>());
            mails.back()->set_mail_id(id);
        }
        CachedEmail::Instance().RefreshData(mails);
    }

    template <class T = RecordingWindow>
    static engine::Ref<T> Open(const std::string& name, UIWindowLayer layer, const UIWindowArgs& args = {}) {
        return Manager().OpenWindow(name, UIWindowType::PopupTip, layer, args).As<T>();
    }

    // Frames of `dt` with the wall clock moving on, until `done` holds or `maxSeconds` have passed.
    bool PlayUntil(const std::function<bool()>& done, float maxSeconds = 30, float dt = 0.1f) {
        const auto step = std::chrono::duration_cast<engine::Clock::Duration>(std::chrono::duration<float>(dt));
        return TheEngine().RunUntil(
            [&] {
                engine::Clock::Advance(step);
                return done();
            },
            static_cast<int>(maxSeconds / dt), dt);
    }
    // The open message box, if one is on screen.
    static engine::Ref<UIMsgBoxController> Box() {
        const auto box = Manager().GetOpenedWindow<UIMsgBoxController>();
        return box && box->mIsOpen ? box : engine::Ref<UIMsgBoxController>{};
    }

private:
    std::vector<std::pair<std::string, std::string>> names_;
};
