#include "store/TextBox.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/LineBreaks.h"
#include "platform/Palettes.h"
#include "platform/Twips.h"
#include "store/Canvas.h"
#include "store/TextBoxEditor.h"

namespace bw {

namespace {

Qt::Alignment alignmentOf(int a) {
    if (a == 1) return Qt::AlignRight;
    if (a == 2) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// The text as an editor would give it back once set: the characters it keeps as line
// breaks are line breaks, a no-break space is a space.
QString asEditorGivesIt(QString t) {
    for (QChar& c : t) {
        const char16_t u = c.unicode();
        if (u < 0xA0) continue;
        if (u == 0xA0)
            c = u' ';
        else if (u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            c = u'\n';
    }
    return t;
}

// A layout that keeps its shaped glyphs once laid out: without it a layout drops them at its
// end, and every paint of the box (and of its lines under it) would shape the text anew.
std::unique_ptr<QTextLayout> keptLayout() {
    auto layout = std::make_unique<QTextLayout>();
    layout->setCacheEnabled(true);
    return layout;
}

// The frame qDrawShadeRect draws for a sunken box one pixel wide (a dark outline one pixel in
// from the bottom and right, a light one inside it at the top and left and outside it at the
// bottom and right), in rectangles filled: the same pixels, without a pen stroking each line;
// for a frame of five pixels or more each way.
void drawSunkenFrame(QPainter& p, const QRect& r, const QPalette& palette) {
    const int x1 = r.left(), y1 = r.top(), x2 = r.right(), y2 = r.bottom();
    const QColor dark = palette.dark().color(), light = palette.light().color();
    const auto fill = [&p](int left, int top, int right, int bottom, const QColor& c) {
        p.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), c);
    };
    fill(x1, y1, x2 - 1, y1, dark);
    fill(x1, y2 - 1, x2 - 1, y2 - 1, dark);
    fill(x1, y1 + 1, x1, y2 - 2, dark);
    fill(x2 - 1, y1 + 1, x2 - 1, y2 - 2, dark);
    fill(x1 + 1, y1 + 1, x2 - 2, y1 + 1, light);
    fill(x1 + 1, y1 + 2, x1 + 1, y2 - 2, light);
    fill(x1, y2, x2, y2, light);
    fill(x2, y1, x2, y2 - 1, light);
}

}  // namespace

// Draws each line of the editor's document as wide as the box draws it (lineFormat): a format
// of the document's layout only, no part of its text, its undo or a copy.
class TextBox::LineFit : public QSyntaxHighlighter {
public:
    LineFit(const TextBox* box, QTextDocument* document)
        : QSyntaxHighlighter(document), box_(box) {}

protected:
    void highlightBlock(const QString& text) override {
        QString paragraph = text;
        paragraph.remove(QChar::LineSeparator);
        const bool byRule = box_->ruled(paragraph);
        qsizetype start = 0;
        while (start <= text.size()) {
            qsizetype end = text.indexOf(QChar::LineSeparator, start);
            if (end < 0) end = text.size();
            const QTextCharFormat format = box_->lineFormat(text.mid(start, end - start), byRule);
            if (!format.properties().isEmpty()) setFormat(int(start), int(end - start), format);
            start = end + 1;
        }
    }

private:
    const TextBox* box_;
};

TextBox::TextBox(QWidget* parent) : QFrame(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    setLineWidth(1);
    ApplyGeometry();
}

QString TextBox::Text() const {
    keep();
    return text_;
}

void TextBox::keep() const {
    if (textKept_) return;
    plain_ = TextBoxEditor::WithoutSoftBreaks(editor_->document()->toRawText());
    text_ = plain_;
    text_.replace(u'\n', QStringLiteral("\r\n"));
    textKept_ = true;
}

void TextBox::SetText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    keep();
    if (t == plain_) return;
    if (editor_) {
        editor_->setPlainText(t);
        wrapEditor();
        editor_->document()->clearUndoRedoStacks();
        applyAlignment();
        if (!editor_->hasFocus()) editor_->ShowFirstLine();
        return;
    }
    plain_ = asEditorGivesIt(std::move(t));
    text_ = plain_;
    text_.replace(u'\n', QStringLiteral("\r\n"));
    update();
}

void TextBox::SetAlignment(int a) {
    alignment_ = a;
    if (editor_) {
        applyAlignment();
        fitEditorPage();
        editor_->AlignmentChanged();
    } else {
        update();
    }
}

