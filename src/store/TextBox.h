#pragma once
// A text box on the canvas: several lines, aligned left, right or centred, with or without a
// frame. Its text uses CR LF between lines, as values are stored and printed.
//
// A format can hold hundreds of boxes, and most are only looked at: a box paints its own
// text, and makes its editor (TextBoxEditor, filling the box) the first time it takes the
// focus, is clicked or is asked for it. From then on the editor holds the text and takes the
// keys, the focus and the mouse; the box keeps the look (font, colours, frame, alignment) and
// the editor follows it. Whoever watches a box's events watches all three parts through
// WatchEvents, and tells them apart with Owning.

#include <QFrame>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextLayout>
#include <memory>

#include "platform/PaperMeasure.h"
#include "store/BoxControl.h"

class QPainter;
class QTextEdit;
class QTextLayout;

namespace bw {

class TextBoxEditor;

class TextBox : public QFrame, public BoxControl {
    Q_OBJECT
public:
    // Pixels between the frame and the text.
    static constexpr int kMargin = 1;

    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    BoxKind Kind() const override { return kTextBox; }
    QWidget* Widget() override { return this; }

    // The text with CR LF between lines. Kept from one change of the editor's document to
    // the next: printing, saving and calculating read it many times per bill.
    QString Text() const;
    void SetText(const QString& text);

    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    // 0 none, 1 single line.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int s);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& c);
    bool Locked() const { return locked_; }
    void SetLocked(bool l);
    // True when the box is high enough for two lines of its font: only there does Enter
    // start a new line.
    bool HoldsSeveralLines() const;

    // The box's editor, made now if the box has none yet (its cursor, selection, undo).
    QTextEdit* Editor();
    bool HasEditor() const { return editor_ != nullptr; }

    // The lines the box lays its text out in, as it shows them: those inside the box and
    // those that run past its bottom, which the canvas shows under it (SpillRect), as the
    // paper prints them there. They break where the paper's lines do (platform/LineBreaks.h,
    // measured in the box's font against its width); the editor shows the same lines, with
    // a soft break (a line separator, never part of Text()) where a paragraph wraps. On the
    // canvas and in the editor alike, each line the rule breaks is drawn as wide a share of
    // the box as the paper prints it (its letters spaced closer or wider than the screen's
    // font spaces them). A line the paper keeps inside the box is drawn no wider than the room
    // inside the frame, so that every character shows whole and the editor does not scroll
    // sideways for it; a line the paper prints past the box's side (a token wider than the
    // box) is drawn as far past it, the canvas showing the part outside (SpillRect).
    QStringList ShownLines() const;
    // How the box measures its lines as the paper does: `zoom` is the canvas's zoom of its
    // font and width (MainForm::FontScale), `paperRatio` the paper's twips per twip of the
    // format's design frame (0: the paper keeps the design font size). The lines are then
    // measured at the size the printer's font is fitted to. 1 and 0 unless set.
    void SetPaperScale(double zoom, double paperRatio);
    // Whether the paper breaks the box's paragraphs into lines (its data type prints free
    // text); one that prints in cells, or nothing, keeps each paragraph one line, without
    // the rule. True unless set.
    void SetWrapped(bool wrapped);
    // The position in the editor's document of a position in the text with "\n" between its
    // lines (soft breaks skipped); makes the editor.
    int EditorPosition(int plainPosition);
    // The editor's selection with "\n" between lines, without soft breaks; empty without one.
    QString SelectedText() const;
    // Where the lines that run past the bottom, and the parts of lines that run past a side,
    // show, in the canvas's coordinates: the band under the box, and one across the lines'
    // whole width when a line is wider than the box; empty when the text stays inside the
    // box, and while the editor is scrolled (EditorScrolled). Known once the box has been
    // painted.
    QRect SpillRect() const;
    // Whether the box's editor shows its text scrolled down or sideways (to its cursor): it
    // then shows what lies outside the box itself, the canvas none of it, and marks where a
    // line is cut at its edges.
    bool EditorScrolled() const;
    // Paints the text as the box lays it out, in the box's coordinates, for the canvas to
    // show the part outside the box (clipped to SpillRect).
    void PaintSpill(QPainter& p) const;
    // Lays the text out (or takes the layout kept) and notes where it runs past the bottom,
    // for the canvas as it paints, before the box paints itself; asks for no painting. True
    // when SpillRect changed, `before` then receiving what it was.
    bool FindSpill(QRect* before);

