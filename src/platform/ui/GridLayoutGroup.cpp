/*
 * Works out how many columns and rows a grid has and puts the children into its cells in reading
 * order. The columns are settled first and the rows follow from them by rounding up; the preferred
 * sizes and the placing share these steps, so they agree. The group's width comes in as a function
 * because just the flexible constraint needs it.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

// The columns for `childCount` children; `width` gives the group's width when the constraint needs it.
int ColumnsFor(const GridLayoutGroup& grid, int childCount, const std::function<float()>& width) {
    const int count = std::max(1, childCount);
    const int fixed = std::max(1, grid.constraintCount);
    switch (grid.constraint) {
        case GridLayoutGroup::Constraint::FixedColumnCount:
            return fixed;
        case GridLayoutGroup::Constraint::FixedRowCount:
            // Rounds up so that the rows never exceed the fixed number: 7 children in 3 rows give
            // (7 + 2) / 3 = 3 columns.
            return (count + fixed - 1) / fixed;
        case GridLayoutGroup::Constraint::Flexible:
            break;
    }
    const float inner = width() - grid.padding.left - grid.padding.right;
    // The last cell has no spacing after it, so one spacing is added before dividing: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small tolerance keeps an exact fit
    // from being rounded down.
    const int fit =
        static_cast<int>(std::floor((inner + grid.spacing.x + 0.001f) / (grid.cellSize.x + grid.spacing.x)));
    return std::max(1, fit);
}

int RowsFor(int childCount, int columns) {
    return (childCount + columns - 1) / columns;
}

}  // namespace

int GridLayoutGroup::Columns() const {
    return ColumnsFor(*this, ChildCount(), [this] { return GroupSize().x; });
}

int GridLayoutGroup::Rows() const {
    const int count = ChildCount();
    return RowsFor(count, ColumnsFor(*this, count, [this] { return GroupSize().x; }));
}

float GridLayoutGroup::PreferredWidth() const {
    const int count = ChildCount();
    const int columns = std::min(ColumnsFor(*this, count, [this] { return GroupSize().x; }), std::max(1, count));
    return padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x;
}

float GridLayoutGroup::PreferredHeight() const {
    // Without children there are zero rows and the height is just the padding, while the preferred
    // width still counts one column.
    const int rows = Rows();
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const glm::vec2 size = GroupSize();
    const int columns = ColumnsFor(*this, count, [&] { return size.x; });
    // Columns left empty don't count in the block, so a short single row is still centred or
    // right-aligned by its real width.
    const int usedColumns = std::min(columns, count);
    const int rows = RowsFor(count, columns);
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
