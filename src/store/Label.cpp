#include "store/Label.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextLayout>
#include <vector>

#include "platform/Twips.h"
#include "store/Canvas.h"

namespace bw {

namespace {

// The labels whose size waits to be measured, in the order they asked.
std::vector<QPointer<Label>>& waiting() {
    static std::vector<QPointer<Label>> labels;
    return labels;
}

// True for a text the painter lays out as one line of left-to-right text in a layout of its
// own: no line break, tab or length variant, and no character of a right-to-left script or
// that changes the direction.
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

}  // namespace

Label::Label(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyGeometry();
}

Label* Label::NewCaption(Canvas* canvas) {
    auto* l = new Label(canvas);
    l->hide();
    l->canvas_ = canvas;
    canvas->AddCaption(l);
    return l;
}

Label::~Label() {
    if (canvas_) canvas_->RemoveCaption(this);
}

bool Label::Visible() const {
    return canvas_ ? shown_ : BoxControl::Visible();
}

void Label::SetVisible(bool v) {
    if (!canvas_) {
        BoxControl::SetVisible(v);
        return;
    }
    if (v == shown_) return;
    shown_ = v;
    canvas_->update(geometry());
}

void Label::changed(const QRect& before) {
    if (!canvas_) {
        update();
        return;
    }
    if (shown_) canvas_->update(before | geometry());
}

QString Label::shownText() const {
    return canvas_ ? captionText_ : text();
}

QString Label::Caption() const {
    QString t = shownText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void Label::SetCaption(const QString& caption) {
    QString t = caption;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A caption the canvas draws keeps its text itself: its hidden window need not lay the
    // text out, nor tell the accessibility of a window nobody sees.
    if (canvas_)
        captionText_ = t;
    else
        setText(t);
    laidOut_.reset();
    changed(geometry());
    fit();
}

void Label::SetAlignment(int a) {
    alignment_ = a;
    Qt::Alignment h = a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    setAlignment(h | Qt::AlignTop);
    changed(geometry());
}

void Label::SetBorderStyle(int s) {
    borderStyle_ = s;
    changed(geometry());
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    laidOut_.reset();
    setWordWrap(!a);
    fit();
}

void Label::SetFont(const QFont& f) {
    setFont(f);
    laidOut_.reset();
    changed(geometry());
    fit();
}

void Label::ApplyForeColor() {
    changed(geometry());  // painted in the colour itself: no palette of its own to work out
}

// A box being loaded gets its auto-size, its caption and its font one after the other:
// measuring after each would measure the same label three times.
void Label::fit() {
    if (!autoSize_ || fitPending_) return;
    fitPending_ = true;
    waiting().emplace_back(this);
    if (waiting().size() == 1)
        QMetaObject::invokeMethod(qApp, &Label::settleWaiting, Qt::QueuedConnection);
}

void Label::settleWaiting() {
    std::vector<QPointer<Label>> labels;
    labels.swap(waiting());
    for (const QPointer<Label>& l : labels)
        if (l) l->SettleSize();
}

void Label::SettleSize() {
    if (!fitPending_) return;
    fitPending_ = false;
    if (!autoSize_) return;
    const QSize s = textSize();
    fitted_ = s;
    width_ = PixelsToTwips(s.width());
    height_ = PixelsToTwips(s.height());
    const QRect before = geometry();
    BoxControl::ApplyGeometry();
    if (canvas_ && geometry() != before) changed(before);
}

QSize Label::textSize() {
    // A plain text that does not wrap, with no frame, margin, indent, minimum size or buddy
    // (a caption) has the size hint of its bounding box in at most 2000 pixels, measured
    // without centring as the hint measures it. The hint itself measures three times, and
    // an empty text is measured differently before and after its first setText.
    const QString t = shownText();
    if (t.isEmpty() || wordWrap() || textFormat() != Qt::PlainText || frameWidth() != 0 ||
        margin() != 0 || indent() > 0 || buddy() || !minimumSize().isNull() ||
        contentsMargins() != QMargins() ||
        (textInteractionFlags() &
         (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return sizeHint();
    // As the hint: the style may set a window's font. A caption the canvas draws is drawn in
    // its font as it is, and measured so.
    if (!canvas_) ensurePolished();
    layOut(t);
    if (laidOut_) {
        qreal width = 0, height = 0;
        for (int i = 0; i < laidOut_->lineCount(); ++i) {
            width = std::max(width, laidOut_->lineAt(i).naturalTextWidth());
            height += laidOut_->lineAt(i).height();
        }
        return QRectF(0, 0, width, height).toAlignedRect().size();
    }
    const Qt::LayoutDirection direction = t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // A label expands tabs, as QLabel does from its start.
    const int flags = int((QStyle::visualAlignment(direction, alignment()) | Qt::TextExpandTabs) &
                          ~(Qt::AlignVCenter | Qt::AlignHCenter));
    return fontMetrics().boundingRect(0, 0, 2000, 2000, flags, t).size();
}

void Label::layOut(const QString& t) {
    laidOut_.reset();
    const QFont f = font();
    if (!canvas_ || !oneLeftToRightLine(t) || f.underline() || f.overline() || f.strikeOut())
        return;
    // As the painter lays out a text it draws in a box: in the font as the canvas draws it,
    // left to right, aligned by the caller, on a line no text reaches the end of.
    laidOut_ = std::make_unique<QTextLayout>(t, f, canvas_);
    laidOut_->setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    laidOut_->setTextOption(option);
    laidOut_->beginLayout();
    for (QTextLine line = laidOut_->createLine(); line.isValid(); line = laidOut_->createLine())
        line.setLineWidth(0x01000000);
    laidOut_->endLayout();
}

int Label::Width() const {
    // Reading the size measures a caption that waits for it.
    const_cast<Label*>(this)->SettleSize();
    return width_;
}

int Label::Height() const {
    const_cast<Label*>(this)->SettleSize();
    return height_;
}

void Label::ApplyGeometry() {
    SettleSize();
    const QRect before = geometry();
    BoxControl::ApplyGeometry();
    if (canvas_ && geometry() != before) changed(before);
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}

bool Label::InkStaysInside() const {
    // The text's own box is no larger than the label, and no glyph reaches past it: none
    // at a line's ends overhangs, and the font is upright.
    const QString t = shownText();
    if (!autoSize_ || fitPending_ || t.isEmpty() || wordWrap() || font().italic() ||
        width() < fitted_.width() || height() < fitted_.height())
        return false;
    const QFontMetricsF fm(font());
    for (QStringView line : QStringView(t).split(u'\n')) {
        qsizetype first = 0, last = line.size() - 1;
        while (first <= last && line[first].isSpace()) ++first;
        while (last >= first && line[last].isSpace()) --last;
        if (first > last) continue;
        if (fm.leftBearing(line[first]) < 0 || fm.rightBearing(line[last]) < 0) return false;
    }
    return true;
}

void Label::drawLaidOut(QPainter& p) const {
    // Each line from the box's left, right or middle, as its own advance puts it; clipped to
    // the box only when the text's own box reaches past it.
    const QRectF area(contentsRect());
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    const auto offset = [&](qreal width) {
        return h & Qt::AlignRight ? area.width() - width
                                  : (h & Qt::AlignHCenter ? (area.width() - width) / 2 : 0);
    };
    qreal width = 0, height = 0;
    for (int i = 0; i < laidOut_->lineCount(); ++i) {
        width = std::max(width, laidOut_->lineAt(i).naturalTextWidth());
        height += laidOut_->lineAt(i).height();
    }
    const bool clip = !area.contains(QRectF(area.x() + offset(width), area.y(), width, height));
    if (clip) {
        p.save();
        p.setClipRect(area, Qt::IntersectClip);
    }
    p.setPen(QPen(foreColor_, 1));
    for (int i = 0; i < laidOut_->lineCount(); ++i) {
        const QTextLine line = laidOut_->lineAt(i);
        line.draw(&p, QPointF(area.x() + offset(line.horizontalAdvance()), area.y()));
    }
    if (clip) p.restore();
}

void Label::PaintOn(QPainter& p) {
    // As QLabel paints a plain text, in the label's colour (enabled or not), with no style
    // and no palette in between.
    if (frameShape() != QFrame::NoFrame) drawFrame(&p);
    const QString t = shownText();
    if (laidOut_ && !fitPending_ && laidOut_->text() == t && laidOut_->font() == font()) {
        drawLaidOut(p);
    } else if (!t.isEmpty()) {
        const int m = margin();
        const QRect area = contentsRect().adjusted(m, m, -m, -m);
        const Qt::LayoutDirection direction = t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        const int flags =
            int(QStyle::visualAlignment(direction, alignment())) | Qt::TextExpandTabs |
            (wordWrap() ? Qt::TextWordWrap : 0) |
            (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
        p.setFont(font());
        p.setPen(QPen(foreColor_, 1));
        p.drawText(area, flags, t);
    }
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace bw
