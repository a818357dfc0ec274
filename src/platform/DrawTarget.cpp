/*
 * Draws text, lines, boxes, circles, points and pictures onto a Qt paint device, with coordinates
 * in the caller's scale unit that are converted through twips into device pixels. Each drawing
 * call gets its painter from Painter(). Painter() begins it on first use and again after Suspend
 * or EndDoc, and on a paged device it starts the page that NewPage only marked. After drawing,
 * each call moves the current position and reports through Changed(). Fonts are resolved for the
 * device's resolution and kept, with their measured widths, in a bounded list that CurrentFont
 * searches; painterFont_ records which entry the painter holds. ImageTarget owns a QImage as the
 * device and ends the painter before handing the image out or destroying it.
 */
#include "platform/DrawTarget.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/PrintDevices.h"

namespace bw {

namespace {

// Twips are the unit every scale conversion passes through: 1440 to the inch, so about 56.69 to
// the millimetre.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

// CR LF and a lone CR both count as one break, so "a\r\nb\rc" gives three lines. Text ending in a
// break gives a last empty line, which TextHeight counts.
QStringList SplitLines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Solid and any style not listed draw a solid line; Transparent draws nothing.
Qt::PenStyle QtPenStyle(LineStyle style) {
    switch (style) {
        case LineStyle::Dash:
            return Qt::DashLine;
        case LineStyle::Dot:
            return Qt::DotLine;
        case LineStyle::DashDot:
            return Qt::DashDotLine;
        case LineStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case LineStyle::Transparent:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

// The pixels the painter sets for each of `lines` drawn in one go with a thin solid pen, as
// one rectangle a line, when every line runs straight down or across at a device position
// of zero or more and the lines down all run one way, as do those across: a line down at x
// sets column floor(x) from row round(top) to the row before round(bottom), halves rounded
// up, and one across likewise. (Drawn in one go, a line that turns back along the one
// before it starts half a pixel earlier; a line of no length is a point; the painter's
// fixed point rounds a position just below zero up to zero.) False for any other lines, and
// for lines far off the device.
bool StraightLinePixels(const std::vector<QLineF>& lines, std::vector<QRect>* pixels) {
    // Rounds halves up, also below zero: floor(-1.5 + 0.5) gives -1, where std::lround would give
    // -2.
    auto round = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    int down = 0, across = 0;  // the way the lines run: 1 forward, -1 back, 0 none yet
    // The first line down, or the first across, fixes its way. Example: y from 10 to 20 sets down
    // = 1, and a later line down from 30 to 5 gives -1 and fails the whole call.
    auto sameWay = [](int& way, double from, double to) {
        const int now = to > from ? 1 : -1;
        if (way == -now) return false;
        way = now;
        return true;
    };
    // Only coordinates within 2^20 (1048576) pixels of zero either way are taken.
    auto near = [](double v) { return std::abs(v) < 1 << 20; };
    pixels->clear();
    pixels->reserve(lines.size());
    for (const QLineF& l : lines) {
        if (!near(l.x1()) || !near(l.y1()) || !near(l.x2()) || !near(l.y2())) return false;
        // A line down at x = 3.7 from y 10.5 to 20.4 gives column 3 and rows 11 up to 19, the
        // rectangle (3, 11, 1, 9).
        if (l.x1() == l.x2() && l.y1() != l.y2()) {
            // The negated test also refuses NaN. Negative positions are refused because the int
            // cast truncates toward zero, which differs from floor there.
            if (!(l.x1() >= 0) || !sameWay(down, l.y1(), l.y2())) return false;
            const int top = round(std::min(l.y1(), l.y2()));
            const int bottom = round(std::max(l.y1(), l.y2()));
            pixels->emplace_back(static_cast<int>(l.x1()), top, 1, bottom - top);
        } else if (l.y1() == l.y2() && l.x1() != l.x2()) {
            if (!(l.y1() >= 0) || !sameWay(across, l.x1(), l.x2())) return false;
            const int left = round(std::min(l.x1(), l.x2()));
            const int right = round(std::max(l.x1(), l.x2()));
            pixels->emplace_back(left, static_cast<int>(l.y1()), right - left, 1);
        } else {
            return false;
        }
    }
    return true;
}

// The raster operation of a pen mode; CopyPen draws normally.
QPainter::CompositionMode RasterMode(PenMode mode) {
    // Reached only when the paint engine supports raster operations. PreparePen has already
    // returned for Nop, so Nop never arrives here.
    switch (mode) {
        case PenMode::Blackness:
            return QPainter::RasterOp_ClearDestination;
        case PenMode::NotMergePen:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case PenMode::MaskNotPen:
            return QPainter::RasterOp_NotSourceAndDestination;
        case PenMode::NotCopyPen:
            return QPainter::RasterOp_NotSource;
        case PenMode::MaskPenNot:
            return QPainter::RasterOp_SourceAndNotDestination;
        case PenMode::Invert:
            return QPainter::RasterOp_NotDestination;
        case PenMode::XorPen:
            return QPainter::RasterOp_SourceXorDestination;
        case PenMode::NotMaskPen:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case PenMode::MaskPen:
            return QPainter::RasterOp_SourceAndDestination;
        case PenMode::NotXorPen:
            return QPainter::RasterOp_NotSourceXorDestination;
        case PenMode::MergeNotPen:
            return QPainter::RasterOp_NotSourceOrDestination;
        case PenMode::MergePenNot:
            return QPainter::RasterOp_SourceOrNotDestination;
        case PenMode::MergePen:
            return QPainter::RasterOp_SourceOrDestination;
        case PenMode::Whiteness:
            return QPainter::RasterOp_SetDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Any pattern not listed gives no brush, so Box and Circle then draw only the outline.
Qt::BrushStyle QtBrushStyle(FillPattern style) {
    switch (style) {
        case FillPattern::Solid:
            return Qt::SolidPattern;
        case FillPattern::HorizontalLine:
            return Qt::HorPattern;
        case FillPattern::VerticalLine:
            return Qt::VerPattern;
        case FillPattern::UpwardDiagonal:
            return Qt::BDiagPattern;
        case FillPattern::DownwardDiagonal:
            return Qt::FDiagPattern;
        case FillPattern::Cross:
            return Qt::CrossPattern;
        case FillPattern::DiagonalCross:
            return Qt::DiagCrossPattern;
        default:
            return Qt::NoBrush;
    }
}

// Lets single-line text skip the copy and split in SplitLines.
bool HasLineBreak(const QString& text) {
    for (QChar c : text)
        if (c == u'\n' || c == u'\r') return true;
    return false;
}

// Fonts kept per target before the list starts again, and texts kept per font.
constexpr std::size_t kMaxFonts = 64;
// A font's width table that reaches this size is emptied whole, not trimmed (see LineWidth).
constexpr qsizetype kMaxWidths = 8192;
// Texts longer than this are measured each time rather than kept.
constexpr qsizetype kMaxKeptText = 64;

}  // namespace

// A font as the target uses it: resolved for the device's resolution, with its metrics and
// the widths of the texts measured in it so far (device units).
struct DrawTarget::FontEntry {
    // deviceFont and metrics are made for the device, so every width and height here is in device
    // pixels at its resolution. Ascent and height are read once, here.
    FontEntry(const QFont& f, QPaintDevice* device)
        : font(f),
          resolveMask(f.resolveMask()),
          dpiY(device->logicalDpiY()),
          deviceFont(f, device),
          metrics(f, device),
          ascent(metrics.ascent()),
          height(metrics.height()) {}

    QFont font;  // as set on the target
    // CurrentFont compares this and dpiY as well as the font, so entries also differ by which
    // attributes were set on the font.
    uint resolveMask;
    int dpiY;
    QFont deviceFont;
    QFontMetricsF metrics;
    double ascent;
    double height;
    // Widths of single characters, bounded only by the 65536 code units. The widths table holds
    // texts of up to kMaxKeptText characters.
    QHash<char16_t, double> charWidths;
    QHash<QString, double> widths;
};

// font_ caches the entry for s_.font. Otherwise the list is searched in order for the same
// resolution, resolve mask and font, and a miss adds a new entry. At kMaxFonts entries the whole
// list is dropped first, and font_ is then set to the new entry.
DrawTarget::FontEntry& DrawTarget::CurrentFont() const {
    if (font_) return *font_;
    const int dpiY = device_->logicalDpiY();
    const uint mask = s_.font.resolveMask();
    for (const auto& e : fonts_) {
        if (e->dpiY == dpiY && e->resolveMask == mask && e->font == s_.font) {
            font_ = e.get();
            return *font_;
        }
    }
    if (fonts_.size() >= kMaxFonts) {
        // The painter may still hold a font of a dropped entry; it is set again on next use.
        fonts_.clear();
        const_cast<DrawTarget*>(this)->painterFont_ = nullptr;
    }
    fonts_.push_back(std::make_unique<FontEntry>(s_.font, device_));
    font_ = fonts_.back().get();
    return *font_;
}

// Returns device pixels by one of three routes. A single character goes through charWidths. The
// empty text, and texts over kMaxKeptText characters, are measured every time. Any other text goes
// through widths: "12" is measured once and found there after that.
double DrawTarget::LineWidth(FontEntry& f, const QString& line) const {
    if (line.size() == 1) {
        const char16_t c = line[0].unicode();
        auto it = f.charWidths.constFind(c);
        if (it != f.charWidths.constEnd()) return it.value();
        const double w = f.metrics.horizontalAdvance(line);
        f.charWidths.insert(c, w);
        return w;
    }
    if (line.isEmpty()) return f.metrics.horizontalAdvance(line);
    if (line.size() > kMaxKeptText) return f.metrics.horizontalAdvance(line);
    auto it = f.widths.constFind(line);
    if (it != f.widths.constEnd()) return it.value();
    const double w = f.metrics.horizontalAdvance(line);
    // The full table is emptied before the insert, so it never holds more than kMaxWidths entries.
    if (f.widths.size() >= kMaxWidths) f.widths.clear();
    f.widths.insert(line, w);
    return w;
}

// paged_ is non-null only for a QPagedPaintDevice, such as a printer or a PDF writer. It decides
// pages, whether Width and Height come from the page layout, and the paged rules of Cls, Suspend
// and KillDoc.
DrawTarget::DrawTarget(QPaintDevice* device)
    : device_(device), paged_(dynamic_cast<QPagedPaintDevice*>(device)) {
    s_.font = QFont(QStringLiteral("宋体"));
    s_.font.setPointSizeF(9.0);
}

// Ends a painter that is still active before the target goes; on a paged device this finishes the
// document.
DrawTarget::~DrawTarget() {
    if (painter_ && painter_->isActive()) painter_->end();
}

double DrawTarget::DpiX() const {
    return device_->logicalDpiX();
}
double DrawTarget::DpiY() const {
    return device_->logicalDpiY();
}

// ---- Scale ------------------------------------------------------------------------

double DrawTarget::UnitsPerTwipX(ScaleUnit unit) const {
    // Gives the units per twip of each scale: 20 twips to the point, 120 twips per character
    // across, 1440 twips to the inch. Pixels use the device's DPI, so at 96 dpi one twip is about
    // 0.0667 pixel. Any unit not listed, Twips among them, counts one unit per twip.
    switch (unit) {
        case ScaleUnit::Points:
            return 1.0 / 20.0;
        case ScaleUnit::Pixels:
            return DpiX() / kTwipsPerInch;
        case ScaleUnit::Characters:
            return 1.0 / 120.0;
        case ScaleUnit::Inches:
            return 1.0 / kTwipsPerInch;
        case ScaleUnit::Millimeters:
            return 25.4 / kTwipsPerInch;
        case ScaleUnit::Centimeters:
            return 2.54 / kTwipsPerInch;
        case ScaleUnit::Himetric:
            return 2540.0 / kTwipsPerInch;
        default:
            return 1.0;
    }
}

// Only Pixels and Characters differ from the horizontal case: Pixels use the vertical DPI, and a
// character row is 240 twips.
double DrawTarget::UnitsPerTwipY(ScaleUnit unit) const {
    switch (unit) {
        case ScaleUnit::Pixels:
            return DpiY() / kTwipsPerInch;
        case ScaleUnit::Characters:
            return 1.0 / 240.0;
        default:
            return UnitsPerTwipX(unit);
    }
}

// Dividing by the source's units per twip gives twips, and multiplying by the target's gives the
// result. At 96 dpi, 1440 twips to pixels is 1440 / 1 * (96 / 1440) = 96.
double DrawTarget::ScaleX(double value, ScaleUnit from, ScaleUnit to) const {
    if (from == to) return value;
    return value / UnitsPerTwipX(from) * UnitsPerTwipX(to);
}

double DrawTarget::ScaleY(double value, ScaleUnit from, ScaleUnit to) const {
    if (from == to) return value;
    return value / UnitsPerTwipY(from) * UnitsPerTwipY(to);
}

double DrawTarget::ToDeviceX(double x) const {
    return ScaleX(x, s_.scaleMode, ScaleUnit::Pixels);
}
double DrawTarget::ToDeviceY(double y) const {
    return ScaleY(y, s_.scaleMode, ScaleUnit::Pixels);
}
double DrawTarget::FromDeviceX(double x) const {
    return ScaleX(x, ScaleUnit::Pixels, s_.scaleMode);
}
double DrawTarget::FromDeviceY(double y) const {
    return ScaleY(y, ScaleUnit::Pixels, s_.scaleMode);
}

// The device's pixel size in the current scale unit. Width differs for a paged device: it gives
// the page layout's full rectangle in twips.
double DrawTarget::ScaleWidth() const {
    return FromDeviceX(device_->width());
}
double DrawTarget::ScaleHeight() const {
    return FromDeviceY(device_->height());
}

double DrawTarget::Width() const {
    // Width is always in twips. For a paged device it is the full page, margins included: a 210 mm
    // A4 page gives about 11906 twips.
    if (paged_) return paged_->pageLayout().fullRect(QPageLayout::Millimeter).width() * kTwipsPerMm;
    return ScaleX(device_->width(), ScaleUnit::Pixels, ScaleUnit::Twips);
}

double DrawTarget::Height() const {
    if (paged_)
        return paged_->pageLayout().fullRect(QPageLayout::Millimeter).height() * kTwipsPerMm;
    return ScaleY(device_->height(), ScaleUnit::Pixels, ScaleUnit::Twips);
}

// ---- Font ---------------------------------------------------------------------------

void DrawTarget::SetFontName(const QString& name) {
    if (name.isEmpty()) return;
    s_.font.setFamily(name);
    FontChanged();
}

void DrawTarget::SetFontSize(double points) {
    if (!(points > 0 && std::isfinite(points))) return;
    s_.font.setPointSizeF(points);
    FontChanged();
}

// ---- Painter ------------------------------------------------------------------------

QPainter& DrawTarget::Painter() {
    // Painter() begins the painter lazily, and begins it again after Suspend or EndDoc. begin
    // resets render hints, so they are set after every begin. painterFont_ is cleared because a
    // freshly begun painter has its default font. pages_ is 1 when begin succeeded and 0 when it
    // failed.
    if (!painter_) painter_ = std::make_unique<QPainter>();
    if (!painter_->isActive()) {
        painter_->begin(device_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, true);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
        pagePending_ = false;
        painterFont_ = nullptr;
        pages_ = painter_->isActive() ? 1 : 0;
    }
    // A page marked by NewPage starts only here, right before the next drawing, so a NewPage
    // followed by no drawing adds no empty page.
    if (pagePending_ && painter_->isActive()) {
        pagePending_ = false;
        paged_->newPage();
        ++pages_;
    }
    return *painter_;
}

bool DrawTarget::Active() const {
    return painter_ && painter_->isActive();
}

void DrawTarget::Suspend() {
    // On a paged device, ending the painter would end the whole document, so only other devices
    // are suspended; the next Painter() begins them again.
    if (paged_) return;
    if (painter_ && painter_->isActive()) painter_->end();
}

void DrawTarget::Changed() {
    // Counts every drawing call and tells the owner through changed_ when one is set.
    ++drawings_;
    if (changed_) changed_();
}

// Sets pen and composition for a graphics operation; false when nothing is to be drawn.
bool DrawTarget::PreparePen(QPainter& p, const QColor& color) {
    PenMode mode = s_.drawMode;
    // With Nop, callers skip the drawing but still move the current position.
    if (mode == PenMode::Nop) return false;
    QColor c = color;
    // Without raster-operation support, only Blackness and Whiteness survive, as black or white
    // pens; every other mode draws like CopyPen.
    bool raster = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    if (raster) {
        p.setCompositionMode(RasterMode(mode));
    } else {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (mode == PenMode::Blackness) c = Qt::black;
        if (mode == PenMode::Whiteness) c = Qt::white;
    }
    // Drawing a picture of many boxes asks for the same pen each time: a pen that is set
    // already is not made and set again.
    const Qt::PenStyle style = QtPenStyle(s_.drawStyle);
    const QPen& now = p.pen();
    if (now.color() != c || now.width() != s_.drawWidth || now.style() != style ||
        now.capStyle() != Qt::FlatCap || now.joinStyle() != Qt::MiterJoin ||
        now.brush().style() != Qt::SolidPattern || now.isCosmetic()) {
        QPen pen(c);
        pen.setWidth(s_.drawWidth);
        pen.setStyle(style);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    }
    // Outlines need no brush; Box and Circle set their fill after this with PrepareFill.
    if (p.brush().style() != Qt::NoBrush) p.setBrush(Qt::NoBrush);
    return true;
}

void DrawTarget::PrepareFill(QPainter& p) {
    Qt::BrushStyle style = QtBrushStyle(s_.fillStyle);
    if (style == Qt::NoBrush) {
        p.setBrush(Qt::NoBrush);
    } else {
        p.setBrush(QBrush(s_.fillColor, style));
    }
}

// ---- Text ---------------------------------------------------------------------------

double DrawTarget::TextWidth(const QString& text) const {
    // Multi-line text is measured line by line and the widest line counts, so "ab\ncdef" is as
    // wide as "cdef".
    FontEntry& f = CurrentFont();
    if (!HasLineBreak(text)) return FromDeviceX(LineWidth(f, text));
    double widest = 0;
    for (const QString& line : SplitLines(text)) widest = std::max(widest, LineWidth(f, line));
    return FromDeviceX(widest);
}

double DrawTarget::TextHeight(const QString& text) const {
    const FontEntry& f = CurrentFont();
    // The line count times the font height. A text ending in a line break counts one more, empty
    // line.
    const qsizetype lines = HasLineBreak(text) ? SplitLines(text).size() : 1;
    return FromDeviceY(f.height * lines);
}

// Each line is drawn with its top at y and its baseline at y + ascent. Lines after the first start
// at x = 0.
void DrawTarget::Print(const QString& text, bool newLine) {
    QPainter& p = Painter();
    // Text always draws with SourceOver, whatever draw mode the last graphics call left on the
    // painter.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    FontEntry& f = CurrentFont();
    if (painterFont_ != &f) {
        p.setFont(f.deviceFont);
        painterFont_ = &f;
    }
    // The text pen is rebuilt only when the fore colour changes; an invalid fore colour draws
    // black.
    if (!textPenMade_ || textPenColor_ != s_.foreColor) {
        // As QPainter::setPen(QColor) makes it.
        textPen_ = QPen(s_.foreColor.isValid() ? s_.foreColor : QColor(Qt::black));
        textPenColor_ = s_.foreColor;
        textPenMade_ = true;
    }
    p.setPen(textPen_);
    double x = ToDeviceX(curX_);
    double y = ToDeviceY(curY_);
    double lastWidth = 0;
    auto printLine = [&](const QString& line) {
        // An empty line draws nothing, but it still moves y and sets lastWidth to its width.
        if (!line.isEmpty()) p.drawText(QPointF(x, y + f.ascent), line);
        lastWidth = LineWidth(f, line);
    };
    if (!HasLineBreak(text)) {
        printLine(text);
    } else {
        const QStringList lines = SplitLines(text);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                x = 0;
                y += f.height;
            }
            printLine(lines[i]);
        }
    }
    // Example: two lines of height 16 from y = 0 with newLine leave y at 16, and the position
    // moves to 32 pixels down, in scale units, with x at 0. Without newLine the position is just
    // right of the last line.
    if (newLine) {
        curX_ = 0;
        curY_ = FromDeviceY(y + f.height);
    } else {
        curX_ = FromDeviceX(x + lastWidth);
        curY_ = FromDeviceY(y);
    }
    Changed();
}

// Turns the text counter-clockwise by `degrees` about the current position; rotate turns clockwise
// with y pointing down, hence the minus. The current position is left where it was.
void DrawTarget::PrintRotated(const QString& text, double degrees) {
    QPainter& p = Painter();
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const FontEntry& f = CurrentFont();
    p.setFont(f.deviceFont);
    p.setPen(s_.foreColor);
    p.translate(ToDeviceX(curX_), ToDeviceY(curY_));
    p.rotate(-degrees);
    p.drawText(QPointF(0, f.ascent), text);
    p.restore();  // gives the painter back the font it had before
    Changed();
}

// ---- Graphics -----------------------------------------------------------------------

void DrawTarget::Line(double x1, double y1, double x2, double y2, std::optional<QColor> color) {
    QPainter& p = Painter();
    if (PreparePen(p, color.value_or(s_.foreColor)))
        p.drawLine(QPointF(ToDeviceX(x1), ToDeviceY(y1)), QPointF(ToDeviceX(x2), ToDeviceY(y2)));
    // The position moves to (x2, y2) even when Nop drew nothing.
    curX_ = x2;
    curY_ = y2;
    Changed();
}

void DrawTarget::Lines(const std::vector<QLineF>& lines, std::optional<QColor> color) {
    // An empty list returns before touching the painter or the current position.
    if (lines.empty()) return;
    QPainter& p = Painter();
    const QColor c = color.value_or(s_.foreColor);
    if (PreparePen(p, c)) {
        std::vector<QLineF> device;
        device.reserve(lines.size());
        for (const QLineF& l : lines)
            device.emplace_back(ToDeviceX(l.x1()), ToDeviceY(l.y1()), ToDeviceX(l.x2()),
                                ToDeviceY(l.y2()));
        // Qt writes the pixels of a thin opaque line straight into an image (or a widget's
        // backing store) only under a clip rectangle; without one it hands them to the
        // blending one by one. The device's own rectangle as the clip leaves every pixel as
        // it was.
        const int type = device_->devType();
        // The direct route needs an image or widget device with no clip of the caller's, and a
        // plain opaque, solid, one-pixel CopyPen line.
        const bool direct = (type == QInternal::Image || type == QInternal::Widget) &&
                            !p.hasClipping() && s_.drawMode == PenMode::CopyPen &&
                            s_.drawWidth == 1 && s_.drawStyle == LineStyle::Solid &&
                            c.alpha() == 255;
        // Lines straight down or across (a ruler's grid) are those pixels filled as
        // rectangles, which sets them a row at a time rather than one by one.
        std::vector<QRect> pixels;
        // The rectangle route also needs an untransformed and fully opaque painter, so device
        // positions are the pixel grid itself.
        if (direct && p.worldTransform().isIdentity() && p.opacity() == 1.0 &&
            StraightLinePixels(device, &pixels)) {
            for (const QRect& r : pixels)
                if (!r.isEmpty()) p.fillRect(r, c);
        } else {
            if (direct) p.setClipRect(QRect(0, 0, device_->width(), device_->height()));
            p.drawLines(device.data(), static_cast<int>(device.size()));
            // The added clip is removed again, so later drawing is unclipped as before.
            if (direct) p.setClipping(false);
        }
    }
    // The position ends at the last line's end, in scale units.
    curX_ = lines.back().x2();
    curY_ = lines.back().y2();
    Changed();
}

void DrawTarget::LineTo(double x2, double y2, std::optional<QColor> color) {
    Line(curX_, curY_, x2, y2, color);
}

void DrawTarget::Box(double x1, double y1, double x2, double y2, std::optional<QColor> color) {
    QPainter& p = Painter();
    if (PreparePen(p, color.value_or(s_.foreColor))) {
        PrepareFill(p);
        QRectF r(QPointF(ToDeviceX(x1), ToDeviceY(y1)), QPointF(ToDeviceX(x2), ToDeviceY(y2)));
        // Normalized so that corners given in either order draw the same rectangle, outlined with
        // the pen and filled with the fill pattern.
        p.drawRect(r.normalized());
    }
    curX_ = x2;
    curY_ = y2;
    Changed();
}

void DrawTarget::FilledBox(double x1, double y1, double x2, double y2,
                           std::optional<QColor> color) {
    QPainter& p = Painter();
    if (PreparePen(p, color.value_or(s_.foreColor))) {
        // The fill uses the pen's colour (already black or white for Blackness or Whiteness) and
        // ignores fill style and pen width.
        const QColor c = p.pen().color();
        int left = static_cast<int>(std::lround(ToDeviceX(std::min(x1, x2))));
        int right = static_cast<int>(std::lround(ToDeviceX(std::max(x1, x2))));
        int top = static_cast<int>(std::lround(ToDeviceY(std::min(y1, y2))));
        int bottom = static_cast<int>(std::lround(ToDeviceY(std::max(y1, y2))));
        // Corners are rounded to whole pixels, so a box from 0.2 to 0.4 pixel rounds to 0 and 0
        // and draws nothing.
        if (right > left && bottom > top)
            p.fillRect(QRect(left, top, right - left, bottom - top), c);
    }
    curX_ = x2;
    curY_ = y2;
    Changed();
}

void DrawTarget::Circle(double x, double y, double radius, std::optional<QColor> color,
                        double aspect) {
    QPainter& p = Painter();
    if (PreparePen(p, color.value_or(s_.foreColor))) {
        PrepareFill(p);
        double rx = radius;
        double ry = radius;
        // aspect is height over width. At 2 the horizontal radius is halved, at 0.5 the vertical
        // one is halved, and zero or a negative value keeps a circle. Example: radius 1440 and
        // aspect 2 give rx 720 and ry 1440.
        if (aspect >= 1.0) {
            rx = radius / aspect;
        } else if (aspect > 0) {
            ry = radius * aspect;
        }
        // The radius is measured across; the vertical one is converted as a height.
        double rxDev = ToDeviceX(rx);
        double ryDev =
            ScaleY(ScaleX(ry, s_.scaleMode, ScaleUnit::Twips), ScaleUnit::Twips, ScaleUnit::Pixels);
        p.drawEllipse(QPointF(ToDeviceX(x), ToDeviceY(y)), rxDev, ryDev);
    }
    curX_ = x;
    curY_ = y;
    Changed();
}

void DrawTarget::PSet(double x, double y, std::optional<QColor> color) {
    QPainter& p = Painter();
    if (PreparePen(p, color.value_or(s_.foreColor))) {
        int w = s_.drawWidth;
        // The square of drawWidth pixels is centred on the point, leaning right and down for even
        // widths. Width 3 starts at floor(x) - 1; width 2 starts at floor(x).
        int left = static_cast<int>(std::floor(ToDeviceX(x))) - (w - 1) / 2;
        int top = static_cast<int>(std::floor(ToDeviceY(y))) - (w - 1) / 2;
        p.fillRect(QRect(left, top, w, w), p.pen().color());
    }
    curX_ = x;
    curY_ = y;
    Changed();
}

void DrawTarget::PaintPicture(const QImage& picture, double x, double y, double width,
                              double height, const QRectF& source) {
    if (picture.isNull()) return;
    // An empty source rectangle means the whole picture.
    QRectF src = source.isEmpty() ? QRectF(picture.rect()) : source;
    double wDev = 0;
    double hDev = 0;
    // A negative width or height takes the picture's own size. That is the source pixels at the
    // picture's resolution, or 96 dpi when it records none, converted to the device's DPI: 192
    // pixels at 192 dpi take 96 pixels on a 96 dpi device.
    if (width < 0 || height < 0) {
        // The picture's own size: its pixels at its own resolution.
        double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96.0;
        double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96.0;
        wDev = src.width() / dpiX * DpiX();
        hDev = src.height() / dpiY * DpiY();
    }
    if (width >= 0) wDev = ToDeviceX(width);
    if (height >= 0) hDev = ToDeviceY(height);
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QRectF(ToDeviceX(x), ToDeviceY(y), wDev, hDev), picture, src);
    Changed();
}

// ---- Surface ------------------------------------------------------------------------

void DrawTarget::Cls() {
    curX_ = 0;
    curY_ = 0;
    // A paged device only has its position reset. Other devices are filled whole with backColor_
    // using Source, so the colour replaces pixels, alpha included; SourceOver is then restored.
    if (paged_) return;
    QPainter& p = Painter();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, device_->width(), device_->height()), backColor_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

void DrawTarget::NewPage() {
    if (!paged_) return;
    // Only marks the page, which Painter() starts before the next drawing. With no active painter
    // nothing is marked, because begin starts the first page itself.
    if (Active()) pagePending_ = true;
    curX_ = 0;
    curY_ = 0;
}

void DrawTarget::EndDoc() {
    // A NewPage still pending is dropped, so ending the document adds no empty page.
    pagePending_ = false;
    if (painter_ && painter_->isActive()) painter_->end();
    curX_ = 0;
    curY_ = 0;
}

void DrawTarget::KillDoc() {
    pagePending_ = false;
    // On a paged device with an active painter, the job is aborted through Devices() first, and
    // the painter is ended only after that.
    if (paged_ && painter_ && painter_->isActive()) Devices().abort(device_);
    if (painter_ && painter_->isActive()) painter_->end();
    curX_ = 0;
    curY_ = 0;
}

// ---- Image target -------------------------------------------------------------------

namespace {
std::unique_ptr<QImage> MakeImage(int w, int h, double dpi, const QColor& back) {
    // The image is at least 1 by 1 pixel, with no alpha. Its dpi is kept as dots per metre: 96 /
    // 0.0254 rounds to 3780.
    auto image = std::make_unique<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    image->setDotsPerMeterX(dpm);
    image->setDotsPerMeterY(dpm);
    image->fill(back);
    return image;
}
}  // namespace

ImageTarget::ImageTarget(int widthPixels, int heightPixels, double dpi, const QColor& back)
    : ImageTarget(MakeImage(widthPixels, heightPixels, dpi, back)) {
    // The delegated constructor gives the base the image pointer before image_ takes ownership.
    // SetBackColor lets Cls clear to the same colour the image was filled with.
    SetBackColor(back);
}

ImageTarget::ImageTarget(std::unique_ptr<QImage> image)
    : DrawTarget(image.get()), image_(std::move(image)) {}

ImageTarget::~ImageTarget() {
    // Ends the painter while image_ still exists; the base destructor runs only after image_ is
    // destroyed.
    Suspend();
}

const QImage& ImageTarget::Image() {
    // Ends the painter so that every drawing is in the image. The next drawing begins it again.
    Suspend();
    return *image_;
}

}  // namespace bw
