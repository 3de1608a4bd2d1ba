/*
 * Runs small drawing functions through the immediate-mode GUI and inspects the layout it recorded.
 * A host component calls the current drawing function during a frame, after which the controls can
 * be read by index. Simulated clicks and typing are queued first and take effect in later frames.
 * Further tests cover unbalanced groups, tint and scroll position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/gui/ImmediateGui.h"
#include "support/EngineFixture.h"
#include "support/GuiHost.h"

using engine::GuiControl;
using engine::GuiControlKind;
using engine::GuiEventType;
using engine::ImmediateGui;

namespace {

class ImmediateGuiTest : public EngineFixture {
protected:
    // Creates the host on first use and afterwards only swaps its drawing function. The function
    // stays installed, so later Frames calls draw with it again, and variables it captures by
    // reference must still exist then.
    void Draw(std::function<void()> draw) {
        if (!host_) host_ = engine::SceneObject::Create("gui")->AddComponent<GuiHost>();
        host_->draw = std::move(draw);
        Frames(1);
    }
    const GuiControl& At(int index) { return ImmediateGui::LastLayout().at(index); }

    engine::Ref<GuiHost> host_;
};

TEST_F(ImmediateGuiTest, LaysOutRowsWithFixedNaturalAndFlexibleWidths) {
    engine::Screen::setResolution(400, 800);
    Draw([] {
        ImmediateGui::BeginHorizontal();
        ImmediateGui::Box("", engine::GuiStyle::Label, 30);
        ImmediateGui::Label("abc");
        ImmediateGui::FlexibleSpace();
        ImmediateGui::Button("ok", engine::GuiStyle::Default, 20);
        ImmediateGui::EndHorizontal();
        ImmediateGui::Label("next row");
    });
    struct Expected {
        GuiControlKind kind;
        float x, width;
        int row, depth;
    };
    // Text takes 7 units per character, so "abc" is 21 wide and "next row" 56. The fixed parts use
    // 30 + 21 + 20 = 71 of the 400 units; the flexible space takes the other 329 and pushes the
    // button to 380. The group itself gets no entry but raises the depth of its content to 1.
    const std::vector<Expected> expected = {
        {GuiControlKind::Box, 0, 30, 0, 1},
        {GuiControlKind::Label, 30, 21, 0, 1},
        {GuiControlKind::FlexibleSpace, 51, 329, 0, 1},
        {GuiControlKind::Button, 380, 20, 0, 1},
        {GuiControlKind::Label, 0, 56, 1, 0},
    };
    ASSERT_EQ(ImmediateGui::LastLayout().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(i).kind, expected[i].kind);
        EXPECT_FLOAT_EQ(At(i).x, expected[i].x);
        EXPECT_FLOAT_EQ(At(i).width, expected[i].width);
        EXPECT_EQ(At(i).row, expected[i].row);
        EXPECT_EQ(At(i).depth, expected[i].depth);
    }
}

TEST_F(ImmediateGuiTest, InputsReachTheControlAtTheirIndexOnePerFrame) {
    bool on = false;
    std::string text = "a";
    int clicks = 0;
    std::vector<GuiEventType> events;
    Draw([&] {
        events.push_back(ImmediateGui::CurrentEventType());
        if (ImmediateGui::Button("press")) ++clicks;
        on = ImmediateGui::Toggle(on, "switch");
        text = ImmediateGui::TextField(text);
        ImmediateGui::Label(on ? "on" : "off");
    });
    // Drops the note of the frame that Draw ran, which was needed so that the controls exist
    // before they are addressed.
    events.clear();
    // Controls are addressed by text or by position: 0 is the button, 1 the toggle, 2 the text
    // field. Three inputs are queued, but a frame delivers just one, so the toggle is still off
    // after the next frame and two more are needed.
    ImmediateGui::Click("press");
    ImmediateGui::Click(1);
    ImmediateGui::Type(2, "typed");
    Frames(1);
    // The drawing function runs twice in this frame, for layout and for input, but the button
    // reports its click once.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(on);
    EXPECT_EQ(events, (std::vector<GuiEventType>{GuiEventType::Layout, GuiEventType::Input}));
    Frames(2);
    EXPECT_TRUE(on);
    EXPECT_EQ(text, "typed");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(At(3).text, "on");
    EXPECT_THROW(ImmediateGui::Click("missing"), std::out_of_range);
}

TEST_F(ImmediateGuiTest, GroupsLeftOpenAreLoggedAndClosed) {
    Draw([] {
        ImmediateGui::BeginVertical();
        ImmediateGui::BeginHorizontal();
        ImmediateGui::Label("x");
        // The innermost open group is the horizontal one, so this call is refused and closes
        // nothing. Both groups are still open at the end, hence the 2 in the second message.
        ImmediateGui::EndVertical();
    });
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "EndVertical without a matching BeginVertical"));
    EXPECT_TRUE(CapturedLog().Contains(engine::LogLevel::Error, "2 group(s) left open"));
    Draw([] { ImmediateGui::Label("y"); });
    // Depth 0 shows that the groups left open don't leak into the next drawing.
    EXPECT_EQ(At(0).depth, 0);
    // Controls may only be issued while a drawing function is running.
    EXPECT_THROW(ImmediateGui::Label("outside"), std::logic_error);
}

TEST_F(ImmediateGuiTest, TintAndScrollPositionAreKept) {
    glm::vec2 scrolled{};
    Draw([&] {
        scrolled = ImmediateGui::BeginScrollView({0, 40});
        ImmediateGui::SetColor({1, 0, 0, 1});
        ImmediateGui::Label("red");
        ImmediateGui::SetColor(engine::Color::White());
        ImmediateGui::EndScrollView();
    });
    EXPECT_EQ(scrolled, glm::vec2(0, 40));
    // A control keeps the tint in force when it was issued; the later switch to white doesn't
    // change it.
    EXPECT_EQ(At(0).tint, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(ImmediateGui::IsEditorSkin());
}

}  // namespace
