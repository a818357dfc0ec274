#include "platform/PaperMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/LineBreaks.h"
#include "platform/SampleSizes.h"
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
// the canvas: kept, as every box of a font asks for the same, and a later start too.
double canvasSampleWidth(const QFont& font) {
    return KeptSampleWidth(
        font, 96, [&] { return QFontMetrics(font, &canvas()).horizontalAdvance(kFontSample); });
}

// What the boxes measured last found for their fonts and paper: most boxes of a bill share
// one font, and ask for the same sample width and size one after the other.
struct Found {
    QFont design;
    double ratio = 0;
    double sample = -1, size = -1;
};
std::vector<Found>& found() {
    static std::vector<Found> kept;
    return kept;
}
Found* FoundFor(const QFont& design, double ratio) {
    for (Found& f : found())
        if (f.ratio == ratio && f.design == design &&
            f.design.resolveMask() == design.resolveMask())
            return &f;
    return nullptr;
}
void Remember(const QFont& design, double ratio, double sample, double size) {
    Found* f = FoundFor(design, ratio);
    if (!f) {
        if (found().size() >= 16) found().erase(found().begin());
        found().push_back({design, ratio});
        f = &found().back();
    }
    if (sample >= 0) f->sample = sample;
    if (size >= 0) f->size = size;
}

// Printer pixels a glyph's advance may gain or lose by rounding on paper.
constexpr double kRounding = 0.5;
// A share for what else may part the widths on paper from those on the canvas scaled.
constexpr double kStray = 0.01;
// How far the search's size lies from the crossing it looks for (its last step).
constexpr double kSearchStep = 0.1;

}  // namespace

// The widths of texts on paper in a font at its size, kept: the boxes of a bill share their
// fonts, and their texts share characters and pairs of characters, which the line rule
// measures again and again. A text is measured whole (shaped, as the line rule measures); a
// character as the printer places it, on its own.
class PaperMeasure::Widths {
public:
    explicit Widths(const QFont& font) : metrics_(font, &paper()), kept_(keptFor(font)) {}
    double operator()(const QString& text) const {
        if (text.size() > kMaxKeptText) return metrics_.horizontalAdvance(text);
        return kept(kept_->texts, text, [&] { return metrics_.horizontalAdvance(text); });
    }
    double Character(const QString& c) const {
        if (c.size() != 1) return (*this)(c);
        return kept(kept_->characters, c[0].unicode(),
                    [&] { return metrics_.horizontalAdvance(c[0]); });
    }

private:
    static constexpr qsizetype kMaxKeptText = 64;
    static constexpr qsizetype kMaxKept = 20000;
    struct Kept {
        QHash<QString, double> texts;
        QHash<char16_t, double> characters;
    };
    template <class Key, class Measure>
    static double kept(QHash<Key, double>& widths, const Key& key, const Measure& measure) {
        const auto found = widths.constFind(key);
        if (found != widths.cend()) return *found;
        const double width = measure();
        if (widths.size() >= kMaxKept) widths.clear();
        widths.insert(key, width);
        return width;
    }
    // Shared with every measure of the font, and held by each for as long as it lives.
    static std::shared_ptr<Kept> keptFor(const QFont& font) {
        static QHash<QString, std::shared_ptr<Kept>> fonts;
        const QString key = font.key();
        std::shared_ptr<Kept>& kept = fonts[key];
        if (!kept) {
            if (fonts.size() > 64) {
                fonts.clear();
                return fonts[key] = std::make_shared<Kept>();
            }
            kept = std::make_shared<Kept>();
        }
        return kept;
    }
    QFontMetricsF metrics_;
    std::shared_ptr<Kept> kept_;
};

void PaperMeasure::SetFont(const QFont& design, double paperRatio) {
    if (!(paperRatio > 0) || !std::isfinite(paperRatio)) paperRatio = 0;
    if (set_ && paperRatio == ratio_ && design == design_ &&
        design.resolveMask() == design_.resolveMask())
        return;
    set_ = true;
    design_ = design;
    ratio_ = paperRatio;
    sample_ = -1;
    widths_.reset();
    // Without a paper to fit to, the design size is the printer's: nothing to search.
    const double points = design.pointSizeF();
    size_ = ratio_ > 0 && points > 0 ? -1 : std::max(points, 0.0);
    if (const Found* f = FoundFor(design_, ratio_)) {
        sample_ = f->sample;
        if (size_ < 0) size_ = f->size;
    }
}