void TextBox::applyAlignment() {
    const Qt::Alignment al = alignmentOf(alignment_);
    QTextDocument* doc = editor_->document();
    QTextOption opt = doc->defaultTextOption();
    if (opt.alignment() != al) {
        // Setting the option lays the whole document out again, even when it is the same.
        opt.setAlignment(al);
        doc->setDefaultTextOption(opt);
    }
    // Text already present keeps per-block formats; align those too.
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(al);
    c.mergeBlockFormat(bf);
}

void TextBox::SetBorderStyle(int s) {
    borderStyle_ = s;
    const QFrame::Shape shape = s == 1 ? QFrame::Box : QFrame::NoFrame;
    if (shape == frameShape()) return;  // a box being loaded is told the frame it has
    setFrameShape(shape);
    if (editor_) editor_->setFrameShape(shape);
}

void TextBox::SetBackColor(const QColor& c) {
    backColor_ = c;
    applyPalette();
}

void TextBox::SetLocked(bool l) {
    locked_ = l;
    setCursor(l ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (editor_) editor_->setReadOnly(l);
}

void TextBox::ApplyForeColor() {
    applyPalette();
}

void TextBox::applyPalette() {
    // The box paints its ground and text in its colours itself; only an editor needs them
    // in a palette.
    if (!editor_) {
        update();
        return;
    }
    QPalette p = editor_->palette();
    p.setColor(QPalette::Base, backColor_);
    p.setColor(QPalette::Window, backColor_);
    p.setColor(QPalette::Text, foreColor_);
    p.setColor(QPalette::WindowText, foreColor_);
    SetPaletteIfChanged(editor_, p);
}

bool TextBox::HoldsSeveralLines() const {
    const QFontMetrics fm(font());
    const int frame = 2 * frameWidth() + 2 * kMargin;
    return height() - frame >= 2 * fm.lineSpacing();
}

QTextEdit* TextBox::Editor() {
    return makeEditor();
}

TextBoxEditor* TextBox::makeEditor(Qt::FocusReason reason) {
    if (editor_) return editor_;
    auto* editor = new TextBoxEditor(this);
    editor->setGeometry(rect());
    for (QScrollBar* bar : {editor->verticalScrollBar(), editor->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { refreshSpill(); });
    editor->setReadOnly(locked_);
    editor->setPlainText(plain_);
    editor_ = editor;
    lineFit_ = new LineFit(this, editor->document());
    wrapEditor();
    lineFit_->rehighlight();  // now rather than once the event loop turns
    editor->document()->clearUndoRedoStacks();
    applyPalette();
    applyAlignment();
    textKept_ = false;
    fitEditorPage();
    // Every change of the text, typed or set, passes through the document.
    connect(editor->document(), &QTextDocument::contentsChanged, this, [this] {
        textKept_ = false;
        // The editor breaks its lines where the box and the paper do, once the change (an
        // undo or redo too) is over, as a part of it for the next undo.
        if (!wrapping_ && !wrapQueued_) {
            wrapQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    wrapQueued_ = false;
                    wrapEditor();
                    refreshSpill();
                },
                Qt::QueuedConnection);
        }
        update();  // the lines that run past the bottom follow the text
    });
    for (const QPointer<QObject>& w : watchers_) {
        if (!w) continue;
        editor->installEventFilter(w);
        editor->viewport()->installEventFilter(w);
    }
    editor->show();
    // Shown, the editor scrolls to its cursor at the start: back to where the box showed the
    // text, before the press that made it finds its place.
    editor->ShowFirstLine();
    if (QApplication::focusWidget() == this) editor->setFocus(reason);
    setFocusProxy(editor);
    return editor;
}

void TextBox::WatchEvents(QObject* filter) {
    installEventFilter(filter);
    watchers_ << filter;
    if (editor_) {
        editor_->installEventFilter(filter);
        editor_->viewport()->installEventFilter(filter);
    }
}

TextBox* TextBox::Owning(QObject* o, Part* part) {
    Part found = Part::None;
    TextBox* box = nullptr;
    if ((box = qobject_cast<TextBox*>(o))) {
        found = Part::Box;
    } else if (auto* editor = qobject_cast<TextBoxEditor*>(o)) {
        box = qobject_cast<TextBox*>(editor->parent());
        found = Part::Editor;
    } else if (auto* editor = o ? qobject_cast<TextBoxEditor*>(o->parent()) : nullptr;
               editor && editor->viewport() == o) {
        box = qobject_cast<TextBox*>(editor->parent());
        found = Part::Viewport;
    }
    if (part) *part = box ? found : Part::None;
    return box;
}

