#include "printing/TextLayout.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Globals.h"
#include "filling/Money.h"
#include "filling/ProgramContext.h"
#include "platform/DrawTarget.h"
#include "platform/LineBreaks.h"
#include "platform/SampleSizes.h"
#include "platform/Twips.h"
#include "platform/VbNumbers.h"
#include "store/DataTypeCodes.h"
#include "store/MainForm.h"

namespace bw {

namespace {

// Prints one character (a text of one) with its top-left corner at (x, y); a blank only
// takes its place.
void PrintAt(DrawTarget& target, const QString& c, double x, double y) {
    if (c == u' ') return;
    target.SetCurrentX(x);
    target.SetCurrentY(y);
    target.Print(c, false);
}

}  // namespace

void PrintTextInCells(DrawTarget& target, const QString& text, double x, double y, double width,
                      int cells, int align) {
    if (cells <= 0) return;
    const double cell = width / cells;
    const QStringList characters = SplitCharacters(text);
    const int n = static_cast<int>(characters.size());
    int first = 0;  // the cell of the first character
    if (align >= 1) {
        if (n < cells) {
            first = align == 1 ? cells - n : (cells - n) / 2;
        } else if (n > cells) {
            const int excess = n - cells;
            x -= (align == 1 ? excess : excess / 2) * cell;
        }
    }
    for (int i = 0; i < n; ++i) {
        const QString& c = characters[i];
        if (c == u' ') continue;
        PrintAt(target, c, x + (first + i) * cell + (cell - target.TextWidth(c)) / 2, y);
    }
}

QString CashCellText(const QString& text, int code, bool* fits) {
    const int n = static_cast<int>(CellCount(code));
    QString s = FormatMoney(text, TheProgramContext());
    s.remove(u'.');
    s.remove(u',');
    QString sign = CurrencySign;
    sign.remove(u'.');
    sign.remove(u',');
    // What must have a cell: everything after the currency sign (the digits and a minus).
    const qsizetype body =
        !sign.isEmpty() && s.startsWith(sign) ? s.size() - sign.size() : s.size();
    if (fits) *fits = n > 0 && body <= n;
    if (n <= 0) return QString();
    if (s.size() > n) s = s.right(n);
    if (s.size() < n) s.prepend(QString(n - s.size(), u' '));
    if (KindOfCash(code) == DataKind::AmountCellsNoSign && !sign.isEmpty())
        s.replace(sign, QString(sign.size(), u' '));
    return s;
}

bool PrintCashCells(DrawTarget& target, const QString& text, double x, double y, double width,
                    int code, int /*align*/) {
    if (text.isEmpty()) return true;
    bool fits = false;
    const QString s = CashCellText(text, code, &fits);
    if (!fits) return false;
    PrintTextInCells(target, s, x, y, width, static_cast<int>(s.size()), 0);
    return true;
}

bool IsWordChar(const QString& c) {
    return !c.isEmpty() && IsWordCharacter(c[0]);
}

QString FindWordEnd(const QString& text, int start) {
    if (start < 1 || start > text.size()) return QString();
    return text.mid(start - 1, TokenLength(text, start - 1));
}

namespace {

// What the lines of a text depend on besides the text: the widths of the target's font at
// its resolution, in its unit, against the box width and the spacing.
struct WrapRequest {
    QFont font;
    uint resolveMask;
    double dpiX;
    double dpiY;
    ScaleUnit unit;
    double width;
    double spacing;

    WrapRequest(const DrawTarget& target, double w, double s)
        : font(target.Font()),
          resolveMask(target.Font().resolveMask()),
          dpiX(target.DpiX()),
          dpiY(target.DpiY()),
          unit(target.ScaleMode()),
          width(w),
          spacing(s) {}
    bool operator==(const WrapRequest& o) const {
        return width == o.width && spacing == o.spacing && unit == o.unit && dpiX == o.dpiX &&
               dpiY == o.dpiY && resolveMask == o.resolveMask && font == o.font;
    }
};

struct KeptLines {
    WrapRequest request;
    QStringList lines;
};

// Lines found before, by text: the bills of a batch print many of the same texts in the same
// boxes. Texts longer than kMaxKeptWrapText are broken each time.
QHash<QString, std::vector<KeptLines>>& keptLines() {
    static QHash<QString, std::vector<KeptLines>> kept;
    return kept;
}
constexpr qsizetype kMaxKeptWraps = 4096;
constexpr qsizetype kMaxKeptWrapText = 256;
constexpr std::size_t kMaxRequestsPerText = 16;

QStringList BreakLines(DrawTarget& target, const QString& text, double width, double spacing);

}  // namespace

QStringList WrapLines(DrawTarget& target, const QString& text, double width, double spacing) {
    if (text.isEmpty() || text.size() > kMaxKeptWrapText)
        return BreakLines(target, text, width, spacing);
    const WrapRequest request(target, width, spacing);
    auto& kept = keptLines();
    const auto found = kept.constFind(text);
    if (found != kept.cend())
        for (const KeptLines& k : *found)
            if (k.request == request) return k.lines;
    QStringList lines = BreakLines(target, text, width, spacing);
    if (kept.size() >= kMaxKeptWraps) kept.clear();
    std::vector<KeptLines>& same = kept[text];
    if (same.size() >= kMaxRequestsPerText) same.clear();
    same.push_back({request, lines});
    return lines;
}

namespace {

QStringList BreakLines(DrawTarget& target, const QString& text, double width, double spacing) {
    return BreakIntoLines(text, width, spacing,
                          [&target](const QString& s) { return target.TextWidth(s); });
}

}  // namespace

double WidestLine(DrawTarget& target, const QStringList& lines, double spacing) {
    double widest = 0;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        const qsizetype characters = spacing == 0 ? 1 : SplitCharacters(line).size();
        widest = std::max(widest, target.TextWidth(line) + (characters - 1) * spacing);
    }
    return widest;
}