double PaperMeasure::PaperWidth(double designPixels) const {
    return designPixels * kTwipsPerPixel * (ratio_ > 0 ? ratio_ : 1) * kDpi / 1440.0;
}

QFont PaperMeasure::at(double points) const {
    QFont f = design_;
    if (points > 0) f.setPointSizeF(points);
    return f;
}

double PaperMeasure::sample() const {
    if (sample_ < 0) {
        sample_ = canvasSampleWidth(design_);
        Remember(design_, ratio_, sample_, -1);
    }
    return sample_;
}

double PaperMeasure::sampleTarget() const {
    return sample() * kTwipsPerPixel * ratio_ * kDpi / 1440.0;
}

double PaperMeasure::leastPerPoint() const {
    const double sample = this->sample() - kFontSample.size() * kHinting;
    return std::max(sample, 0.0) * kDpi / (96.0 * design_.pointSizeF());
}

double PaperMeasure::mostPerPoint() const {
    const double sample = this->sample() + kFontSample.size() * kHinting;
    return sample * kDpi / (96.0 * design_.pointSizeF());
}

double PaperMeasure::FontSize() const {
    if (size_ >= 0) return size_;
    const double target = sampleTarget();
    QFont f = design_;
    const auto sampleWidthAt = [&](double points) {
        f.setPointSizeF(points);
        return QFontMetricsF(f, &paper()).horizontalAdvance(kFontSample);
    };
    size_ = KeptSampleSize(design_, kDpi, kDpi, kDpi, target, sampleWidthAt, [&] {
        // The sample likely as wide per pixel of the font's size on paper as on the canvas,
        // each device setting a font in whole pixels: a sample of full-width glyphs measures
        // so to the pixel, and the search then measures only the two sizes it ends between.
        const double canvasPixels = std::round(design_.pointSizeF() * 96 / 72);
        std::function<double(double)> likelyWidthAt;
        if (canvasPixels > 0)
            likelyWidthAt = [perPixel = sample() / canvasPixels](double points) {
                return perPixel * std::round(points * kDpi / 72);
            };
        return FitSampleSizeQuickly(target, sampleWidthAt, leastPerPoint(), mostPerPoint(),
                                    kRounding * kFontSample.size(), kStray, likelyWidthAt);
    });
    Remember(design_, ratio_, -1, size_);
    return size_;
}

bool PaperMeasure::SurelyOneLine(const QString& paragraph, double screenWidth, double screenScale,
                                 double width) const {
    if (paragraph.isEmpty()) return true;
    if (!(screenScale > 0)) return false;
    // The screen's glyph advances are those of the outline at that scale, give or take what
    // hinting and whole pixels make of each.
    const double characters = paragraph.size();
    return oneLineBelow((screenWidth + characters * kHinting) / screenScale, characters, width);
}

bool PaperMeasure::oneLineBelow(double outline, double characters, double width) const {
    if (!(design_.pointSizeF() > 0)) return false;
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
    const double perPoint = outline * kDpi / (96.0 * design_.pointSizeF());
    const double most = (perPoint * size + characters * kRounding) * (1 + kStray);
    return most < width - 1;
}

const PaperMeasure::Widths& PaperMeasure::widths() const {
    if (!widths_) widths_ = std::make_shared<const Widths>(at(FontSize()));
    return *widths_;
}

QStringList PaperMeasure::Lines(const QString& paragraph, double width) const {
    if (paragraph.isEmpty()) return {QString()};
    QStringList lines = BreakIntoLines(paragraph, width, 0, std::cref(widths()));
    if (lines.isEmpty()) lines << QString();
    return lines;
}

double PaperMeasure::LineWidth(const QString& line) const {
    const Widths& widths = this->widths();
    double width = 0;
    for (const QString& c : SplitCharacters(line)) width += widths.Character(c);
    return width;
}

}  // namespace bw
