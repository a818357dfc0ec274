/*
 * Reads the label page's widgets on the main form (CK, TNum, and the batch grid MSF[1]) and works
 * out, for the label preview and for printing, the cells of a page, the bill and value each label
 * shows, its pictures, its wrapped text lines and the paper it goes on.
 */
#include "printing/LabelCells.h"

#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/DrawTarget.h"
#include "platform/Grid.h"
#include "platform/LineBreaks.h"
#include "platform/VbNumbers.h"
#include "printing/PictureCache.h"
#include "store/BoxAccessors.h"
#include "store/BoxControl.h"
#include "store/MainForm.h"
#include "store/PictureRefresh.h"

namespace bw {

bool LabelOptionTicked(int ck) {
    // A box missing from the map, or not yet built, counts as not ticked.
    const auto it = MF().CK.find(ck);
    return it != MF().CK.end() && it->second && it->second->isChecked();
}

double LabelSetting(int i) {
    const QLineEdit* box = MF().TNum[i];
    return box ? Val(box->text()) : 0;
}

std::vector<LabelCell> LabelPageCells(long long page, long long cols, long long rows, double areaW,
                                      double areaH, int gridRows, int fixedRows) {
    std::vector<LabelCell> cells;
    // Fewer than two grid rows gives no cells.
    if (gridRows < 2) return cells;
    cols = std::max(1LL, cols);
    rows = std::max(1LL, rows);
    // For example, page 1 with 3 across, 2 down and 1 fixed row starts at row 1 × 6 + 1 = 7.
    long long dataRow = page * cols * rows + fixedRows;
    const double w = areaW / double(cols), h = areaH / double(rows);
    for (long long r = 0; r < rows; ++r) {
        for (long long c = 0; c < cols; ++c) {
            // A grid of only fixed rows (for example 2 rows, 2 fixed) keeps row 2, which is not
            // past fixedRows, and stops at row 3.
            if (dataRow > gridRows - 1 && dataRow > fixedRows) return cells;
            cells.push_back({double(c) * w, double(r) * h, w, h, dataRow});
            ++dataRow;
        }
    }
    return cells;
}

long long LabelsPerPage(double cols, double rows) {
    // For example, 3 × 4 gives 12; 0 × 5 still gives 1.
    return std::max<long long>(1, CLng64(cols * rows));
}

int LastLabelPage(double count, long long perPage) {
    perPage = std::max(1LL, perPage);
    // A ceiling division less one: 25 labels at 12 per page give 36 / 12 − 1 = 2, so pages 0 to 2.
    const double last = Int((count + double(perPage) - 1) / double(perPage) - 1);
    return int(std::clamp(last, -1.0, 32767.0));
}

std::vector<BillValues> LabelBills(const std::vector<LabelCell>& cells, int ahead) {
    std::vector<long long> rows;
    rows.reserve(cells.size());
    for (const LabelCell& c : cells) rows.push_back(c.dataRow);
    return RecordBills(*MF().MSF[1], rows, ahead);
}

int RecordCells(const std::vector<LabelCell>& cells) {
    const Grid& batch = *MF().MSF[1];
    return int(std::count_if(cells.begin(), cells.end(), [&batch](const LabelCell& c) {
        // Records are the rows from FixedRows up to Rows − 1; a cell outside them shows the bill
        // on screen.
        return c.dataRow >= batch.FixedRows() && c.dataRow < batch.Rows();
    }));
}

QString LabelBoxValue(BoxControl* box, const BillValues& bill) {
    switch (box->Kind()) {
        case kTextBox:
        case kPictureBox:
            return bill.Of(box->Index());
        case kCheckBox:
            // A ticked check box is stored as "1"; anything else prints blank.
            return bill.Of(box->Index()) == QLatin1String("1") ? QStringLiteral("√") : QString();
        case kLabel: {
            const Grid& g = MF().BoxGrid();
            const int row = BoxRow(box);
            // A label's caption comes from the LBL column of its row in the box grid, and is empty
            // when that row is not a data row.
            return row >= g.FixedRows() && row < g.Rows() ? g.TextMatrix(row, col::LBL) : QString();
        }
        default:
            return QString();
    }
}

bool IsPictureValue(const QString& value) {
    return IsPictureFileText(value);
}

QImage LabelPicture(const QString& path, QSize pixels, QString* cause) {
    return CachedPicture(path, pixels, true, cause);
}

QStringList LabelTextLines(DrawTarget& target, const QString& text, double maxWidth, bool wrap) {
    QStringList out;
    for (QString line : text.split(QStringLiteral("\r\n"))) {
        if (!wrap || line.isEmpty()) {
            out << line;
            continue;
        }
        // Broken between whole characters only: a surrogate pair or a combining mark split
        // across two lines would print as two "?" marks.
        const QStringList characters = SplitCharacters(line);
        const auto start = [&](qsizetype from, qsizetype n) {
            QString s;
            for (qsizetype i = from; i < from + n; ++i) s += characters[i];
            return s;
        };
        for (qsizetype at = 0; at < characters.size();) {
            // The longest start that fits; one character stays however wide it is.
            const qsizetype left = characters.size() - at;
            qsizetype fit = left;
            // Binary search for the longest start that fits, assuming the width grows with length.
            // lo starts at 1, so at least one character is taken; mid rounds up, so the loop ends.
            // Example: 10 characters of which 6 fit: mid 5 fits, 7 is too wide, 6 fits, so fit =
            // 6.
            if (fit >= 2 && target.TextWidth(start(at, fit)) > maxWidth) {
                qsizetype lo = 1, hi = fit - 1;
                while (lo < hi) {
                    const qsizetype mid = (lo + hi + 1) / 2;
                    if (target.TextWidth(start(at, mid)) > maxWidth)
                        hi = mid - 1;
                    else
                        lo = mid;
                }
                fit = lo;
            }
            out << start(at, fit);
            at += fit;
        }
    }
    return out;
}

LabelPaper LabelSheetPaper(double areaW, double areaH, bool turned) {
    // A4 measured in millimetres, 210 × 297.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QSizeF sheet = turned ? a4.transposed() : a4;
    if (areaW <= sheet.width() && areaH <= sheet.height())
        return {QPageSize(QPageSize::A4), turned};
    // Paper sizes are given upright; a wide area is upright paper turned.
    const bool wide = areaW > areaH;
    const QSizeF upright = wide ? QSizeF(areaH, areaW) : QSizeF(areaW, areaH);
    // ExactMatch keeps the area's own size instead of snapping it to a standard paper. For
    // example, a 300 × 200 area becomes 200 × 300 paper printed landscape.
    return {QPageSize(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch), wide};
}

}  // namespace bw
