/*
 * Records the controls that GUI code issues, lays them out in rows and feeds queued inputs back by
 * control index. BeginPass resets the recording, each control call appends a GuiControl and a Node
 * under the innermost open group, and EndPass closes the pass. A layout pass then places the node
 * tree and publishes it as `lastLayout`, where tests look up indices. An input pass takes one
 * queued input, and the control issued at its index reports it through its return value. All of
 * this shares one static State.
 */
#include "platform/engine/gui/ImmediateGui.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"

namespace engine {

namespace {

enum class NodeKind { Control, Horizontal, Vertical };

// Nodes refer to each other by index into State::nodes, since that vector may reallocate as it
// grows. A negative `fixed` means no given width, and `control` stays -1 for groups.
struct Node {
    NodeKind kind = NodeKind::Control;
    float fixed = ImmediateGui::kNatural;
    bool flexible = false;
    float natural = 0;
    int control = -1;
    std::vector<int> children;
};

struct QueuedInput {
    int index = 0;
    std::optional<std::string> typed;  // none: a click
};

struct State {
    GuiEventType type = GuiEventType::Layout;
    bool inPass = false;
    std::vector<GuiControl> controls;
    std::vector<GuiControl> lastLayout;
    std::vector<Node> nodes;
    // Stack of open groups as node indices; the root, index 0, stays at the bottom throughout a
    // pass.
    std::vector<int> open;
    std::deque<QueuedInput> queue;
    std::optional<QueuedInput> input;
    Color color = Color::White();
};

State& Gui() {
    static State state;
    return state;
}

float NaturalWidth(const std::string& text) {
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" is two bytes but one
    // character, so it measures 7 units.
    const auto codePoints = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    return static_cast<float>(codePoints) * ImmediateGui::kUnitsPerCharacter;
}

int AddNode(Node node) {
    State& gui = Gui();
    gui.nodes.push_back(std::move(node));
    const int index = static_cast<int>(gui.nodes.size()) - 1;
    gui.nodes[gui.open.back()].children.push_back(index);
    return index;
}

// Records a control and answers whether the pending input is aimed at it.
bool Issue(GuiControlKind kind, const std::string& text, float width, bool flexible = false, bool on = false) {
    State& gui = Gui();
    if (!gui.inPass) throw std::logic_error("A GUI control was issued outside a GUI event");
    // Spaces are numbered too, so adding one shifts the index of the controls after it.
    const int index = static_cast<int>(gui.controls.size());
    // Position and width stay 0 until Place fills them in. Depth leaves out the root: inside one
    // group `open` holds two entries, giving depth 1.
    gui.controls.push_back({kind, text, 0, 0, 0, static_cast<int>(gui.open.size()) - 1, gui.color, on});
    AddNode({NodeKind::Control, width, flexible, NaturalWidth(text), index, {}});
    return gui.input && gui.input->index == index;
}

void Begin(NodeKind kind, float width) {
    State& gui = Gui();
    if (!gui.inPass) throw std::logic_error("A GUI group was begun outside a GUI event");
    // AddNode runs before the push, so the new group becomes a child of the group that was open
    // until now.
    gui.open.push_back(AddNode({kind, width, false, 0, -1, {}}));
}

void End(NodeKind kind, const char* what) {
    State& gui = Gui();
    // The root cannot be closed. On a mismatch the open group stays open, and later controls still
    // go into it.
    if (gui.open.size() <= 1 || gui.nodes[gui.open.back()].kind != kind) {
        Log::Error(std::string("GUI: End") + what + " without a matching Begin" + what);
        return;
    }
    gui.open.pop_back();
}

// A row adds up its children and a column takes the widest: widths 28 and 50 give 78 or 50. A
// flexible part without a fixed width counts as 0, as its share is not known yet.
float Measure(const Node& node) {
    if (node.fixed >= 0) return node.fixed;
    if (node.kind == NodeKind::Control) return node.flexible ? 0 : node.natural;
    float width = 0;
    for (int child : node.children) {
        const float childWidth = Measure(Gui().nodes[child]);
        width = node.kind == NodeKind::Horizontal ? width + childWidth : std::max(width, childWidth);
    }
    return width;
}

// Places the node at x in a space `width` wide from `row` on; returns the first row after it.
int Place(const Node& node, float x, float width, int row) {
    State& gui = Gui();
    if (node.kind == NodeKind::Control) {
        GuiControl& control = gui.controls[node.control];
        control.x = x;
        control.width = node.flexible && node.fixed < 0 ? width : Measure(node);
        control.row = row;
        return row + 1;
    }
    const float own = node.fixed >= 0 ? node.fixed : width;
    if (node.kind == NodeKind::Vertical) {
        // Each child starts on the row after the previous one; an empty column takes up no row.
        for (int child : node.children) row = Place(gui.nodes[child], x, own, row);
        return row;
    }
    float fixedTotal = 0;
    int flexibleCount = 0;
    for (int child : node.children) {
        const Node& part = gui.nodes[child];
        if (part.flexible && part.fixed < 0) ++flexibleCount;
        else fixedTotal += Measure(part);
    }
    // With 400 units, fixed parts of 100 and two flexible parts, each gets 150. If the fixed parts
    // overflow the row, the share is 0, not negative.
    const float share = flexibleCount == 0 ? 0 : std::max(0.0f, own - fixedTotal) / flexibleCount;
    int next = row + 1;
    for (int child : node.children) {
        const Node& part = gui.nodes[child];
        const float partWidth = part.flexible && part.fixed < 0 ? share : Measure(part);
        // Parts start on the same row and the tallest decides where the next begins: a button
        // beside a column of three controls, from row 3, returns 6. An empty row still takes one.
        next = std::max(next, Place(part, x, partWidth, row));
        x += partWidth;
    }
    return next;
}

}  // namespace

void ImmediateGui::Label(const std::string& text, float width) {
    Issue(GuiControlKind::Label, text, width);
}

bool ImmediateGui::Button(const std::string& text, GuiStyle style, float width) {
    // Issue returns true only when an input is present, so reading `input` after it is valid. Text
    // typed at a button does not count as a click.
    return Issue(GuiControlKind::Button, text, width) && !Gui().input->typed;
}

std::string ImmediateGui::TextField(const std::string& text, float width) {
    // Typed text replaces the whole content; a click on the field changes nothing.
    if (Issue(GuiControlKind::TextField, text, width) && Gui().input->typed) return *Gui().input->typed;
    return text;
}

bool ImmediateGui::Toggle(bool value, const std::string& text) {
    // The control records the value from before the click; the flipped one shows once the caller
    // passes it in again.
    const bool hit = Issue(GuiControlKind::Toggle, text, kNatural, false, value);
    return hit && !Gui().input->typed ? !value : value;
}

void ImmediateGui::Box(const std::string& text, GuiStyle style, float width) {
    Issue(GuiControlKind::Box, text, width);
}

void ImmediateGui::Space(float width) {
    Issue(GuiControlKind::Space, {}, width);
}

void ImmediateGui::FlexibleSpace() {
    Issue(GuiControlKind::FlexibleSpace, {}, kNatural, true);
}

void ImmediateGui::BeginHorizontal(float width) {
    Begin(NodeKind::Horizontal, width);
}

void ImmediateGui::EndHorizontal() {
    End(NodeKind::Horizontal, "Horizontal");
}

void ImmediateGui::BeginVertical(float width) {
    Begin(NodeKind::Vertical, width);
}

void ImmediateGui::EndVertical() {
    End(NodeKind::Vertical, "Vertical");
}

glm::vec2 ImmediateGui::BeginScrollView(glm::vec2 position) {
    // Laid out as an ordinary column, so its content is not clipped and takes as many rows as it
    // needs.
    Begin(NodeKind::Vertical, kNatural);
    return position;
}

void ImmediateGui::EndScrollView() {
    End(NodeKind::Vertical, "ScrollView");
}

Color ImmediateGui::GetColor() {
    return Gui().color;
}

void ImmediateGui::SetColor(Color color) {
    // Applies to controls issued from now on and carries over into later passes, as BeginPass
    // leaves it alone.
    Gui().color = color;
}

float ImmediateGui::ScreenWidth() {
    return static_cast<float>(Screen::width());
}

GuiEventType ImmediateGui::CurrentEventType() {
    return Gui().type;
}

void ImmediateGui::Click(int index) {
    Gui().queue.push_back({index, std::nullopt});
}

void ImmediateGui::Click(const std::string& text, int occurrence) {
    // The text is resolved to an index now, against the last layout, not when the input is
    // delivered.
    Click(IndexOf(text, occurrence));
}

void ImmediateGui::Type(int index, std::string text) {
    Gui().queue.push_back({index, std::move(text)});
}

int ImmediateGui::IndexOf(const std::string& text, int occurrence) {
    const auto& controls = Gui().lastLayout;
    for (size_t i = 0; i < controls.size(); ++i) {
        // The count drops only on a text match: with matches at 2 and 5, occurrence 1 skips 2 and
        // returns 5.
        if (controls[i].text == text && occurrence-- == 0) return static_cast<int>(i);
    }
    throw std::out_of_range("No control \"" + text + "\" in the last GUI layout");
}

const std::vector<GuiControl>& ImmediateGui::LastLayout() {
    return Gui().lastLayout;
}

bool ImmediateGui::HasQueuedInput() {
    return !Gui().queue.empty();
}

void ImmediateGui::Reset() {
    Gui() = State{};
}

void ImmediateGui::BeginPass(GuiEventType type) {
    State& gui = Gui();
    gui.type = type;
    gui.inPass = true;
    gui.controls.clear();
    gui.nodes.assign(1, Node{NodeKind::Vertical, ScreenWidth(), false, 0, -1, {}});
    gui.open.assign(1, 0);
    gui.input.reset();
    // Only an input pass takes from the queue, and just one entry, so the rest wait for later
    // passes.
    if (type == GuiEventType::Input && !gui.queue.empty()) {
        gui.input = gui.queue.front();
        gui.queue.pop_front();
    }
}

void ImmediateGui::EndPass() {
    State& gui = Gui();
    if (gui.open.size() > 1) {
        Log::Error("GUI: " + std::to_string(gui.open.size() - 1) + " group(s) left open at the end of a GUI event");
        gui.open.resize(1);
    }
    gui.inPass = false;
    // An input whose index no control reached is dropped here, not retried.
    gui.input.reset();
    // An input pass leaves `lastLayout` as it was, so indices keep referring to the latest layout
    // pass.
    if (gui.type != GuiEventType::Layout) return;
    Place(gui.nodes[0], 0, ScreenWidth(), 0);
    gui.lastLayout.swap(gui.controls);
}

}  // namespace engine
