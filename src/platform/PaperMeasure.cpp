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

// The sample's width in a font on the canvas, in whole pixels as the printer's fit measures
// the canvas: kept, as every box of a font asks for the same.
double canvasSampleWidth(const QFont& font) {
    static QHash<QString, double> kept;
    const QString key = font.key();
    const auto found = kept.constFind(key);
    if (found != kept.cend()) return *found;
    const double width = QFontMetrics(font, &canvas()).horizontalAdvance(kFontSample);
    if (kept.size() >= 1024) kept.clear();
    kept.insert(key, width);
    return width;
}

// Printer pixels a glyph's advance may gain or lose by rounding on paper.
constexpr double kRounding = 0.5;
// A share for what else may part the widths on paper from those on the canvas scaled.
constexpr double kStray = 0.01;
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
    measured_.clear();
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
    return canvasSampleWidth(design_) * kTwipsPerPixel * ratio_ * kDpi / 1440.0;
}

double PaperMeasure::leastPerPoint() const {
    const double sample = canvasSampleWidth(design_) - kFontSample.size() * kHinting;
    return std::max(sample, 0.0) * kDpi / (96.0 * design_.pointSizeF());
}

double PaperMeasure::mostPerPoint() const {
    const double sample = canvasSampleWidth(design_) + kFontSample.size() * kHinting;
    return sample * kDpi / (96.0 * design_.pointSizeF());
}

double PaperMeasure::FontSize() const {
    if (size_ >= 0) return size_;
    const double target = sampleTarget();
    QFont f = design_;
    size_ = KeptSampleSize(design_, kDpi, kDpi, kDpi, target, [&] {
        return FitSampleSizeQuickly(
            target,
            [&](double points) {
                f.setPointSizeF(points);
                return QFontMetricsF(f, &paper()).horizontalAdvance(kFontSample);
            },
            leastPerPoint(), mostPerPoint(), kRounding * kFontSample.size(), kStray);
    });
    return size_;
}

double PaperMeasure::CanvasWidth(const QString& text) const {
    if (text != measured_ || measured_.isNull()) {
        measured_ = text;
        measuredWidth_ = QFontMetricsF(design_, &canvas()).horizontalAdvance(text);
    }
    return measuredWidth_;
}

bool PaperMeasure::SurelyOneLine(const QString& paragraph, double width) const {
    if (paragraph.isEmpty()) return true;
    if (!(design_.pointSizeF() > 0)) return false;
    const double characters = paragraph.size();
    // The largest size the search can find, whether it has been made or not (the answer is
    // the same before and after): the sample is at least `least` per point, less its
    // rounding, wide at any size, so the search stops short of the size where the least
    // would pass the target.
    double size = design_.pointSizeF();
    if (ratio_ > 0) {
        const double least = leastPerPoint();
        if (!(least > 0)) return false;
        size = (sampleTarget() + kRounding * kFontSample.size()) / least + kSearchStep;
    }
    const double perPoint =
        (CanvasWidth(paragraph) + characters * kHinting) * kDpi / (96.0 * design_.pointSizeF());
    const double most = (perPoint * size + characters * kRounding) * (1 + kStray);
    return most < width - 1;
}

QStringList PaperMeasure::Lines(const QString& paragraph, double width) const {
    if (paragraph.isEmpty()) return {QString()};
    if (SurelyOneLine(paragraph, width)) return {paragraph};
    const QFontMetricsF fm(at(FontSize()), &paper());
    QStringList lines = BreakIntoLines(paragraph, width, 0,
                                       [&](const QString& s) { return fm.horizontalAdvance(s); });
    if (lines.isEmpty()) lines << QString();
    return lines;
}

double PaperMeasure::LineWidth(const QString& line) const {
    const QFontMetricsF fm(at(FontSize()), &paper());
    double width = 0;
    for (const QString& c : SplitCharacters(line))
        width += c.size() == 1 ? fm.horizontalAdvance(c[0]) : fm.horizontalAdvance(c);
    return width;
}

}  // namespace bw
