#pragma once

#include "platform/ui/LayoutGroup.h"

// A grid of `columns` cells that share the row's width, so a narrow window (360 units)
// keeps every column on screen and a wide one leaves no gap at the side: each cell is
// (width − padding − gaps) / columns wide, never narrower than `minCellWidth`, and
// `CellSize().y` high, or as high as it is wide with `squareCells` (photos). The cell width
// is worked out in each layout pass from the width given, never stored, so a pass that
// changes nothing leaves the grid settled.
class ColumnGrid : public platform::LayoutGroup {
public:
    std::string TypeName() const override { return "ColumnGrid"; }

    platform::Vec2 CellSize() const { return cellSize; }
    platform::Vec2 Spacing() const { return spacing; }
    int Columns() const { return columns; }
    float MinCellWidth() const { return minCellWidth; }
    bool SquareCells() const { return squareCells; }
    void SetCellSize(platform::Vec2 value) { Assign(cellSize, value); }
    void SetSpacing(platform::Vec2 value) { Assign(spacing, value); }
    void SetColumns(int value) { Assign(columns, value > 0 ? value : 1); }
    void SetMinCellWidth(float value) { Assign(minCellWidth, value); }
    void SetSquareCells(bool value) { Assign(squareCells, value); }

    // The cell width a grid of this shape gives at `width`.
    float CellWidthAt(float width) const;

    platform::Vec2 PreferredSize() const override { return preferred; }
    void Measure() override;
    void Arrange() override;
    void CalculateAxis(int axis, std::span<const platform::LayoutChild> children,
                       platform::Vec2 ownSize) override;
    void SetAxis(int axis, std::span<const platform::LayoutChild> children,
                 platform::Vec2 ownSize) override;
    bool ControlsSize(int) const override { return true; }
    bool ForceExpands(int) const override { return false; }

private:
    platform::Vec2 cellSize{100, 100};
    platform::Vec2 spacing{0, 0};
    int columns = 2;
    float minCellWidth = 100;
    bool squareCells = false;

    platform::Vec2 preferred;
};
