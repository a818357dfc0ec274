/*
 * Hosts the editing widget a text box puts over itself. It takes the box's frame, margin and mouse
 * tracking. The `home_` flag, kept current by the horizontal scroll bar's `valueChanged` and read
 * in `rangeChanged`, lets a change of document width move the view only while it rests at `Home`.
 * Keys, paste and copy translate between the document's line separators and the box's plain text.
 * Painting adds edge marks only when the box reports the editor scrolled.
 */
#include "store/TextBoxEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "store/BoxTabRing.h"
#include "store/TextBox.h"

namespace bw {

TextBoxEditor::TextBoxEditor(TextBox* box) : QTextEdit(box), box_(box) {
    setObjectName(QStringLiteral("editor"));
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);  // the width the lines are aligned in
    setWordWrapMode(QTextOption::NoWrap);     // the box breaks the lines
    // The document margin is the box's own `kMargin`, so the editor's text lines up with the box's
    // margins.
    document()->setDocumentMargin(TextBox::kMargin);
    setFrameShape(box->frameShape());
    setLineWidth(1);
    setAutoFillBackground(true);
    // The designer follows the mouse over the box without a button down.
    setMouseTracking(box->hasMouseTracking());
    // The viewport tracks too, because `QTextEdit` receives its mouse events through its viewport,
    // not through itself.
    viewport()->setMouseTracking(box->hasMouseTracking());
    QScrollBar* across = horizontalScrollBar();
    // Emitted before the value is bound to the new range: home_ still tells where it was.
    connect(across, &QScrollBar::rangeChanged, this, [this] { rangeChanged(); });
    // Every change of value sets `home_` again, so a scroll to the cursor clears it and a return
    // to `Home` sets it. `rangeChanged` then snaps back only when the view was already there.
    connect(across, &QScrollBar::valueChanged, this, [this](int v) { home_ = v == Home(); });
}

// With a range of 0 to 120, alignment 1 gives 120, alignment 2 gives 60, and any other value gives
// 0. A range of 0 to 7 centred gives 3, because the division is integer.
int TextBoxEditor::Home() const {
    const QScrollBar* across = horizontalScrollBar();
    const int alignment = box_->Alignment();
    if (alignment == 1) return across->maximum();
    if (alignment == 2) return across->minimum() + (across->maximum() - across->minimum()) / 2;
    return across->minimum();
}

// A width no wider than the viewport aligns lines in the visible width. A wider one fixes the
// layout width in pixels, which gives the scroll bar the range `Home` works in. Each setter runs
// only when its value differs.
void TextBoxEditor::SetPageWidth(int width) {
    if (width <= viewport()->width()) {
        if (lineWrapMode() != QTextEdit::WidgetWidth) setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    if (lineWrapMode() != QTextEdit::FixedPixelWidth) setLineWrapMode(QTextEdit::FixedPixelWidth);
    if (lineWrapColumnOrWidth() != width) setLineWrapColumnOrWidth(width);
}

void TextBoxEditor::rangeChanged() {
    // Suppose a right-aligned box rests at maximum 80 and the range grows to 120. `home_` is still
    // true, so the value moves to 120 and the line ends stay at the right edge.
    if (home_) horizontalScrollBar()->setValue(Home());
}

void TextBoxEditor::AlignmentChanged() {
    // While focused, the current scroll is kept. `home_` is then measured against the new `Home`,
    // so later width changes snap back only if the view already stands there.
    if (!hasFocus()) horizontalScrollBar()->setValue(Home());
    home_ = horizontalScrollBar()->value() == Home();
}

void TextBoxEditor::HandleBoxMouse(QMouseEvent* e) {
    // The event's position is in box coordinates. Mapping it into the viewport and rebuilding the
    // event with the same buttons, modifiers and device lets `QTextEdit` place the cursor as for a
    // click on itself.
    const QPointF at = viewport()->mapFrom(box_, e->position());
    QMouseEvent here(e->type(), at, e->scenePosition(), e->globalPosition(), e->button(),
                     e->buttons(), e->modifiers(), e->pointingDevice());
    switch (e->type()) {
        case QEvent::MouseButtonPress:
            mousePressEvent(&here);
            break;
        case QEvent::MouseMove:
            mouseMoveEvent(&here);
            break;
        case QEvent::MouseButtonRelease:
            mouseReleaseEvent(&here);
            break;
        case QEvent::MouseButtonDblClick:
            mouseDoubleClickEvent(&here);
            break;
        default:
            break;
    }
    // The acceptance set on the copy is carried back, so the box's own handling sees whether the
    // editor took the event.
    e->setAccepted(here.isAccepted());
}

QString TextBoxEditor::WithoutSoftBreaks(QString text) {
    // Soft breaks go first and are dropped outright, so none becomes a space or newline. For
    // example, "a", U+2028, "b", U+2029, "c" gives "ab\nc".
    text.remove(QChar::LineSeparator);
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == 0xA0)
            c = u' ';
        else if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            c = u'\n';
    }
    return text;
}

