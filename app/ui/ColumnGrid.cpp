#include "ui/ColumnGrid.h"

#include <algorithm>

float ColumnGrid::CellWidthAt(float width) const {
    const int count = std::max(1, columns);
    const float gaps = spacing.x * static_cast<float>(count - 1);
    const float inner = width - padding.left - padding.right - gaps;
    return std::max(minCellWidth, inner / static_cast<float>(count));
}

void ColumnGrid::CalculateAxis(int axis, std::span<const platform::LayoutChild> children,
                               platform::Vec2 ownSize) {
    if (axis == 0) {
        // Asks for no more than the narrowest cells, so the column around it sets the width.
        cellSize.x = minCellWidth;
    } else if (squareCells) {
        cellSize.y = cellSize.x;
    }
    GridLayoutGroup::CalculateAxis(axis, children, ownSize);
}

void ColumnGrid::SetAxis(int axis, std::span<const platform::LayoutChild> children,
                         platform::Vec2 ownSize) {
    if (axis == 0) {
        cellSize.x = CellWidthAt(ownSize.x);
    }
    GridLayoutGroup::SetAxis(axis, children, ownSize);
}
