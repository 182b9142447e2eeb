/*
 * Refits the word grid each time the layout of its holder changes. The room is read from the
 * object this component sits on, and the new cell and grid sizes are written to the separate
 * `grid` object.
 */
#include "games/LetterGridFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

// A room of 300 by 400 gives (300 - 24) / 5 = 55.2, so cells of 55 and a grid of 299.
float LetterGridFit::CellFor(platform::Vec2 room) {
    const float gaps = (kSide - 1) * kSpacing;
    const float fits = std::min(room.x - gaps, room.y - gaps) / kSide;
    return std::clamp(std::floor(fits), kSmallestCell, kLargestCell);
}

float LetterGridFit::GridFor(float cell) {
    return kSide * cell + (kSide - 1) * kSpacing;
}

void LetterGridFit::OnLayoutChanged() {
    platform::GridLayoutGroup* cells = grid.Get();
    const platform::RectTransform* holder = platform::RectTransform::Of(GetObject());
    if (cells == nullptr || holder == nullptr) {
        return;
    }
    const float cell = CellFor(holder->Size());
    // Cells are whole numbers, so exact comparison works; stopping here also spares a rebuild when
    // nothing changed.
    if (cells->CellSize().x == cell) {
        return;
    }
    cells->SetCellSize({cell, cell});
    if (platform::RectTransform* rect = platform::RectTransform::Of(cells->GetObject())) {
        rect->SetSize({GridFor(cell), GridFor(cell)});
    }
    // Placed before the frame is drawn, so the grid never shows at its old size.
    platform::LayoutRebuilder::ForceRebuildLayoutImmediate(cells->GetObject());
}