double TextBox::breakWidth() const {
    // The stored width when the box was placed by it, more exact than its pixels.
    const double placed = TwipsToPixelsF(Width());
    const double pixels = std::fabs(placed - width()) <= 1 ? placed : width();
    return pixels / zoom_;
}

void TextBox::SetPaperScale(double zoom, double paperRatio) {
    if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1;
    if (!(paperRatio > 0) || !std::isfinite(paperRatio)) paperRatio = 0;
    if (zoom == zoom_ && paperRatio == paperRatio_) return;
    zoom_ = zoom;
    paperRatio_ = paperRatio;
    wrapEditor();
    if (lineFit_) lineFit_->rehighlight();
    refreshSpill();
    update();
}

void TextBox::SetWrapped(bool wrapped) {
    if (wrapped == wrapped_) return;
    wrapped_ = wrapped;
    wrapEditor();
    if (lineFit_) lineFit_->rehighlight();
    refreshSpill();
    update();
}

const PaperMeasure& TextBox::paper() const {
    QFont design = font();
    design.setPointSizeF(design.pointSizeF() / zoom_);
    paper_.SetFont(design, paperRatio_);
    return paper_;
}

QStringList TextBox::paragraphLines(const QString& paragraph) const {
    // Measured as the paper measures: the font at the format's size fitted as the printer
    // fits it to the sample's share of the paper, against the box's width on paper. A
    // paragraph surely one line is one line by the rule too, and one the paper does not
    // break at all.
    if (!wrapped_ || !ruled(paragraph)) return {paragraph};
    const PaperMeasure& measure = paper();
    return measure.Lines(paragraph, measure.PaperWidth(breakWidth()));
}

double TextBox::screenScale() const {
    return logicalDpiX() / 96.0 * zoom_;
}

