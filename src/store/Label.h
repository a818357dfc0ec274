#pragma once
// A label: transparent text on the canvas, a box of its own. (The caption beside a box is
// no label: see BoxCaption.)

#include <QLabel>

#include "store/BoxControl.h"

namespace bw {

// A plain text's size as a label that does not wrap measures its size hint: the bounding box
// of its lines in at most 2000 pixels, measured from the left edge, tabs expanded.
QSize LabelTextSize(const QFontMetrics& fm, const QString& text, Qt::Alignment alignment);
// Draws a plain text in `area` as a label paints it: in `font` and `colour`, aligned in the
// text's own direction, tabs expanded, broken at words when `wrap`; no style, no palette.
void DrawLabelText(QPainter& p, const QRect& area, const QString& text, const QFont& font,
                   const QColor& colour, Qt::Alignment alignment, bool wrap);

class Label : public QLabel, public BoxControl {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    BoxKind Kind() const override { return kLabel; }
    QWidget* Widget() override { return this; }

    QString Caption() const;
    void SetCaption(const QString& caption);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);
    // 0 none, 1 single line (also the designer's selection look).
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int s);
    // The label takes the size of its text (the text's size hint, in canvas units). The size
    // is measured once the caption, the font and this are set: when the size or the place is
    // next read or set, at the latest when the event loop runs next.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    void SetFont(const QFont& f) override;

    int Width() const override;
    int Height() const override;

    // Draws the text (and the border) as the label paints itself, with `p` set to the
    // label's own coordinates.
    void PaintOn(QPainter& p);

protected:
    void ApplyGeometry() override;
    void SettleSize() override;
    void ApplyForeColor() override;
    void paintEvent(QPaintEvent* e) override;

private:
    // Asks for the size to be measured again, once the event loop turns (settleWaiting).
    void fit();
    // Measures every label that waits for it, in one turn of the event loop rather than a
    // posted event each.
    static void settleWaiting();
    // The text's size hint in pixels.
    QSize textSize();
    int alignment_ = 0;
    int borderStyle_ = 0;
    bool autoSize_ = false;
    bool fitPending_ = false;
};

}  // namespace bw
