/*
 * Puts the keyboard focus ring of a bill's canvas in reading order. FocusNeighbourBox collects the
 * canvas's box controls that take Tab focus and are enabled and visible, along with their
 * geometries. ReadingOrder turns those rectangles into an order of indexes. The focus then moves
 * one step forward or back along that order, wrapping round at either end.
 */
#include "store/BoxTabRing.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

#include "store/BoxControl.h"

namespace bw {

QList<int> ReadingOrder(const QList<QRect>& places) {
    QList<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    const auto byTop = [&places](int a, int b) {
        const QRect &p = places[a], &q = places[b];
        return p.top() != q.top() ? p.top() < q.top() : p.left() < q.left();
    };
    std::stable_sort(order.begin(), order.end(), byTop);
    const auto byLeft = [&places](int a, int b) { return places[a].left() < places[b].left(); };
    // Splits the top-sorted order into lines and sorts each line by left edge. For example, A (top
    // 0, height 20, left 50), B (top 5, left 10) and C (top 30, left 0) give a middle of 10 for
    // A's line, so B joins it and C starts a new line: B, A, C.
    for (qsizetype first = 0; first < order.size();) {
        const QRect& lead = places[order[first]];
        const int middle = lead.top() + lead.height() / 2;
        qsizetype end = first + 1;
        while (end < order.size() && places[order[end]].top() < middle) ++end;
        std::stable_sort(order.begin() + first, order.begin() + end, byLeft);
        first = end;
    }
    return order;
}

bool FocusNeighbourBox(QWidget* box, bool next) {
    QWidget* canvas = box ? box->parentWidget() : nullptr;
    if (!canvas) return false;
    QList<QWidget*> boxes;
    QList<QRect> places;
    for (QObject* o : canvas->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && dynamic_cast<BoxControl*>(w) && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(canvas)) {
            boxes << w;
            places << w->geometry();
        }
    }
    const QList<int> order = ReadingOrder(places);
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (boxes[order[i]] == box) at = i;
    if (at < 0 || boxes.size() < 2) return false;
    const qsizetype n = boxes.size();
    // Adding n - 1 steps back one place without going negative: at 0 of 3 gives index 2, the last
    // box.
    boxes[order[(at + (next ? 1 : n - 1)) % n]]->setFocus(next ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
    return true;
}

}  // namespace bw
