/*
 * Opens layout groups, scroll views and tints in the immediate GUI as scopes whose end closes
 * them, so a caller has to keep the scope in a variable for as long as it draws inside.
 */
#include "devtools/inspector/GUITools.h"

#include "devtools/inspector/GameGUITools.h"

namespace DataInspector {

using engine::ImmediateGui;

std::shared_ptr<IGUITools> GUITools::gameTools = std::make_shared<GameGUITools>();
// Has to stay below `gameTools`: these statics are initialized in the order of their definitions,
// and this one copies that pointer.
std::shared_ptr<IGUITools> GUITools::tools = GUITools::gameTools;

GUIScroll::GUIScroll(glm::vec2& position)
    : GUIScope([] { ImmediateGui::EndScrollView(); }) {
    position = ImmediateGui::BeginScrollView(position);
}

GUIColor::GUIColor(engine::Color color)
    : GUIScope([this] { ImmediateGui::SetColor(orgColor); }), orgColor(ImmediateGui::GetColor()) {
    ImmediateGui::SetColor(color);
}

GUIScope GUITools::HorizontalScope(float width) {
    ImmediateGui::BeginHorizontal(width);
    return GUIScope([] { ImmediateGui::EndHorizontal(); });
}

GUIScope GUITools::HorizontalScope(engine::GuiStyle) {
    return HorizontalScope();
}

GUIScope GUITools::VerticalScope(float width) {
    ImmediateGui::BeginVertical(width);
    return GUIScope([] { ImmediateGui::EndVertical(); });
}

GUIScope GUITools::VerticalScope(engine::GuiStyle, float width) {
    return VerticalScope(width);
}

bool GUITools::IsInEditor() {
    return ImmediateGui::IsEditorSkin();
}

}  // namespace DataInspector
