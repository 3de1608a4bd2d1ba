#pragma once

#include <string>
#include <vector>

#include "framework/GlobalData.h"
#include "platform/engine/ComponentRegistry.h"
#include "support/UIFixture.h"
#include "ui/window/UIWindowController.h"

// A window that records its hooks.
class RecordingWindow : public UIWindowController {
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
    void OnCloseWindow(bool destroy) override { closes.push_back(destroy); }
    bool OnBack() override {
        ++backs;
        return backAnswer;
    }
};

#define HD_TEST_WINDOW(Name)                                   \
    class Name##Controller : public RecordingWindow {};        \
    ENGINE_REGISTER_COMPONENT(Name##Controller, #Name "Controller")

HD_TEST_WINDOW(UITestA)
HD_TEST_WINDOW(UITestB)
HD_TEST_WINDOW(UITestC)
HD_TEST_WINDOW(UITestGuide)
HD_TEST_WINDOW(UITestShop)

// UI tests with test windows: each name is a template "UI/Test/<last part>" with a sorted canvas (5), a
// nested canvas (1) and a text, listed in the path map.
class UIWindowsFixture : public UIFixture {
protected:
    void AddWindow(const std::string& name, const std::string& extraChildren = "") {
        const std::string shortName = name.substr(name.rfind('/') + 1);
        Write("UI/Test/" + shortName + ".json", R"({"kind":"template","root":{"name":")" + shortName +
                                                    R"(","components":[{"type":"Canvas","overrideSorting":true,"sortingOrder":5}],
            "children":[{"name":"Inner","components":[{"type":"Canvas","overrideSorting":true,"sortingOrder":1}]},
                        {"name":"Label","components":[{"type":"Text","text":" &key.UI_BUTTON_OK "}]},
                        {"name":"Plain","components":[{"type":"Text","text":"as it is"}]})" +
                                                    extraChildren + "]}}");
        names_.push_back({name, "UI/Test/" + shortName});
    }
    void ReadyWindows() {
        Ready();
        for (const auto& [name, path] : names_) GlobalData::g_pathFile.DicPathFileOther[name] = path;
    }

    template <class T = RecordingWindow>
    static engine::Ref<T> Open(const std::string& name, UIWindowLayer layer, const UIWindowArgs& args = {}) {
        return Manager().OpenWindow(name, UIWindowType::PopupTip, layer, args).As<T>();
    }

private:
    std::vector<std::pair<std::string, std::string>> names_;
};