double TextBox::screenWidth(const QString& paragraph) const {
    if (!screenWidthKept(paragraph)) {
        // As the box's layout sets it (oneLineAsSet), so that both tell the same.
        QTextLayout layout(paragraph, font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        keepScreenWidth(paragraph, line.isValid() ? line.horizontalAdvance() : 0);
    }
    return screenMeasured_.width;
}

void TextBox::keepScreenWidth(const QString& paragraph, double width) const {
    screenMeasured_ = {paragraph, font(), logicalDpiX(), width};
}

bool TextBox::screenWidthKept(const QString& paragraph) const {
    const ScreenMeasured& m = screenMeasured_;
    return !m.text.isNull() && m.text == paragraph && m.dpi == logicalDpiX() && m.font == font() &&
           m.font.resolveMask() == font().resolveMask();
}

double TextBox::naturalWidth(const QString& line) const {
    // A line of nothing a layout sets apart (spaces it leaves out at a line's end, tabs it
    // sets in columns, controls) measures in a layout's line as on its own.
    const bool plainRun = std::none_of(line.cbegin(), line.cend(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control ||
               c.category() == QChar::Other_Format;
    });
    if (plainRun && screenWidthKept(line)) return screenMeasured_.width;
    return QFontMetricsF(font()).horizontalAdvance(line);
}

bool TextBox::ruled(const QString& paragraph) const {
    const PaperMeasure& measure = paper();
    return !measure.SurelyOneLine(paragraph, screenWidth(paragraph), screenScale(),
                                  measure.PaperWidth(breakWidth()));
}

double TextBox::lineScale(const QString& line, bool ruled) const {
    const double room = contentsRect().width() - 2 * kMargin - kFitSlack;
    const PaperMeasure& measure = paper();
    const double natural = naturalWidth(line);
    if (!(natural > 0)) return 1;
    if (!ruled) return natural <= room ? 1 : room / natural;
    // The line as wide a share of the box as on paper; one the paper keeps inside the box
    // never wider than the room inside. One the paper prints past the box's side (a token
    // wider than the box) runs past it as far, never squeezed.
    const double pixels = breakWidth() * zoom_;
    const double onPaper = measure.LineWidth(line), paperWidth = measure.PaperWidth(breakWidth());
    double wide = onPaper * pixels / paperWidth;
    if (!(onPaper > paperWidth && TokenLength(line, 0) == line.size())) wide = std::min(wide, room);
    return wide > 0 ? wide / natural : 1;
}

QTextCharFormat TextBox::lineFormat(const QString& line, bool ruled) const {
    QTextCharFormat format;
    const double scale = lineScale(line, ruled);
    if (std::fabs(scale - 1) >= 0.0005) {
        format.setFontLetterSpacingType(QFont::PercentageSpacing);
        format.setFontLetterSpacing(100 * scale);
    }
    return format;
}

bool TextBox::Lines::For(const Lines& other) const {
    return text == other.text && breakWidth == other.breakWidth && zoom == other.zoom &&
           paperRatio == other.paperRatio && room == other.room && dpi == other.dpi &&
           area == other.area && alignment == other.alignment && wrapped == other.wrapped &&
           font == other.font && font.resolveMask() == other.font.resolveMask();
}

const QTextLayout& TextBox::laidOut(QRectF* extent) const {
    const QRectF area = QRectF(contentsRect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    Lines now;
    now.text = plain_;
    now.font = font();
    now.breakWidth = breakWidth();
    now.zoom = zoom_;
    now.paperRatio = paperRatio_;
    now.room = contentsRect().width();
    now.dpi = logicalDpiX();
    now.area = area;
    now.alignment = alignment_;
    now.wrapped = wrapped_;
    if (lines_.For(now) && layout_) {
        *extent = extent_;
        return *layout_;
    }
    QTextOption option(alignmentOf(alignment_));
    option.setWrapMode(QTextOption::NoWrap);
    auto layout = keptLayout();
    // Most boxes hold one short paragraph, one line on paper for certain and drawn as the
    // screen's font sets it: told from the screen's own layout of it, which is drawn.
    qreal bottom = 0;
    if (oneLineAsSet(*layout, option, area, &bottom)) {
        now.lines << plain_;
    } else {
        // Each line the rule gives ends in a line separator, as the editor's document has
        // them. Each line drawn as wide as the paper prints it, as the editor draws it
        // (LineFit).
        int at = 0;
        for (const QString& paragraph : plain_.split(u'\n')) {
            const bool byRule = ruled(paragraph);
            for (const QString& line : paragraphLines(paragraph)) {
                const QTextCharFormat format = lineFormat(line, byRule);
                if (!format.properties().isEmpty())
                    now.formats.append({at, int(line.size()), format});
                at += int(line.size()) + 1;
                now.lines << line;
            }
        }
        layout = keptLayout();
        layout->setText(now.lines.join(QChar::LineSeparator));
        layout->setFont(font());
        layout->setTextOption(option);
        layout->setFormats(now.formats);
        layout->beginLayout();
        qreal y = area.top();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(std::max<qreal>(area.width(), 0));
            line.setPosition(QPointF(area.left(), y));
            y += line.height();
        }
        layout->endLayout();
        bottom = y;
    }
    // From the top of the first line to the bottom of the last, across the leftmost and the
    // rightmost ink of any line: a line wider than the box reaches past its side.
    extent_ = QRectF(area.left(), area.top(), 0, bottom - area.top());
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QRectF line = layout->lineAt(i).naturalTextRect();
        if (line.left() < extent_.left()) extent_.setLeft(line.left());
        if (line.right() > extent_.right()) extent_.setRight(line.right());
    }
    lines_ = std::move(now);
    layout_ = std::move(layout);
    *extent = extent_;
    return *layout_;
}

bool TextBox::oneLineAsSet(QTextLayout& layout, const QTextOption& option, const QRectF& area,
                           qreal* bottom) const {
    if (plain_.isEmpty() || plain_.contains(u'\n')) return false;
    layout.setText(plain_);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setFormats({});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::max<qreal>(area.width(), 0));
    line.setPosition(area.topLeft());
    const double room = contentsRect().width() - 2 * kMargin - kFitSlack;
    keepScreenWidth(plain_, line.horizontalAdvance());
    const bool asSet = screenMeasured_.width <= room && !ruled(plain_);
    *bottom = area.top() + line.height();
    layout.endLayout();
    return asSet;
}

QStringList TextBox::ShownLines() const {
    keep();
    QStringList lines;
    if (plain_.isEmpty()) return lines;
    for (const QString& paragraph : plain_.split(u'\n')) lines << paragraphLines(paragraph);
    return lines;
}

