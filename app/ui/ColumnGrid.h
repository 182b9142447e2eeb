#pragma once

#include "platform/ui/GridLayoutGroup.h"

// A grid of `columns` cells that share the row's width, so a narrow window (360 units)
// keeps every column on screen and a wide one leaves no gap at the side: each cell is
// (width − padding − gaps) / columns wide, never narrower than `minCellWidth`, and
// `cellSize.y` high, or as high as it is wide with `squareCells` (photos).
class ColumnGrid : public platform::GridLayoutGroup {
public:
    std::string TypeName() const override { return "ColumnGrid"; }

    float minCellWidth = 100;
    bool squareCells = false;

    void CalculateAxis(int axis, std::span<const platform::LayoutChild> children,
                       platform::Vec2 ownSize) override;
    void SetAxis(int axis, std::span<const platform::LayoutChild> children,
                 platform::Vec2 ownSize) override;

    // The cell width a grid of this shape gives at `width`.
    float CellWidthAt(float width) const;
};