void TextBoxEditor::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // A tab never goes into a value (Ctrl+Tab would type one); Enter types nothing in a
    // box of one line.
    if ((enter && !box_->HoldsSeveralLines()) || e->text().contains(u'\t')) {
        e->accept();
        return;
    }
    // Backspace and Delete at a soft break take the character beyond it: the break itself
    // would only come back.
    const bool back = e->matches(QKeySequence::Backspace) ||
                      (e->key() == Qt::Key_Backspace && e->modifiers() == Qt::NoModifier);
    const bool forward = e->matches(QKeySequence::Delete);
    QTextCursor c = textCursor();
    if ((back || forward) && !c.hasSelection()) {
        QTextDocument* doc = document();
        const int at = c.position();
        // Stepping over the separator makes `QTextEdit` delete the real character. Take "ab", a
        // soft break and "c": at position 3, the cursor moves to 2 and Backspace removes "b". At
        // position 2, Delete moves to 3 and removes "c". The `at > 0` test keeps position 0 from
        // reading before the text.
        if (back && at > 0 && doc->characterAt(at - 1) == QChar::LineSeparator) {
            c.setPosition(at - 1);
            setTextCursor(c);
        } else if (forward && doc->characterAt(at) == QChar::LineSeparator) {
            c.setPosition(at + 1);
            setTextCursor(c);
        }
    }
    QTextEdit::keyPressEvent(e);
}

QMimeData* TextBoxEditor::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    // Only plain text is offered. The selection's block breaks (U+2029) become "\n", and soft
    // breaks are dropped.
    data->setText(WithoutSoftBreaks(textCursor().selectedText()));
    return data;
}

void TextBoxEditor::focusOutEvent(QFocusEvent* e) {
    QTextEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) ShowFirstLine();
}

void TextBoxEditor::ShowFirstLine() {
    // `home_` is set directly because `setValue` emits nothing when the value is already at
    // `Home`, which would leave a stale flag.
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(Home());
    home_ = true;
}

bool TextBoxEditor::focusNextPrevChild(bool next) {
    // The box's neighbour is tried first; Qt's default focus chain decides only when there is
    // none.
    return FocusNeighbourBox(box_, next) || QTextEdit::focusNextPrevChild(next);
}

void TextBoxEditor::insertFromMimeData(const QMimeData* source) {
    // Data without text gets `QTextEdit`'s default handling.
    if (!source || !source->hasText()) return QTextEdit::insertFromMimeData(source);
    QString t = source->text();
    t.replace(u'\t', u' ');
    t.replace(QChar::LineSeparator, u'\n');  // a separator in the document is a soft break
    if (!box_->HoldsSeveralLines()) {
        // "\r\n" is replaced before a lone "\r" or "\n", so one Windows line break becomes one
        // space, not two.
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        t.replace(u'\r', u' ');
        t.replace(u'\n', u' ');
    }
    textCursor().insertText(t);
}

namespace {

// A red arrow at the edge `x` of the view (pointing out of it, `side` -1 left, 1 right), half
// way down a line cut there.
void MarkCut(QPainter& p, qreal x, const QRectF& line, int side) {
    // The half-height is the smaller of 4 and a third of the line: a 9-pixel line gives 3, and a
    // 15-pixel line gives 4. The base sits 5 pixels inward, so with side -1 at x 0 the base is at
    // 5 and the tip at 0.
    const qreal half = std::min<qreal>(4, line.height() / 3);
    const qreal mid = line.center().y();
    const qreal base = x - side * 5;
    const QPointF arrow[3] = {{base, mid - half}, {base, mid + half}, {x, mid}};
    p.drawPolygon(arrow, 3);
}

}  // namespace

void TextBoxEditor::paintEvent(QPaintEvent* e) {
    QTextEdit::paintEvent(e);
    // Not scrolled, the canvas shows beside the box what runs past its side.
    if (!box_->EditorScrolled()) return;
    QPainter p(viewport());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Qt::red));
    const QRectF view = viewport()->rect();
    // Layout positions are in document coordinates; subtracting the scroll values turns them into
    // viewport coordinates.
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout) continue;
        const QPointF at = layout->position() + scrolled;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QRectF line = layout->lineAt(i).naturalTextRect().translated(at);
            // Lines wholly above or below the view get no mark. The 0.5-pixel tolerance keeps a
            // line that only touches an edge from being marked through rounding.
            if (line.bottom() <= view.top() || line.top() >= view.bottom()) continue;
            if (line.left() < view.left() - 0.5) MarkCut(p, view.left(), line, -1);
            if (line.right() > view.right() + 0.5) MarkCut(p, view.right(), line, 1);
        }
    }
}

void TextBoxEditor::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    viewport()->update();
}

}  // namespace bw
