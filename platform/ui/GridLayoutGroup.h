#pragma once

#include "platform/ui/LayoutGroup.h"

namespace platform {

// Fixed-size cells, filled row by row; `columns` > 0 fixes the number of columns,
// otherwise as many as fit the width. The cells' block is placed by `childAlignment`.
class GridLayoutGroup : public LayoutGroup {
public:
    std::string TypeName() const override { return "GridLayoutGroup"; }
    Vec2 CellSize() const { return cellSize; }
    Vec2 Spacing() const { return spacing; }
    int Columns() const { return columns; }
    void SetCellSize(Vec2 value) { Assign(cellSize, value); }
    void SetSpacing(Vec2 value) { Assign(spacing, value); }
    void SetColumns(int value) { Assign(columns, value); }
    Vec2 PreferredSize() const override { return preferred; }
    void Measure() override;
    void Arrange() override;
    void CalculateAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) override;
    void SetAxis(int axis, std::span<const LayoutChild> children, Vec2 ownSize) override;
    bool ControlsSize(int) const override { return true; }
    bool ForceExpands(int) const override { return false; }
    // Columns used at a given width.
    int ColumnsAt(float width) const;

private:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;

    Vec2 preferred;
};

}  // namespace platform
