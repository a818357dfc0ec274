#include "platform/PaperMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "platform/LineBreaks.h"
#include "platform/Twips.h"

namespace bw {

namespace {

// A device of `dpi` dots per inch for measuring fonts on.
QImage deviceOf(int dpi) {
    QImage image(1, 1, QImage::Format_RGB32);
    const int perMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
}

const QImage& paper() {
    static const QImage device = deviceOf(PaperMeasure::kDpi);
    return device;
}

const QImage& canvas() {
    static const QImage device = deviceOf(96);
    return device;
}

// The sample's width in a font on a device (in whole pixels on the canvas, as the printer's
// fit measures the canvas): kept, as every box of a font asks for the same.
double sampleWidth(const QFont& font, const QImage& device) {
    static QHash<QString, double> kept;
    const QString key = font.key() + u'@' + QString::number(device.dotsPerMeterX());
    const auto found = kept.constFind(key);
    if (found != kept.cend()) return *found;
    const double width = &device == &canvas()
                             ? QFontMetrics(font, &device).horizontalAdvance(kFontSample)
                             : QFontMetricsF(font, &device).horizontalAdvance(kFontSample);
    if (kept.size() >= 1024) kept.clear();
    kept.insert(key, width);
    return width;
}

// The size the widths are measured at for the estimate.
constexpr double kOneSize = 10.5;
// How far the widths of one size, scaled, can stray from those of another: glyph advances
// are rounded to whole printer pixels at each size (per character), and a share for what
// else a font's hinting may do.
constexpr double kStray = 0.01;
constexpr double kStrayPerCharacter = 0.5;
// How far the search's size lies from the crossing it looks for (its last step).
constexpr double kSearchStep = 0.1;

}  // namespace

void PaperMeasure::SetFont(const QFont& design, double paperRatio) {
    if (!(paperRatio > 0) || !std::isfinite(paperRatio)) paperRatio = 0;
    if (set_ && paperRatio == ratio_ && design == design_ &&
        design.resolveMask() == design_.resolveMask())
        return;
    set_ = true;
    design_ = design;
    ratio_ = paperRatio;
    estimate_ = -1;
    // Without a paper to fit to, the design size is the printer's: nothing to search.
    const double points = design.pointSizeF();
    size_ = ratio_ > 0 && points > 0 ? -1 : std::max(points, 0.0);
}

double PaperMeasure::PaperWidth(double designPixels) const {
    return designPixels * kTwipsPerPixel * (ratio_ > 0 ? ratio_ : 1) * kDpi / 1440.0;
}

QFont PaperMeasure::at(double points) const {
    QFont f = design_;
    if (points > 0) f.setPointSizeF(points);
    return f;
}

double PaperMeasure::sampleTarget() const {
    static const QImage canvas = deviceOf(96);
    return QFontMetrics(design_, &canvas).horizontalAdvance(kFontSample) * kTwipsPerPixel * ratio_ *
           kDpi / 1440.0;
}

double PaperMeasure::FontSize() const {
    if (size_ >= 0) return size_;
    const double target = sampleTarget();
    QFont f = design_;
    size_ = KeptSampleSize(design_, kDpi, kDpi, kDpi, target, [&] {
        // Only the sizes near the crossing are measured: each size measured is a font
        // loaded anew.
        const double stray = kStrayPerCharacter * kFontSample.size();
        return FitSampleSizeQuickly(
            target,
            [&](double points) {
                f.setPointSizeF(points);
                return QFontMetricsF(f, &paper()).horizontalAdvance(kFontSample);
            },
            kOneSize, sampleWidth(at(kOneSize), paper()), kStray, stray);
    });
    return size_;
}

double PaperMeasure::estimate() const {
    if (estimate_ >= 0) return estimate_;
    const double sample = sampleWidth(at(kOneSize), paper());
    return estimate_ = sample > 0 ? kOneSize * sampleTarget() / sample : 0;
}

bool PaperMeasure::surelyOneLine(const QString& paragraph, double width) const {
    const double size = estimate();
    if (!(size > 0)) return false;
    const double largest = size * (1 + kStray) + kSearchStep;
    const double slack = kStrayPerCharacter * paragraph.size();
    const double one = QFontMetricsF(at(kOneSize), &paper()).horizontalAdvance(paragraph);
    return ((one + slack) * largest / kOneSize + slack) * (1 + kStray) < width - 1;
}

QStringList PaperMeasure::Lines(const QString& paragraph, double width) const {
    if (paragraph.isEmpty()) return {QString()};
    // Once the size is known the rule's own first look is as quick.
    if (size_ < 0 && surelyOneLine(paragraph, width)) return {paragraph};
    const QFontMetricsF fm(at(FontSize()), &paper());
    QStringList lines = BreakIntoLines(paragraph, width, 0,
                                       [&](const QString& s) { return fm.horizontalAdvance(s); });
    if (lines.isEmpty()) lines << QString();
    return lines;
}

double PaperMeasure::LineWidth(const QString& line) const {
    const bool known = size_ >= 0;
    const QFontMetricsF fm(at(known ? size_ : kOneSize), &paper());
    double width = 0;
    for (const QString& c : SplitCharacters(line))
        width += c.size() == 1 ? fm.horizontalAdvance(c[0]) : fm.horizontalAdvance(c);
    return known ? width : width * estimate() / kOneSize;
}

}  // namespace bw
