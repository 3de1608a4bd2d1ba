#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

int GridLayoutGroup::Columns() const {
    const int count = std::max(1, ChildCount());
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case Constraint::FixedRowCount:
            return (count + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
        case Constraint::Flexible:
            break;
    }
    const float inner = GroupSize().x - padding.left - padding.right;
    const int fit = static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::max(1, fit);
}

int GridLayoutGroup::Rows() const {
    const int columns = Columns();
    return (ChildCount() + columns - 1) / columns;
}

float GridLayoutGroup::PreferredWidth() const {
    const int columns = std::min(Columns(), std::max(1, ChildCount()));
    return padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeight() const {
    const int rows = Rows();
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int columns = Columns();
    const int usedColumns = std::min(columns, static_cast<int>(children.size()));
    const int rows = Rows();
    const glm::vec2 size = GroupSize();
    const glm::vec2 block(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                          rows * cellSize.y + (rows - 1) * spacing.y);
    const glm::vec2 start(padding.left + (size.x - padding.left - padding.right - block.x) * AlignmentX(),
                          padding.top + (size.y - padding.top - padding.bottom - block.y) * AlignmentY());
    for (size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        Place(*children[i], start + glm::vec2(column, row) * (cellSize + spacing), cellSize);
    }
}

}  // namespace engine
