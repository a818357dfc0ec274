#include "store/BoxCaption.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "platform/Twips.h"
#include "store/Canvas.h"
#include "store/Label.h"

namespace bw {

namespace {

// The captions whose size waits to be measured, in the order they asked.
std::vector<BoxCaption*>& waiting() {
    static std::vector<BoxCaption*> captions;
    return captions;
}

// True for a text the painter lays out as one line of left-to-right text: no line break,
// tab or length variant, and no character of a right-to-left script or that changes the
// direction.
bool oneLeftToRightLine(const QString& t) {
    for (const QChar c : t) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\x9c') return false;
        switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirLRI:
            case QChar::DirFSI:
            case QChar::DirPDF:
            case QChar::DirPDI:
                return false;
            default:
                break;
        }
    }
    return true;
}

// The width and height of a layout's lines, as the painter measures a text in a box.
QSizeF laidOutSize(const QTextLayout& layout) {
    qreal width = 0, height = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
        height += layout.lineAt(i).height();
    }
    return {width, height};
}

}  // namespace

BoxCaption::BoxCaption(Canvas* canvas) : canvas_(canvas) {
    canvas_->AddCaption(this);
    fit();
}

BoxCaption::~BoxCaption() {
    fitPending_ = false;  // gone before it was measured: nothing to measure
    auto& w = waiting();
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    canvas_->RemoveCaption(this);
}

QString BoxCaption::Caption() const {
    QString t = text_;
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void BoxCaption::SetCaption(const QString& caption) {
    QString t = caption;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text_ = t;
    laidOut_.reset();
    changed(placed());
    fit();
}

QFont BoxCaption::Font() const {
    return font_ ? font_->resolve(canvas_->font()) : canvas_->font();
}

void BoxCaption::SetFont(const QFont& f) {
    font_ = f;
    laidOut_.reset();
    changed(placed());
    fit();
}

void BoxCaption::SetForeColor(const QColor& c) {
    foreColor_ = c;
    changed(placed());
}

void BoxCaption::SetVisible(bool v) {
    if (v == shown_) return;
    shown_ = v;
    canvas_->update(placed());
}

int BoxCaption::Width() const {
    const_cast<BoxCaption*>(this)->settle();
    return width_;
}

int BoxCaption::Height() const {
    const_cast<BoxCaption*>(this)->settle();
    return height_;
}

void BoxCaption::Move(int left, int top) {
    settle();
    const QRect before = placed();
    left_ = left;
    top_ = top;
    if (placed() != before) changed(before);
}

QRect BoxCaption::Place() const {
    const_cast<BoxCaption*>(this)->settle();
    return placed();
}

QRect BoxCaption::placed() const {
    const int x = TwipsToPixels(left_), y = TwipsToPixels(top_);
    const int r = TwipsToPixels(double(left_) + width_), b = TwipsToPixels(double(top_) + height_);
    return {x, y, std::max(r - x, 1), std::max(b - y, 1)};
}

void BoxCaption::changed(const QRect& before) const {
    if (shown_) canvas_->update(before | placed());
}

// A box being loaded gets its caption and then its place: the size is measured once, when the
// place asks for it.
void BoxCaption::fit() {
    if (fitPending_) return;
    fitPending_ = true;
    waiting().push_back(this);
    if (waiting().size() == 1)
        QMetaObject::invokeMethod(qApp, &BoxCaption::settleWaiting, Qt::QueuedConnection);
}

void BoxCaption::settleWaiting() {
    std::vector<BoxCaption*> captions;
    captions.swap(waiting());
    for (BoxCaption* c : captions) c->settle();
}

void BoxCaption::settle() {
    if (!fitPending_) return;
    fitPending_ = false;
    auto& w = waiting();
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
    const QRect before = placed();
    fitted_ = textSize();
    width_ = PixelsToTwips(fitted_.width());
    height_ = PixelsToTwips(fitted_.height());
    if (placed() != before) changed(before);
}

QSize BoxCaption::textSize() {
    laidOut_.reset();
    const QFont f = Font();
    const QFontMetrics fm(f, canvas_);
    // A label with no text is as wide as a character and as high as a line.
    if (text_.isEmpty()) return {fm.averageCharWidth(), fm.lineSpacing()};
    if (oneLeftToRightLine(text_) && !f.underline() && !f.overline() && !f.strikeOut()) {
        // As the painter lays out a text it draws in a box: in the font as the canvas draws
        // it, left to right, on a line no text reaches the end of.
        laidOut_ = std::make_unique<QTextLayout>(text_, f, canvas_);
        laidOut_->setCacheEnabled(true);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        laidOut_->setTextOption(option);
        laidOut_->beginLayout();
        for (QTextLine line = laidOut_->createLine(); line.isValid(); line = laidOut_->createLine())
            line.setLineWidth(0x01000000);
        laidOut_->endLayout();
        return QRectF(QPointF(0, 0), laidOutSize(*laidOut_)).toAlignedRect().size();
    }
    return LabelTextSize(fm, text_, Qt::AlignLeft | Qt::AlignTop);
}

bool BoxCaption::InkStaysInside() const {
    // The text's own box is no larger than the caption, and no glyph reaches past it: none
    // at a line's ends overhangs, and the font is upright.
    const QRect place = Place();
    const QFont f = Font();
    if (text_.isEmpty() || f.italic() || place.width() < fitted_.width() ||
        place.height() < fitted_.height())
        return false;
    const QFontMetricsF fm(f, canvas_);
    for (QStringView line : QStringView(text_).split(u'\n')) {
        qsizetype first = 0, last = line.size() - 1;
        while (first <= last && line[first].isSpace()) ++first;
        while (last >= first && line[last].isSpace()) --last;
        if (first > last) continue;
        if (fm.leftBearing(line[first]) < 0 || fm.rightBearing(line[last]) < 0) return false;
    }
    return true;
}

void BoxCaption::PaintOn(QPainter& p) const {
    if (text_.isEmpty()) return;
    const QRect area(QPoint(0, 0), Place().size());
    const QFont f = Font();
    if (laidOut_ && laidOut_->font() == f) {
        // As the painter draws its own layout of the text from the box's left: clipped to
        // the box only when the text's own box reaches past it.
        const QSizeF size = laidOutSize(*laidOut_);
        const bool clip = size.width() > area.width() || size.height() > area.height();
        p.setPen(QPen(foreColor_, 1));
        if (clip) {
            p.save();
            p.setClipRect(area, Qt::IntersectClip);
        }
        for (int i = 0; i < laidOut_->lineCount(); ++i) laidOut_->lineAt(i).draw(&p, {0, 0});
        if (clip) p.restore();
        return;
    }
    DrawLabelText(p, area, text_, f, foreColor_, Qt::AlignLeft | Qt::AlignTop, false);
}

}  // namespace bw