    // Installs an event filter on the box now and on its editor and the editor's viewport
    // when they are made. Keys, input methods and the focus arrive at the editor; the
    // mouse at the viewport, or at the box for the press that made the editor.
    void WatchEvents(QObject* filter);
    // The part of a text box that an object is.
    enum class Part { None, Box, Editor, Viewport };
    // The text box that an object belongs to (the box, its editor or the editor's
    // viewport), and which part it is; null and Part::None for anything else.
    static TextBox* Owning(QObject* o, Part* part = nullptr);

protected:
    void ApplyForeColor() override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // A new font breaks the editor's lines again.
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // The focus passes on to the editor, made now.
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Makes the editor when there is none; if the box has the focus, the editor takes it
    // for the reason given.
    TextBoxEditor* makeEditor(Qt::FocusReason reason = Qt::OtherFocusReason);
    void applyPalette();
    void applyAlignment();
    // Reads the editor's document into plain_ (as the editor gives it) and text_ (CR LF)
    // when it changed since the last read.
    void keep() const;
    // The mouse events of a press the box itself received go on to the editor.
    void passMouse(QMouseEvent* e);
    // The width the lines are broken against: the box's, as the paper breaks against the
    // box's width; in pixels of the design size.
    double breakWidth() const;
    // How the paper measures the box's text, set for its font and paper as they are now.
    const PaperMeasure& paper() const;
    // One paragraph (no line break in it) broken into lines; an empty one is one empty line.
    QStringList paragraphLines(const QString& paragraph) const;
    // Whether a paragraph's lines come from the rule at the printer font's size, rather than
    // being one line on paper for certain (PaperMeasure::SurelyOneLine, told from its width on
    // the screen).
    bool ruled(const QString& paragraph) const;
    // The screen's pixels per pixel of the design size at 96 dpi: its dpi over 96, times the
    // zoom.
    double screenScale() const;
    // A paragraph's width as the box's font sets it on the screen, in its pixels.
    double screenWidth(const QString& paragraph) const;
    // Keeps a paragraph's width on the screen, measured in the box's font as it is now.
    void keepScreenWidth(const QString& paragraph, double width) const;
    // Whether the width kept is the paragraph's in the box's font and resolution as they are.
    bool screenWidthKept(const QString& paragraph) const;
    // A line's width in the box's font as QFontMetricsF measures it: the width kept when
    // that is the same.
    double naturalWidth(const QString& line) const;
    // The share of its width in the screen's font that a line is drawn at: a line the rule
    // gave at its width on paper as a share of the box; any line at most the room inside
    // the frame (less kFitSlack). 1 for a line surely one line on paper and on the screen.
    double lineScale(const QString& line, bool ruled) const;
    // The format a line is drawn in for that: its letters spaced by the scale; no property
    // when the scale is 1.
    QTextCharFormat lineFormat(const QString& line, bool ruled) const;
    // Pixels kept free at the right of the room inside, for the rounding of glyph positions.
    static constexpr double kFitSlack = 0.5;
    // Puts the editor's soft breaks where the rule breaks each paragraph, within the last
    // edit for undo; a document already so broken is left alone.
    void wrapEditor();
    // Whether every soft break of the editor stands where the rule puts one.
    bool softBreaksHold() const;
    // The text laid out as the editor lays out its document (the same margin, line breaks
    // and alignment, one line after the other without leading), every line of it, in the
    // box's coordinates, kept until the text, the font, the size, the zoom or the paper
    // change; `extent` receives what its lines cover, from the top of the first to the
    // bottom of the last and across the ink of the widest.
    const QTextLayout& laidOut(QRectF* extent) const;
    // Lays the text out in `layout` as one line as the screen's font sets it, and tells whether
    // that is how it is drawn: one paragraph, narrower than the room inside, and one line on
    // paper for certain (ruled). `bottom` receives its bottom.
    bool oneLineAsSet(QTextLayout& layout, const QTextOption& option, const QRectF& area,
                      qreal* bottom) const;
    // The part of the text outside the box changed: the canvas shows it from now on.
    void noteSpill(const QRect& spill);
    // Where the lines outside the box are for its text as it is now (laidOut, spillOutside).
    QRect spillNow() const;
    // Where the text outside the box is for a layout covering `extent` (SpillRect); none
    // while the editor is scrolled, showing it itself.
    QRect spillOutside(const QRectF& extent) const;
    // The editor's page as wide as the widest line when one runs past the side of a box that
    // aligns its lines to the right or the centre (TextBoxEditor::SetPageWidth): the editor
    // then aligns them across the width the box does.
    void fitEditorPage();
    // Lays the text out again for the text outside the box and has the canvas show it: for
    // a box with an editor, which covers the box so that the box is never painted.
    void refreshSpill();
    // The canvas repaints where the spilt lines were or are.
    void updateSpillArea(const QRect& inBox, const QPoint& at) const;

    TextBoxEditor* editor_ = nullptr;
    QList<QPointer<QObject>> watchers_;
    mutable QString plain_;
    mutable QString text_;
    mutable bool textKept_ = true;
    bool wrapping_ = false;
    bool wrapQueued_ = false;
    int redoSeen_ = 0;  // the editor's redo steps after its last wrapping
    double zoom_ = 1;
    double paperRatio_ = 0;
    bool wrapped_ = true;
    mutable PaperMeasure paper_;
    // The paragraph screenWidth measured last, the font and resolution it was measured in,
    // and its width.
    struct ScreenMeasured {
        QString text;
        QFont font;
        int dpi = 0;
        double width = 0;
    };
    mutable ScreenMeasured screenMeasured_;
    // The lines laidOut found last, each in its format, and what they were found for: the
    // box paints them again and the canvas its lines below the box, without measuring anew.
    struct Lines {
        QString text;
        QFont font;
        double breakWidth = -1, zoom = 0, paperRatio = 0, room = -1, dpi = 0;
        QRectF area;
        int alignment = -1;
        bool wrapped = true;
        QStringList lines;
        QList<QTextLayout::FormatRange> formats;
        bool For(const Lines& other) const;
    };
    mutable Lines lines_;
    mutable std::unique_ptr<QTextLayout> layout_;  // laid out for lines_
    mutable QRectF extent_;
    class LineFit;
    LineFit* lineFit_ = nullptr;  // the editor's line widths
    int alignment_ = 0;
    int borderStyle_ = 1;
    bool locked_ = false;
    QColor backColor_ = Qt::white;
    QRect spill_;  // in the box's coordinates
};

}  // namespace bw
