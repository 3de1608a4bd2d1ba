#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

// Puts the children in cells of `cellSize`, row by row from the top-left corner. The number of columns
// is fixed (FixedColumnCount), follows from a fixed number of rows (FixedRowCount), or is as many as fit
// the width (Flexible, at least one).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    GridLayoutGroup() = default;

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    int Columns() const;
    int Rows() const;
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinHeight() const override { return PreferredHeight(); }
    void SetLayout() override;

    std::shared_ptr<Component> Clone() const override { return std::make_shared<GridLayoutGroup>(*this); }

private:
    int ChildCount() const { return static_cast<int>(LayoutChildren().size()); }
};

ENGINE_REGISTER_COMPONENT(GridLayoutGroup, "engine.UI.GridLayoutGroup")

}  // namespace engine
