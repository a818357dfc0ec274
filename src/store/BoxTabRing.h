#pragma once
// Tab and Shift+Tab on the bill: the keyboard runs round the boxes of the canvas that take
// it (text boxes and check boxes, enabled and shown), in the canvas's order, and wraps from
// the last to the first and back; it never leaves the bill for the windows round it.

class QWidget;

namespace bw {

// Moves the keyboard from `box` to the next (or previous) box of its canvas that takes it.
// False, doing nothing, when `box` is not one of them or is the only one.
bool FocusNeighbourBox(QWidget* box, bool next);

}  // namespace bw
