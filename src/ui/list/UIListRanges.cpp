/*
 * Converts distances to whole rows and rows to data indexes; results are not clamped to the data
 * count.
 */
#include "ui/list/UIListRanges.h"

#include <algorithm>
#include <cmath>

UIListRanges UIListRows::Ranges(float scrolled, float viewportHeight) const {
    // With rows of 90 plus 10, no padding, 3 per row, scrolled 250 and height 400, rows 2 to 6
    // give show 3..21 and keep 0..24.
    const float row = cellSize + spacing;
    const int firstRow = static_cast<int>(std::floor((scrolled - padding) / row));
    const int lastRow = static_cast<int>(std::floor((scrolled + viewportHeight - padding) / row));
    const int g = groupCount;
    return {{firstRow * g - g, lastRow * g + g}, {firstRow * g - 2 * g, lastRow * g + 2 * g}};
}

float UIListRows::OffsetOf(int index) const {
    return padding + (cellSize + spacing) * static_cast<float>(index / std::max(groupCount, 1));
}

int UIListFlexibleColumns(float viewportWidth, float left, float right, float spacingX, float cellWidth) {
    // The last column needs no gap, hence the added spacing: (320 + 10) / (10 + 100) gives 3.
    const float fit = std::floor((viewportWidth - left - right + spacingX) / (spacingX + cellWidth));
    return std::max(1, static_cast<int>(fit));
}
