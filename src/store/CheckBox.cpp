/*
 * Wraps QCheckBox as a canvas box that maps its three check states to the values 0, 1 and 2.
 * Clicks only toggle between ticked and clear. The fore colour is kept in the WindowText palette
 * role. The flat appearance adds a dotted frame, and Tab moves along the bill's reading-order
 * ring.
 */
#include "store/CheckBox.h"

#include <QPainter>

#include "platform/Palettes.h"
#include "store/BoxTabRing.h"

namespace bw {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    width_ = 255;
    height_ = 255;
    ApplyGeometry();
}

bool CheckBox::focusNextPrevChild(bool next) {
    // Qt's own focus chain is used only when the ring declines, because the box is not in it or is
    // the only one.
    return FocusNeighbourBox(this, next) || QCheckBox::focusNextPrevChild(next);
}

int CheckBox::Value() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void CheckBox::SetValue(int v) {
    // Tristate is switched on for the greyed value. Any value other than 1 or 2 clears the box.
    if (v == 2) setTristate(true);
    setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

void CheckBox::SetAppearance(int a) {
    appearance_ = a;
    update();
}

void CheckBox::ApplyForeColor() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, foreColor_);
    SetPaletteIfChanged(this, p);
}

void CheckBox::paintEvent(QPaintEvent* e) {
    QCheckBox::paintEvent(e);
    if (appearance_ == 0) {  // flat: the selection look
        QPainter p(this);
        p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        // The rectangle is shrunk by one pixel at the right and bottom so the pen's outer line
        // stays inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace bw

namespace bw {
// A click ticks or clears; the greyed value is only ever set by the program.
void CheckBox::nextCheckState() {
    // A greyed box becomes ticked on its first click, and after that it alternates between ticked
    // and clear.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
}  // namespace bw
