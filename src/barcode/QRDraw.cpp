#include "barcode/QRDraw.h"

#include <QByteArray>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace bw {

clsQRCode& QRCoder() {
    static clsQRCode coder;
    return coder;
}

std::optional<QRSymbol> QRSymbolOf(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    return QRCoder().Encode(reinterpret_cast<const std::uint8_t*>(utf8.constData()),
                            static_cast<int>(utf8.size()), 0, qr::LevelL, -1);
}

bool QRHoldsText(const QString& text) {
    if (text.isEmpty()) return false;
    const QByteArray utf8 = text.toUtf8();
    return QRCoder().ChooseVersion(reinterpret_cast<const std::uint8_t*>(utf8.constData()),
                                   static_cast<int>(utf8.size()), qr::LevelL) != 0;
}

bool DrawQRCode(DrawTarget& target, const QString& text, double x, double y, double width,
                double height) {
    if (text.isEmpty()) return false;
    const std::optional<QRSymbol> symbol = QRSymbolOf(text);
    if (!symbol) return false;

    DrawSettingsSaver saver(target);
    const ScaleUnit mm = ScaleUnit::Millimeters;
    const ScaleUnit twips = ScaleUnit::Twips;
    const double left = target.ScaleX(x, mm, twips);
    const double top = target.ScaleY(y, mm, twips);
    const double side = std::min(target.ScaleX(width, mm, twips), target.ScaleY(height, mm, twips));
    if (!(side > 0)) return false;
    target.SetScaleMode(twips);
    target.SetDrawWidth(1);
    target.SetDrawMode(PenMode::CopyPen);
    target.SetDrawStyle(LineStyle::Solid);

    const int n = symbol->size;
    auto edge = [&](double origin, int k) { return origin + side * k / n; };
    target.FilledBox(left, top, edge(left, n), edge(top, n), QColor(Qt::white));
    // Each row's runs of dark modules as one rectangle; the edges are shared between
    // neighbours, so the target rounds them to the same device positions. On a picture, a
    // run the next rows repeat (the finders' sides, a column of equal rows) is one rectangle
    // down those rows too: whole device pixels either way, the same pixels. Paper keeps one
    // rectangle per row, as the printed file has always held it.
    const bool downRows =
        !target.IsPrinter() && target.Painter().deviceTransform().type() <= QTransform::TxTranslate;
    struct Run {
        int col, end, firstRow;
    };
    std::vector<Run> open, next;
    auto fill = [&](const Run& r, int endRow) {
        target.FilledBox(edge(left, r.col), edge(top, r.firstRow), edge(left, r.end),
                         edge(top, endRow), QColor(Qt::black));
    };
    for (int row = 0; row < n; ++row) {
        next.clear();
        std::size_t o = 0;  // the open runs, left to right, matched against this row's
        int col = 0;
        while (col < n) {
            if (!symbol->Dark(col, row)) {
                ++col;
                continue;
            }
            int end = col;
            while (end < n && symbol->Dark(end, row)) ++end;
            if (!downRows) {
                fill({col, end, row}, row + 1);
            } else {
                while (o < open.size() && open[o].col < col) fill(open[o++], row);
                if (o < open.size() && open[o].col == col && open[o].end == end)
                    next.push_back(open[o++]);
                else
                    next.push_back({col, end, row});
            }
            col = end;
        }
        for (; o < open.size(); ++o) fill(open[o], row);
        open.swap(next);
    }
    for (const Run& r : open) fill(r, n);
    return true;
}

QImage RenderModules(const QRSymbol& symbol) {
    const int n = symbol.size;
    QImage image(std::max(n, 1), std::max(n, 1), QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < n; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < n; ++x) line[x] = symbol.Dark(x, y) ? 0 : 255;
    }
    return image;
}

}  // namespace bw
