#pragma once
// How a text measures on paper, for a box on the screen to break its lines and draw them as
// the paper prints them: the box's font at its design size, at the size the printer's font is
// fitted to (the sample as wide a share of the paper as of the design frame), on a printer of
// kDpi dots per inch, in that printer's pixels.
//
// The fitted size takes a search over a score of font sizes; most boxes of a bill hold a text
// far narrower than the box, and are told one line from the font's widths at one size without
// it; the search itself measures only the sizes near its end. Sizes found are kept for the
// run (KeptSampleSize). For the window's thread.

#include <QFont>
#include <QString>
#include <QStringList>

namespace bw {

class PaperMeasure {
public:
    // The resolution measured at: the PDF file printer's, and what a printer at its best
    // resolution commonly has.
    static constexpr int kDpi = 1200;

    // The font at its design size and the paper's twips per twip of the format's design frame
    // (0 or less: the paper keeps the design size). What was found for another font or paper
    // is forgotten.
    void SetFont(const QFont& design, double paperRatio);
    // The design size's font on paper at `designPixels` (pixels of 96 dpi, design size) wide:
    // in the printer's pixels.
    double PaperWidth(double designPixels) const;
    // The printer font's size, found as the printer finds it.
    double FontSize() const;
    // The lines of a paragraph (no line break in it) for `width` printer pixels, broken by the
    // line rule (platform/LineBreaks.h) at FontSize(); an empty paragraph is one empty line.
    QStringList Lines(const QString& paragraph, double width) const;
    // How wide the paper prints a line, character by character as the printer places them,
    // in printer pixels: at FontSize() once that is known, else from the widths at one size
    // (a few hundredths off at most).
    double LineWidth(const QString& line) const;

private:
    // The font at `points`.
    QFont at(double points) const;
    // The size the search would find, from the sample's width at one size.
    double estimate() const;
    // Whether the paragraph is one line at whatever size the search finds: its width at one
    // size, scaled to the largest size the search could find and widened by what the widths
    // of one size can stray from those of another, is narrower than `width`.
    bool surelyOneLine(const QString& paragraph, double width) const;
    // The sample's width on paper that the printer's font is fitted to.
    double sampleTarget() const;

    bool set_ = false;
    QFont design_;
    double ratio_ = 0;
    mutable double estimate_ = -1;
    mutable double size_ = -1;
};

}  // namespace bw
