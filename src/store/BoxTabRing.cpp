#include "store/BoxTabRing.h"

#include <QList>
#include <QWidget>

#include "store/BoxControl.h"

namespace bw {

bool FocusNeighbourBox(QWidget* box, bool next) {
    QWidget* canvas = box ? box->parentWidget() : nullptr;
    if (!canvas) return false;
    QList<QWidget*> boxes;
    for (QObject* o : canvas->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && dynamic_cast<BoxControl*>(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(canvas))
            boxes << w;
    }
    const qsizetype at = boxes.indexOf(box);
    if (at < 0 || boxes.size() < 2) return false;
    const qsizetype n = boxes.size();
    boxes[(at + (next ? 1 : n - 1)) % n]->setFocus(next ? Qt::TabFocusReason
                                                        : Qt::BacktabFocusReason);
    return true;
}

}  // namespace bw
