#include "store/Canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/Twips.h"
#include "store/BoxCaption.h"
#include "store/Line.h"
#include "store/TextBox.h"

namespace bw {

namespace {
Qt::PenStyle penStyle(int borderStyle) {
    switch (borderStyle) {
        case 0:
            return Qt::NoPen;
        case 2:
            return Qt::DashLine;
        case 3:
            return Qt::DotLine;
        case 4:
            return Qt::DashDotLine;
        case 5:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}
}  // namespace

Canvas::Canvas(QWidget* frame) : PictureWidget(frame) {
    applyGeometry();
}

Canvas::~Canvas() {
    while (!lines_.isEmpty()) delete lines_.takeLast();
    while (!captions_.isEmpty()) delete captions_.takeLast();
}

void Canvas::SetLeft(double v) {
    left_ = v;
    applyGeometry();
}
void Canvas::SetTop(double v) {
    top_ = v;
    applyGeometry();
}
void Canvas::SetWidth(double v) {
    width_ = v < 1 ? 1 : v;
    applyGeometry();
}
void Canvas::SetHeight(double v) {
    height_ = v < 1 ? 1 : v;
    applyGeometry();
}

void Canvas::applyGeometry() {
    const QRect r(TwipsToPixels(left_), TwipsToPixels(top_), std::max(1, TwipsToPixels(width_)),
                  std::max(1, TwipsToPixels(height_)));
    if (r != geometry()) {
        setGeometry(r);
        Q_EMIT Resized();
    }
}

void Canvas::AddLine(Line* line) {
    if (!lines_.contains(line)) lines_.append(line);
    update();
}

void Canvas::RemoveLine(Line* line) {
    lines_.removeAll(line);
    update();
}

void Canvas::AddCaption(BoxCaption* caption) {
    // A new caption has no text to draw yet.
    if (!captions_.contains(caption)) captions_.append(caption);
}

void Canvas::RemoveCaption(BoxCaption* caption) {
    captions_.removeAll(caption);
    if (caption->Visible()) update(caption->Place());
}

void Canvas::SetSpill(TextBox* box, bool spills) {
    spills_.removeAll(nullptr);
    if (!spills) {
        spills_.removeAll(box);
    } else if (!spills_.contains(box)) {
        spills_.append(box);
    }
}

Line* Canvas::LineAt(double x, double y, double tolerance) const {
    for (auto it = lines_.crbegin(); it != lines_.crend(); ++it) {
        Line* l = *it;
        if (l->Visible() && l->DistanceTo(x, y) <= tolerance) return l;
    }
    return nullptr;
}

void Canvas::paintEvent(QPaintEvent* e) {
    // The boxes' lines below their bottoms are found before the boxes paint, so that they
    // are painted now rather than in a second pass; one that falls outside what is painted
    // now is asked for.
    for (QObject* child : children()) {
        auto* box = qobject_cast<TextBox*>(child);
        QRect before;
        if (!box || !box->isVisible() || !box->FindSpill(&before)) continue;
        for (const QRect& place : {before, box->SpillRect()})
            if (!place.isEmpty() && !e->region().contains(place)) update(place);
    }
    PictureWidget::paintEvent(e);
    QPainter p(this);
    p.setClipRect(e->rect());
    p.setRenderHint(QPainter::Antialiasing, false);
    for (Line* l : lines_) {
        if (!l->Visible() || l->BorderStyle() == 0) continue;
        QPen pen(l->BorderColor(), std::max(1.0, l->BorderWidth()), penStyle(l->BorderStyle()));
        p.setPen(pen);
        p.drawLine(QPointF(TwipsToPixelsF(l->X1()), TwipsToPixelsF(l->Y1())),
                   QPointF(TwipsToPixelsF(l->X2()), TwipsToPixelsF(l->Y2())));
    }
    for (BoxCaption* c : captions_) {
        const QRect place = c->Place();
        if (!c->Visible() || !place.intersects(e->rect())) continue;
        // As the caption would paint itself as a window: in its own place and size (a clip
        // of its own costs the painter more than the text, and most captions need none).
        p.save();
        if (!c->InkStaysInside()) p.setClipRect(place, Qt::IntersectClip);
        p.translate(place.topLeft());
        c->PaintOn(p);
        p.restore();
    }
    for (const QPointer<TextBox>& box : spills_) {
        if (!box || !box->isVisible()) continue;
        const QRect place = box->SpillRect();
        if (!place.intersects(e->rect())) continue;
        p.save();
        p.setClipRect(place, Qt::IntersectClip);
        p.translate(box->pos());
        box->PaintSpill(p);
        p.restore();
    }
}

}  // namespace bw
