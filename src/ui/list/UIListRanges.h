#pragma once

// The arithmetic of the virtualised list, free of any scene: which data indexes get cells for a scroll
// position, how many columns a flexible grid gets, and where scrolling to an index leads.

// Indexes first..last, both included.
struct UIListIndexRange {
    int first = 0;
    int last = -1;

    bool Contains(int index) const { return first <= index && index <= last; }
    bool operator==(const UIListIndexRange&) const = default;
};

// Cells attach inside `show` and leave outside `keep`.
struct UIListRanges {
    UIListIndexRange show;
    UIListIndexRange keep;
};

// The geometry of a list's rows: `groupCount` cells per row, rows `cellSize` high with `spacing` between,
// the first row `padding` below the content's top.
struct UIListRows {
    float cellSize = 0;
    float spacing = 0;
    float padding = 0;
    int groupCount = 1;

    // The row before the first visible row through the first cell after the last visible one (show), and
    // one row further each side (keep), for a content scrolled by `scrolled` in a viewport `viewportHeight` high.
    UIListRanges Ranges(float scrolled, float viewportHeight) const;
    // The content offset that puts datum `index`'s row at the top.
    float OffsetOf(int index) const;
};

// Columns of a flexible grid: as many cells as fit the viewport's inner width, at least one.
int UIListFlexibleColumns(float viewportWidth, float left, float right, float spacingX, float cellWidth);
