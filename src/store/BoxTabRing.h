#pragma once
// Tab and Shift+Tab on the bill: the keyboard runs round the boxes of the canvas that take
// it (text boxes and check boxes, enabled and shown) in the order the bill is read, line by
// line from the top and each line from the left, and wraps from the last to the first and
// back; it never leaves the bill for the windows round it.

#include <QList>
#include <QRect>

class QWidget;

namespace bw {

// The places of boxes in the order the bill is read: by their tops, a box whose top lies
// above the middle of the first box of a line joining that line; each line from the left.
// Indexes into `places`.
QList<int> ReadingOrder(const QList<QRect>& places);

// Moves the keyboard from `box` to the next (or previous) box of its canvas that takes it.
// False, doing nothing, when `box` is not one of them or is the only one.
bool FocusNeighbourBox(QWidget* box, bool next);

}  // namespace bw
