// Places its layout children in a grid of equal cells.
//
// Cells are filled from startCorner along startAxis (Horizontal: fill a row, then the next row), in
// child order. The number of columns comes from the constraint: FixedColumnCount and FixedRowCount fix
// one count (constraintCount, at least 1); Flexible fits as many cells as the rect's width (or, filling
// columns first, its height) takes, at least one. The block of cells sits inside the padding, placed by
// childAlignment when it is smaller than the rect. Every child is sized to cellSize.
//
// Preferred size (for a content size fitter): padding plus the cells and the spacing between them.
// Width: the fixed column count, or the rows' count turned into columns, or for Flexible the column count
// of a square-ish grid (ceil(sqrt(n))). Height: the rows that the columns of the current width give.
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
    QM_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    // Columns and rows the current rect and children give (0 x 0 with no children).
    void CellCounts(int& columns, int& rows) const;
};

}  // namespace eng
