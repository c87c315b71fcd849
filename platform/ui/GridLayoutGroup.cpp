/*
 * Computes a grid from the child count, the constraint and the rect, then gives each child its
 * position and size. CellCounts picks the columns and rows, and SetLayout corrects them for the
 * fill direction, aligns the block and places the children. The preferred sizes do their own
 * counting, since they describe the size wanted rather than the one at hand.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace eng {
namespace {
// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// How many cells of `cell` with `gap` between them fit in `space` (at least 1).
int Fit(float space, float cell, float gap) {
    // n cells need only n - 1 gaps, so one gap is added to the space before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing
    // a cell that fits exactly.
    float step = cell + gap;
    if (!(step > 0.f)) return 1 << 20;  // zero-sized cells: no limit from the space
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
}

float Span(int cells, float cell, float gap) { return cells > 0 ? cells * cell + (cells - 1) * gap : 0.f; }
}  // namespace

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    int n = static_cast<int>(layoutChildren().size());
    columns = rows = 0;
    if (n == 0) return;
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        // Capped at the child count so that the block has no empty columns to throw off its
        // alignment. With children present both counts are at least 1, which the divisions in
        // SetLayout rely on.
        columns = std::min(count, n);
        rows = CeilDiv(n, count);
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = std::min(count, n);
        columns = CeilDiv(n, count);
        return;
    }
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    if (startAxis == Axis::Horizontal) {
        columns = std::min(n, Fit(r.width - padding.horizontal(), cellSize.x, spacing.x));
        rows = CeilDiv(n, columns);
    } else {
        rows = std::min(n, Fit(r.height - padding.vertical(), cellSize.y, spacing.y));
        columns = CeilDiv(n, rows);
    }
}

void GridLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::vector<RectTransform*> children = layoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns, rows;
    CellCounts(columns, rows);
    // Example: 4 children with 3 fixed rows give 2 columns. Filling by rows puts 2 in each, so
    // only 2 rows are used, and a third would shift the aligned block.
    if (constraint != Constraint::Flexible) {
        // A fixed count fills along the start axis; the other count follows from it.
        if (startAxis == Axis::Horizontal && constraint == Constraint::FixedRowCount) rows = CeilDiv(n, columns);
        if (startAxis == Axis::Vertical && constraint == Constraint::FixedColumnCount) columns = CeilDiv(n, rows);
    }
    Rect r = rt->rect();
    Vector2 block(Span(columns, cellSize.x, spacing.x), Span(rows, cellSize.y, spacing.y));
    float startX = padding.left + (r.width - padding.horizontal() - block.x) * AlignmentOnAxis(0);
    float startY = padding.top + (r.height - padding.vertical() - block.y) * AlignmentOnAxis(1);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == Axis::Horizontal) {
            col = i % columns;
            row = i / columns;
        } else {
            row = i % rows;
            col = i / rows;
        }
        // Mirroring the index moves the start to the other side: of 3 columns, column 0 becomes 2.
        // A partly filled last line then also begins at the start corner's side.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        SetChildAlongAxis(children[i], 0, startX + (cellSize.x + spacing.x) * col, cellSize.x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize.y + spacing.y) * row, cellSize.y);
    }
}

float GridLayoutGroup::preferredWidth() const {
    int n = static_cast<int>(layoutChildren().size());
    int count = std::max(1, constraintCount);
    int columns;
    if (constraint == Constraint::FixedColumnCount) columns = count;
    else if (constraint == Constraint::FixedRowCount) columns = CeilDiv(n, count);
    else columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    // Negative spacing can make the span negative: 3 cells of 10 with a gap of -20 give -10, which
    // counts as 0.
    return padding.horizontal() + std::max(0.f, Span(columns, cellSize.x, spacing.x));
}

float GridLayoutGroup::preferredHeight() const {
    int n = static_cast<int>(layoutChildren().size());
    int count = std::max(1, constraintCount);
    int rows;
    if (constraint == Constraint::FixedColumnCount) rows = CeilDiv(n, count);
    else if (constraint == Constraint::FixedRowCount) rows = count;
    else {
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.f;
        // Uses the current width whatever the start axis, so the width has to be settled before
        // this is read. Raising n to at least 1 keeps the divisor above zero when there are no
        // children.
        rows = CeilDiv(n, std::min(std::max(n, 1), Fit(width - padding.horizontal(), cellSize.x, spacing.x)));
    }
    return padding.vertical() + std::max(0.f, Span(rows, cellSize.y, spacing.y));
}

}  // namespace eng
