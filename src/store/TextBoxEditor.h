#pragma once
// The editor inside a text box, made only when the box is first focused, clicked or asked
// for its cursor: until then the box paints its text itself, which costs a fraction of a
// full editor when a format of many boxes is opened. The editor fills the box and keeps the
// box's typing rules: Tab and Shift+Tab move the focus to the next or previous box of the
// canvas and never type; Enter starts a new line only in a box high enough for two lines;
// pasted text keeps no tab, and no line break in a box of one line. A box that is not being
// edited shows its text from the first line.
//
// The editor does not wrap by itself: the box puts a soft break (a line separator) where its
// line rule breaks a paragraph, as the paper breaks it. The soft breaks are for showing only:
// the box's text, a copy and a selection read without them, and Backspace and Delete pass
// over them to the character beyond. A line the paper prints past the box's side runs past
// the editor's edge, where the canvas shows the rest: the editor's document is then as wide
// as that line (SetPageWidth), and the editor rests scrolled across it so that its lines
// stand where the box and the paper align them (Home). Scrolled elsewhere to its cursor, it
// marks each line it cuts at an edge with a red arrow there.

#include <QTextEdit>

namespace bw {

class TextBox;

class TextBoxEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit TextBoxEditor(TextBox* box);

    // A mouse event the box received before its editor existed (the press that made it, and
    // the moves and release of that press), handled as if it had come to the viewport. Event
    // filters are not asked again: they saw it on the box.
    void HandleBoxMouse(QMouseEvent* e);
    // Scrolls the text back to its first line, and across to Home.
    void ShowFirstLine();
    // Where the editor scrolls across to show its lines as the box aligns them: none for a
    // left-aligned box, all the way for a right-aligned one, half way for a centred one
    // (the scroll across there is the width of the widest line past the room).
    int Home() const;
    // Back to Home when the box's alignment changed, unless the clerk is typing in it.
    void AlignmentChanged();
    // The width the lines are aligned across: `width` pixels when that is wider than the view
    // (the widest line of a box aligned to the right or the centre, with the margins), else the
    // view's.
    void SetPageWidth(int width);
    // A text of the document (a block, the raw text, a selection) as the box's text: soft
    // breaks left out, paragraph breaks as "\n", a no-break space as a space.
    static QString WithoutSoftBreaks(QString text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Left, the box shows its text from the first line, as the paper prints it; a pop-up
    // menu over the box leaves the view as it is.
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* e) override;
    // Scrolled, the view is painted anew rather than moved, so that the marks stay at its
    // edges.
    void scrollContentsBy(int dx, int dy) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The scroll across follows Home while it is there, as the document's width changes.
    void rangeChanged();

    TextBox* box_;
    bool home_ = true;  // the scroll across is at Home
};

}  // namespace bw
