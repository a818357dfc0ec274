#pragma once
// The caption beside a text, check or picture box (MainForm::LL), drawn by the canvas over its
// lines and under every box, from what the caption keeps: its text, font, colour and place.
//
// A caption is no window: a format has one beside nearly every box, and a window each (made,
// polished, told of every change of its parent) costs the opening of a format more than its
// text does. Nothing clicks or focuses a caption; its box's place moves it (PlaceBoxLabel).
// Its size is its text's, as a label sized to its text measures it (Label::AutoSize).

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace bw {

class Canvas;

class BoxCaption {
public:
    // A caption `canvas` draws, shown, with no text yet.
    explicit BoxCaption(Canvas* canvas);
    ~BoxCaption();
    BoxCaption(const BoxCaption&) = delete;
    BoxCaption& operator=(const BoxCaption&) = delete;

    // Its box's index.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // The text, its line breaks as "\r\n" however they were given.
    QString Caption() const;
    void SetCaption(const QString& caption);
    // The canvas's font, unless given one of its own.
    QFont Font() const;
    void SetFont(const QFont& f);
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(const QColor& c);
    // Whether the canvas draws it.
    bool Visible() const { return shown_; }
    void SetVisible(bool v);

    // Its place in canvas units (twips). The size is measured once the text or the font
    // changed: when the size or the place is next read, at the latest when the event loop
    // runs next.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const;
    int Height() const;
    void Move(int left, int top);
    // Its place in the canvas's pixels.
    QRect Place() const;

    // Draws the text with `p` set to the caption's own coordinates, as a label draws it.
    void PaintOn(QPainter& p) const;
    // True when every glyph of the text lies inside the caption's place, so that the canvas
    // can draw it unclipped: upright glyphs that stay within their advances.
    bool InkStaysInside() const;

private:
    // Asks for the size to be measured, once the event loop turns (settleWaiting).
    void fit();
    // Measures every caption that waits for it, in one turn of the event loop.
    static void settleWaiting();
    // Measures the text if it waits for it; asks the canvas to draw where it was and is.
    void settle();
    // The text's size in pixels, as a label's size hint measures it.
    QSize textSize();
    // The place as last measured.
    QRect placed() const;
    // Asks the canvas to draw `before` and where the caption is now.
    void changed(const QRect& before) const;

    Canvas* canvas_;
    int index_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString text_;
    std::optional<QFont> font_;
    QColor foreColor_ = Qt::black;
    bool shown_ = true;
    bool fitPending_ = false;
    // A text of one line of left-to-right text is laid out once, for its size and for its
    // drawing alike: the glyphs the painter would shape, at the places it would put them.
    std::unique_ptr<QTextLayout> laidOut_;
    QSize fitted_;  // the text's size when last measured
};

}  // namespace bw
