#pragma once
// How a text measures on paper, for a box on the screen to break its lines and draw them as
// the paper prints them: the box's font at its design size, at the size the printer's font is
// fitted to (the sample as wide a share of the paper as of the design frame), on a printer of
// kDpi dots per inch, in that printer's pixels.
//
// The fitted size takes a search over a dozen font sizes, each a font loaded anew; most boxes
// of a bill hold a text far narrower than the box, and are told one line from their widths on
// the screen without it, bounded by what whole pixels and hinting can make of them. The
// search itself measures only the sizes near its end. Sizes found, and the sample's widths
// they are fitted from, are kept for the run and for later runs (SampleSizes.h). For the
// window's thread.

#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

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
    // Whether the paragraph is one line on paper `width` printer pixels wide at whatever size
    // the search finds, told without it from its width on a screen: `screenWidth` pixels in
    // the design font drawn at `screenScale` times its size on a canvas of 96 dpi (the
    // screen's dpi over 96, times its zoom). Its glyph advances there, widened by what whole
    // pixels and hinting can take from them and scaled to the largest size the search could
    // find, are narrower than `width`. False where only the rule can tell.
    bool SurelyOneLine(const QString& paragraph, double screenWidth, double screenScale,
                       double width) const;
    // How wide the paper prints a line at FontSize(), character by character as the printer
    // places them, in printer pixels.
    double LineWidth(const QString& line) const;

    // Pixels a glyph's advance may gain or lose on the canvas by hinting and rounding.
    static constexpr double kHinting = 1;

private:
    // The widths of texts on paper at FontSize(), kept for the font and paper as they are.
    class Widths;
    const Widths& widths() const;
    // The font at `points`.
    QFont at(double points) const;
    // Whether a paragraph of `characters` whose outline at the design size on a canvas of 96
    // dpi is at most `outline` pixels wide is one line on paper `width` wide at any size the
    // search can find.
    bool oneLineBelow(double outline, double characters, double width) const;
    // The sample's width on the canvas in whole pixels, at the design size.
    double sample() const;
    // The sample's width on paper that the printer's font is fitted to.
    double sampleTarget() const;
    // The bounds of the sample's width on paper per point of size, from its canvas width.
    double leastPerPoint() const;
    double mostPerPoint() const;

    bool set_ = false;
    QFont design_;
    double ratio_ = 0;
    mutable double size_ = -1;
    mutable double sample_ = -1;
    mutable std::shared_ptr<const Widths> widths_;
};

}  // namespace bw