void TextBox::wrapEditor() {
    if (!editor_ || wrapping_) return;
    wrapping_ = true;
    QTextDocument* doc = editor_->document();
    // An undo or redo that stopped at a text whose soft breaks the rule does not give went
    // only part of the way (breaks put in by a step of their own): it goes on to the step
    // the breaks were put in for, rather than putting them in again as a new step.
    const int redo = doc->availableRedoSteps();
    if (!softBreaksHold()) {
        if (redo > redoSeen_)
            while (!softBreaksHold() && doc->isUndoAvailable()) doc->undo();
        else if (redo < redoSeen_)
            while (!softBreaksHold() && doc->isRedoAvailable()) doc->redo();
    }
    QTextCursor edit(doc);
    bool editing = false;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString raw = block.text();
        // Where the block's soft breaks are and where the rule puts them, as offsets into
        // the block's text without them.
        QString plain;
        std::vector<int> have;
        for (QChar c : raw) {
            if (c == QChar::LineSeparator)
                have.push_back(int(plain.size()));
            else
                plain += c;
        }
        std::vector<int> want;
        int at = 0;
        const QStringList lines = paragraphLines(plain);
        for (int i = 0; i + 1 < lines.size(); ++i) want.push_back(at += int(lines[i].size()));
        if (have == want) continue;
        // The changes from the end backwards, so that the offsets before them hold.
        std::vector<std::pair<int, bool>> changes;  // offset, insert
        for (int h : have)
            if (!std::binary_search(want.begin(), want.end(), h)) changes.emplace_back(h, false);
        for (int w : want)
            if (!std::binary_search(have.begin(), have.end(), w)) changes.emplace_back(w, true);
        std::sort(changes.begin(), changes.end());
        if (!editing) {
            edit.joinPreviousEditBlock();
            editing = true;
        }
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
            const int before =
                int(std::lower_bound(have.begin(), have.end(), c->first) - have.begin());
            edit.setPosition(block.position() + c->first + before);
            if (c->second)
                edit.insertText(QString(QChar::LineSeparator));
            else
                edit.deleteChar();
        }
    }
    if (editing) edit.endEditBlock();
    redoSeen_ = doc->availableRedoSteps();
    wrapping_ = false;
    // A line broken anew may take the cursor to a line the editor does not show yet.
    if (editing && editor_->hasFocus()) editor_->ensureCursorVisible();
}

bool TextBox::softBreaksHold() const {
    QTextDocument* doc = editor_->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString raw = block.text();
        QString plain = raw;
        plain.remove(QChar::LineSeparator);
        if (paragraphLines(plain).join(QChar::LineSeparator) != raw) return false;
    }
    return true;
}

int TextBox::EditorPosition(int plainPosition) {
    QTextEdit* editor = Editor();
    const QString raw = editor->document()->toRawText();
    int plain = 0;
    int i = 0;
    for (; i < raw.size(); ++i) {
        if (raw[i] == QChar::LineSeparator) continue;
        if (plain == plainPosition) break;
        ++plain;
    }
    return i;
}

QString TextBox::SelectedText() const {
    if (!editor_) return QString();
    return TextBoxEditor::WithoutSoftBreaks(editor_->textCursor().selectedText());
}

QRect TextBox::SpillRect() const {
    return spill_.isEmpty() ? QRect() : spill_.translated(pos());
}

void TextBox::PaintSpill(QPainter& p) const {
    keep();
    QRectF extent;
    const QTextLayout& layout = laidOut(&extent);
    p.setPen(foreColor_);
    layout.draw(&p, QPointF());
}

QRect TextBox::spillNow() const {
    keep();
    if (plain_.isEmpty()) return QRect();
    QRectF extent;
    laidOut(&extent);
    return spillOutside(extent);
}

bool TextBox::FindSpill(QRect* before) {
    const QRect spill = spillNow();
    if (spill == spill_) return false;
    if (before) *before = SpillRect();
    spill_ = spill;
    if (auto* canvas = qobject_cast<Canvas*>(parentWidget()))
        canvas->SetSpill(this, !spill.isEmpty());
    return true;
}

void TextBox::updateSpillArea(const QRect& inBox, const QPoint& at) const {
    if (inBox.isEmpty()) return;
    if (QWidget* canvas = parentWidget()) canvas->update(inBox.translated(at));
}

bool TextBox::EditorScrolled() const {
    if (!editor_) return false;
    const QScrollBar* down = editor_->verticalScrollBar();
    const QScrollBar* across = editor_->horizontalScrollBar();
    return down->value() > down->minimum() || across->value() != editor_->Home();
}

