/*
 * Places children row by row in equal columns. CalculateAxis reports the size the grid asks for
 * and SetAxis positions the cells; both take the width from CellWidthAt, so the measured height of
 * square cells matches the rows placed. The width must be settled before the vertical pass,
 * because ownSize.x decides how high square cells are.
 */
#include "ui/ColumnGrid.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"

namespace {

float Extent(int cells, float cell, float gap) {
    // Three cells of 100 with a gap of 10 take 3 * 110 - 10 = 320; the last gap is taken off. No
    // cells give 0, not a negative gap.
    return cells > 0 ? static_cast<float>(cells) * (cell + gap) - gap : 0.0f;
}

}  // namespace

float ColumnGrid::CellWidthAt(float width) const {
    const float gaps = spacing.x * static_cast<float>(columns - 1);
    const float inner = width - padding.left - padding.right - gaps;
    // With two columns, padding of 10 on each side and a gap of 10, a width of 360 gives (360 -
    // 30) / 2 = 165. A width of 200 would give 85, so the default minimum of 100 applies and the
    // row is wider than the grid.
    return std::max(minCellWidth, inner / static_cast<float>(columns));
}

void ColumnGrid::Measure() {
    platform::LayoutRebuilder::MeasureSubtree(GetObject());
}

void ColumnGrid::Arrange() {
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

void ColumnGrid::CalculateAxis(int axis, std::span<const platform::LayoutChild> children,
                               platform::Vec2 ownSize) {
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        // Asks for no more than the narrowest cells, so the column around it sets the width.
        const int used = count == 0 ? 0 : columns;
        minSize.x = preferred.x = PaddingOnAxis(0) + Extent(used, minCellWidth, spacing.x);
        flexibleSize.x = 0;
        return;
    }
    const float height = squareCells ? CellWidthAt(ownSize.x) : cellSize.y;
    // Rounds up: 5 children in 2 columns give (5 + 1) / 2 = 3 rows. SetColumns keeps the divisor
    // at 1 or more.
    const int rows = (count + columns - 1) / columns;
    minSize.y = preferred.y = PaddingOnAxis(1) + Extent(rows, height, spacing.y);
    flexibleSize.y = 0;
}

void ColumnGrid::SetAxis(int axis, std::span<const platform::LayoutChild> children,
                         platform::Vec2 ownSize) {
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const float width = CellWidthAt(ownSize.x);
    const float cell = axis == 0 ? width : (squareCells ? width : cellSize.y);
    const float gap = axis == 0 ? spacing.x : spacing.y;
    const int rows = (count + columns - 1) / columns;
    // A single child in two columns counts as one cell, so the start offset is worked out from the
    // cells in use.
    const int cells = axis == 0 ? std::min(columns, count) : rows;
    const float start = StartOffset(axis, Extent(cells, cell, gap), ownSize);
    for (int i = 0; i < count; ++i) {
        // With 3 columns, child 4 goes to column 4 % 3 = 1 and row 4 / 3 = 1, both counted from 0.
        const int index = axis == 0 ? i % columns : i / columns;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], axis,
                          start + static_cast<float>(index) * (cell + gap), cell);
    }
}
