/*
 * Measures and places equal cells row by row, one axis at a time. The row count follows from the
 * width in ownSize, so the width must be settled before the y axis is calculated. CalculateAxis
 * and SetAxis both count columns with ColumnsAt, which keeps the measured height and the placed
 * rows in step.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void GridLayoutGroup::Measure() {
    LayoutRebuilder::MeasureSubtree(GetObject());
}

void GridLayoutGroup::Arrange() {
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetObject());
}

int GridLayoutGroup::ColumnsAt(float width) const {
    if (columns > 0) {
        return columns;
    }
    // One spacing is added because n columns have n - 1 gaps: width 320 with cells of 100, gaps of
    // 10 and no padding gives 330 / 110 = 3. The 0.001 absorbs float error at an exact fit.
    float inner = width - PaddingOnAxis(0) + spacing.x + 0.001f;
    return std::max(1, static_cast<int>(std::floor(inner / (cellSize.x + spacing.x))));
}

void GridLayoutGroup::CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) {
    int count = static_cast<int>(children.size());
    auto extent = [&](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * (cell + gap) - gap : 0.0f;
    };
    if (axis == 0) {
        int minColumns = columns > 0 ? columns : 1;
        // Aims at a square block: 10 children prefer 4 columns.
        int preferredColumns =
            columns > 0 ? columns
                        : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        if (count == 0) {
            minColumns = preferredColumns = 0;
        }
        minSize.x = PaddingOnAxis(0) + extent(minColumns, cellSize.x, spacing.x);
        preferred.x = PaddingOnAxis(0) + extent(preferredColumns, cellSize.x, spacing.x);
        flexibleSize.x = 0;
        return;
    }
    int perRow = ColumnsAt(ownSize.x);
    // Rounds up: 7 children at 3 per row need 3 rows.
    int rows = (count + perRow - 1) / perRow;
    minSize.y = preferred.y = PaddingOnAxis(1) + extent(rows, cellSize.y, spacing.y);
    flexibleSize.y = 0;
}

void GridLayoutGroup::SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) {
    int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    int perRow = ColumnsAt(ownSize.x);
    // Limited to the child count, so two cells in a five-column grid are aligned as a block two
    // cells wide.
    int usedColumns = std::clamp(perRow, 1, count);
    int rows = (count + perRow - 1) / perRow;
    float cell = AxisOf(cellSize, axis);
    float gap = AxisOf(spacing, axis);
    int cells = axis == 0 ? usedColumns : rows;
    float required = static_cast<float>(cells) * (cell + gap) - gap;
    float start = StartOffset(axis, required, ownSize);
    for (int i = 0; i < count; ++i) {
        int index = axis == 0 ? i % perRow : i / perRow;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], axis,
                          start + static_cast<float>(index) * (cell + gap), cell);
    }
}

}  // namespace platform