namespace {

double LineAdvance(DrawTarget& target, double lineSpacing) {
    return target.TextHeight(kLineSample) + lineSpacing + 1;
}

}  // namespace

double WrappedTextHeight(DrawTarget& target, int lines, double lineSpacing) {
    if (lines <= 0) return 0;
    return (lines - 1) * LineAdvance(target, lineSpacing) + target.TextHeight(kLineSample);
}

void PrintWrappedText(DrawTarget& target, const QString& text, double x, double y, double width,
                      double spacing, double lineSpacing, int align) {
    if (text.isEmpty()) return;
    const QStringList lines = WrapLines(target, text, width, spacing);
    const double advance = LineAdvance(target, lineSpacing);
    double top = RoundHalfEven(y);
    for (const QString& line : lines) {
        double left = x;
        if (align == 1 || align == 2) {
            const double free =
                width - target.TextWidth(line) - SplitCharacters(line).size() * spacing - 1;
            left = align == 1 ? x + free : x + free / 2;
        }
        PrintSpacedLine(target, line, RoundHalfEven(left), top, spacing);
        top = RoundHalfEven(top + advance);
    }
}

void PrintSpacedLine(DrawTarget& target, const QString& text, double x, double y, double spacing) {
    for (const QString& c : SplitCharacters(text)) {
        const double w = target.TextWidth(c);
        PrintAt(target, c, x, y);
        x += w + spacing;
    }
}

// ---- Font size ------------------------------------------------------------------------

namespace {

// The width of the self-sizing measuring label on the canvas, in canvas twips, on a screen of
// 96 dots per inch whatever screen the program shows on: the paper does not follow the
// screen's resolution either.
double LabelWidthTwips(const QString& fontName, double points, bool bold) {
    static const QImage screen = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);  // 96 dots per inch
        image.setDotsPerMeterY(3780);
        return image;
    }();
    QFont font(fontName);
    if (points > 0 && std::isfinite(points)) font.setPointSizeF(points);
    font.setBold(bold);
    return PixelsToTwipsF(QFontMetrics(font, &screen).horizontalAdvance(kFontSample));
}

// Sets a size the printer can take; false for none.
bool SetSize(DrawTarget& printer, double points) {
    const float size = static_cast<float>(points);
    if (!(size > 0)) return false;
    printer.SetFontSize(size);
    return true;
}

}  // namespace

double FitPrinterFontSize(DrawTarget& printer, double size, const QString& fontName, bool bold,
                          double zoom) {
    const ScaleUnit unit = printer.ScaleMode();
    printer.SetScaleMode(ScaleUnit::Twips);
    MainForm& mf = MF();
    const double paperWidth = mf.PaperWidthMm();
    const double frameWidth = mf.DesignFrameWidth();
    double result = size;
    if (paperWidth > 0 && frameWidth > 0 && size * zoom > 0 && std::isfinite(size * zoom)) {
        QFont probe = printer.Font();
        probe.setBold(bold);
        // The size depends on nothing else: the printer font's family and style, the sample's
        // width on the canvas and on paper, and the printer's resolution.
        const double target =
            LabelWidthTwips(fontName, size * zoom, bold) * paperWidth / frameWidth * kTwipsPerMm;
        printer.SetFontBold(bold);
        const auto sampleWidthAt = [&printer](double points) {
            printer.SetFontSize(points);
            return printer.TextWidth(kFontSample);
        };
        const double found =
            KeptSampleSize(probe, printer.DpiX(), printer.DpiY(), 1440, target, sampleWidthAt,
                           [&] { return FitSampleSize(target, sampleWidthAt); });
        printer.SetFontBold(bold);
        printer.SetFontSize(found);
        result = printer.FontSize();
    } else {
        printer.SetFontBold(bold);
        SetSize(printer, size);
        result = printer.FontSize();
    }
    printer.SetScaleMode(unit);
    return result;
}

void ClearFontSizeCache() {
    ForgetSampleSizes();
    keptLines().clear();
}

}  // namespace bw
