#include "store/Label.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <vector>

#include "platform/Twips.h"

namespace bw {

namespace {

// The labels whose size waits to be measured, in the order they asked.
std::vector<QPointer<Label>>& waiting() {
    static std::vector<QPointer<Label>> labels;
    return labels;
}

}  // namespace

QSize LabelTextSize(const QFontMetrics& fm, const QString& text, Qt::Alignment alignment) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int((QStyle::visualAlignment(direction, alignment) | Qt::TextExpandTabs) &
                          ~(Qt::AlignVCenter | Qt::AlignHCenter));
    return fm.boundingRect(0, 0, 2000, 2000, flags, text).size();
}

void DrawLabelText(QPainter& p, const QRect& area, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment alignment, bool wrap) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags =
        int(QStyle::visualAlignment(direction, alignment)) | Qt::TextExpandTabs |
        (wrap ? Qt::TextWordWrap : 0) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    p.setFont(font);
    p.setPen(QPen(colour, 1));
    p.drawText(area, flags, text);
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyGeometry();
}

QString Label::Caption() const {
    QString t = text();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void Label::SetCaption(const QString& caption) {
    QString t = caption;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setText(t);
    update();
    fit();
}

void Label::SetAlignment(int a) {
    alignment_ = a;
    Qt::Alignment h = a == 1 ? Qt::AlignRight : (a == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
    setAlignment(h | Qt::AlignTop);
    update();
}

void Label::SetBorderStyle(int s) {
    borderStyle_ = s;
    update();
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    setWordWrap(!a);
    fit();
}

void Label::SetFont(const QFont& f) {
    setFont(f);
    update();
    fit();
}

void Label::ApplyForeColor() {
    update();  // painted in the colour itself: no palette of its own to work out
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
    width_ = PixelsToTwips(s.width());
    height_ = PixelsToTwips(s.height());
    BoxControl::ApplyGeometry();
}

QSize Label::textSize() {
    // A plain text that does not wrap, with no frame, margin, indent, minimum size or buddy
    // (a label sized to its text) has the size hint of its bounding box in at most 2000 pixels,
    // measured without centring as the hint measures it. The hint itself measures three times, and
    // an empty text is measured differently before and after its first setText.
    const QString t = text();
    if (t.isEmpty() || wordWrap() || textFormat() != Qt::PlainText || frameWidth() != 0 ||
        margin() != 0 || indent() > 0 || buddy() || !minimumSize().isNull() ||
        contentsMargins() != QMargins() ||
        (textInteractionFlags() &
         (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return sizeHint();
    // As the hint: the style may set a window's font.
    ensurePolished();
    return LabelTextSize(fontMetrics(), t, alignment());
}

int Label::Width() const {
    // Reading the size measures a label that waits for it.
    const_cast<Label*>(this)->SettleSize();
    return width_;
}

int Label::Height() const {
    const_cast<Label*>(this)->SettleSize();
    return height_;
}

void Label::ApplyGeometry() {
    SettleSize();
    BoxControl::ApplyGeometry();
}

void Label::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}

void Label::PaintOn(QPainter& p) {
    // As QLabel paints a plain text, in the label's colour (enabled or not), with no style
    // and no palette in between.
    if (frameShape() != QFrame::NoFrame) drawFrame(&p);
    const QString t = text();
    if (!t.isEmpty()) {
        const int m = margin();
        DrawLabelText(p, contentsRect().adjusted(m, m, -m, -m), t, font(), foreColor_, alignment(),
                      wordWrap());
    }
    if (borderStyle_ == 1) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace bw