QRect TextBox::spillOutside(const QRectF& extent) const {
    // An editor scrolled shows the lines the canvas would show outside the box: while it is,
    // the box is a text box that scrolls, and nothing is shown twice.
    if (EditorScrolled()) return QRect();
    const int bottom = int(std::ceil(extent.bottom()));
    QRect spill = bottom > height() ? QRect(0, height(), width(), bottom - height()) : QRect();
    // A line wider than the room inside runs past the box's side, as far as on paper.
    const QRectF room = QRectF(contentsRect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (extent.left() < room.left() || extent.right() > room.right()) {
        const int left = std::min(0, int(std::floor(extent.left())));
        const int right = std::max(width(), int(std::ceil(extent.right())));
        spill |= QRect(left, 0, right - left, std::max(bottom, height()));
    }
    return spill;
}

void TextBox::fitEditorPage() {
    if (!editor_) return;
    keep();
    QRectF extent;
    laidOut(&extent);
    const QRectF room = QRectF(contentsRect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    editor_->SetPageWidth(alignment_ != 0 && extent.width() > room.width()
                              ? int(std::ceil(extent.width())) + 2 * kMargin
                              : 0);
}

void TextBox::refreshSpill() {
    if (!editor_) return;  // the box finds them as it paints
    fitEditorPage();
    noteSpill(spillNow());
    updateSpillArea(spill_, pos());  // the lines there may have changed in the same place
}

void TextBox::noteSpill(const QRect& spill) {
    if (spill == spill_) return;
    updateSpillArea(spill_, pos());
    spill_ = spill;
    updateSpillArea(spill_, pos());
    if (auto* canvas = qobject_cast<Canvas*>(parentWidget()))
        canvas->SetSpill(this, !spill.isEmpty());
}

void TextBox::paintEvent(QPaintEvent*) {
    // The box fills its own ground rather than filling automatically: an opaque child is cut
    // out of its parent's paint region, and a canvas with a hundred holes paints through a
    // clip of a hundred rectangles per line, megabytes of it. Ground, frame and text are
    // painted by one painter.
    QPainter p(this);
    p.fillRect(rect(), backColor_);
    // The frame a sunken box frame draws, without the style option it would fill for it.
    if (frameShape() == QFrame::Box) {
        const QRect frame = frameRect();
        if (frameShadow() == QFrame::Sunken && lineWidth() == 1 && midLineWidth() == 0 &&
            frame.width() >= 5 && frame.height() >= 5 && devicePixelRatio() == 1)
            drawSunkenFrame(p, frame, palette());
        else
            qDrawShadeRect(&p, frame, palette(), frameShadow() == QFrame::Sunken, lineWidth(),
                           midLineWidth());
    }
    keep();
    if (plain_.isEmpty()) {
        noteSpill(QRect());
        return;
    }
    // Lines that run past the bottom are shown by the canvas under the box, where the paper
    // prints them; the editor, when the box has one, shows those inside.
    QRectF extent;
    const QTextLayout& layout = laidOut(&extent);
    noteSpill(spillOutside(extent));
    if (editor_) return;
    p.setClipRect(contentsRect());
    p.setPen(foreColor_);
    layout.draw(&p, QPointF());
}

void TextBox::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    if (editor_) editor_->setGeometry(rect());
    if (e->size().width() != e->oldSize().width()) {
        wrapEditor();
        if (lineFit_) lineFit_->rehighlight();
    }
    refreshSpill();
}

void TextBox::changeEvent(QEvent* e) {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        wrapEditor();
        if (lineFit_) lineFit_->rehighlight();
        refreshSpill();
    }
}

void TextBox::moveEvent(QMoveEvent* e) {
    QFrame::moveEvent(e);
    updateSpillArea(spill_, e->oldPos());
    updateSpillArea(spill_, pos());
}

void TextBox::hideEvent(QHideEvent* e) {
    QFrame::hideEvent(e);
    updateSpillArea(spill_, pos());
}

void TextBox::showEvent(QShowEvent* e) {
    QFrame::showEvent(e);
    updateSpillArea(spill_, pos());
}

TextBox::~TextBox() {
    // The canvas forgets the box by itself; the lines it showed under it go.
    updateSpillArea(spill_, pos());
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QFrame::focusInEvent(e);
    if (editor_)
        editor_->setFocus(e->reason());
    else
        makeEditor(e->reason());
}

void TextBox::passMouse(QMouseEvent* e) {
    makeEditor()->HandleBoxMouse(e);
}

void TextBox::mousePressEvent(QMouseEvent* e) {
    passMouse(e);
}

void TextBox::mouseMoveEvent(QMouseEvent* e) {
    if (editor_) passMouse(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    if (editor_) passMouse(e);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    passMouse(e);
}

}  // namespace bw
