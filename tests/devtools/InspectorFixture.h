#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "devtools/TestTypes.h"
#include "devtools/inspector/Inspector.h"
#include "framework/text/Culture.h"
#include "platform/engine/gui/ImmediateGui.h"
#include "support/EngineFixture.h"
#include "support/GuiHost.h"

// Draws through a GUI host component with the culture fixed to en-US; one Inspector per test.
class InspectorFixture : public EngineFixture {
protected:
    InspectorFixture() : previousCulture_(Culture::Current()) {
        fixtures::RegisterTestTypes();
        Culture::SetCurrent(Culture::EnUS());
    }
    ~InspectorFixture() override { Culture::SetCurrent(previousCulture_); }

    // Sets what each GUI event draws and runs one frame.
    void Draw(std::function<void()> draw) {
        if (!host_) host_ = engine::SceneObject::Create("gui")->AddComponent<GuiHost>();
        host_->draw = std::move(draw);
        Frames(1);
    }
    const std::vector<engine::GuiControl>& Layout() const { return engine::ImmediateGui::LastLayout(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& control : Layout()) {
            if (!control.text.empty()) texts.push_back(control.text);
        }
        return texts;
    }
    // The texts of the last layout's controls other than text fields that are among `names`, in order.
    std::vector<std::string> Among(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const auto& control : Layout()) {
            if (control.kind == engine::GuiControlKind::TextField) continue;
            if (std::find(names.begin(), names.end(), control.text) != names.end()) found.push_back(control.text);
        }
        return found;
    }
    bool Shows(const std::string& text) const {
        for (const auto& control : Layout()) {
            if (control.text == text) return true;
        }
        return false;
    }
    // Clicks the control showing `text` in the last layout; the click lands in the next frame.
    void Click(const std::string& text, int occurrence = 0) {
        engine::ImmediateGui::Click(text, occurrence);
        Frames(1);
    }
    // Types into the first text field after the control showing `label`.
    void TypeAfter(const std::string& label, const std::string& text, int occurrence = 0) {
        const auto& controls = Layout();
        for (int i = engine::ImmediateGui::IndexOf(label, occurrence); i < static_cast<int>(controls.size()); ++i) {
            if (controls[i].kind != engine::GuiControlKind::TextField) continue;
            engine::ImmediateGui::Type(i, text);
            Frames(1);
            return;
        }
        FAIL() << "no text field after " << label;
    }
    // The text field right after `label`.
    std::string FieldAfter(const std::string& label, int occurrence = 0) const {
        const auto& controls = Layout();
        for (int i = engine::ImmediateGui::IndexOf(label, occurrence); i < static_cast<int>(controls.size()); ++i) {
            if (controls[i].kind == engine::GuiControlKind::TextField) return controls[i].text;
        }
        return "<none>";
    }

    DataInspector::Inspector inspector;

private:
    Culture previousCulture_;
    engine::Ref<GuiHost> host_;
};
