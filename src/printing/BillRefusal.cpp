#include "printing/BillRefusal.h"

#include <cmath>

#include "barcode/BarcodeStandard.h"
#include "common/Globals.h"
#include "filling/DataTypeConversion.h"
#include "filling/ProgramContext.h"
#include "platform/Grid.h"
#include "platform/VbNumbers.h"
#include "printing/TextLayout.h"
#include "records/RecordBills.h"
#include "store/BoxAccessors.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/CheckBox.h"
#include "store/DataTypeCodes.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/PictureRefresh.h"
#include "store/TextBox.h"

namespace bw {

namespace {

// The value a box prints in its cells, for the boxes whose data type lays out an amount.
QString CellValueOf(const BoxControl* box, const Grid& g, int row) {
    switch (box->Kind()) {
        case kTextBox:
            return static_cast<const TextBox*>(box)->Text();
        case kCheckBox:
            return static_cast<const CheckBox*>(box)->Value() == 1 ? QStringLiteral("√")
                                                                   : QString();
        case kLabel:
            return g.TextMatrix(row, col::LBL);
        default:
            return QString();
    }
}

QString CaptionOf(const Grid& g, int row) {
    const QString caption = g.TextMatrix(row, col::LBL);
    return caption.isEmpty() ? QStringLiteral("金额") : caption;
}

QString Quoted(const QString& text) {
    return QStringLiteral("“") + text + QStringLiteral("”");
}

// Hands every text box with a row of the grid to `visit` with its row and data type, until
// `visit` answers false.
template <typename Visit>
void ForEachTextBox(const Grid& g, Visit visit) {
    for (int i = FirstBoxIndex(kTextBox); i <= LastBoxIndex(kTextBox); ++i) {
        const auto* box = static_cast<const TextBox*>(GetBoxByIndex(i));
        if (!box) continue;
        const int row = BoxRow(box);
        if (row < g.FixedRows() || row >= g.Rows()) continue;
        if (!visit(box, row, Val(g.TextMatrix(row, col::Cash)))) return;
    }
}

// The first text box that reads an amount and holds none; capitals last.
QString NoAmount(const Grid& g) {
    QString first, inCapitals;
    ForEachTextBox(g, [&](const TextBox* box, int row, double type) {
        const bool addsUp =
            Val(g.TextMatrix(row, col::SumID)) != 0 || Val(g.TextMatrix(row, col::SumID1)) != 0;
        if (!IsAmountDataType(type) && !addsUp) return true;
        if (HoldsAmount(type, box->Text(), CurrencySign)) return true;
        const QString why = Quoted(CaptionOf(g, row)) + QStringLiteral("的内容“") + box->Text() +
                            QStringLiteral("”不是金额");
        if (!IsCapitalsDataType(type)) {
            first = why;
            return false;
        }
        if (inCapitals.isEmpty()) inCapitals = why;
        return true;
    });
    return first.isEmpty() ? inCapitals : first;
}

// The first box in capitals holding an amount that its capitals cannot write: the conversion
// leaves such an amount in figures, which have no place in the box's capitals.
QString BeyondCapitals(const Grid& g) {
    QString why;
    ForEachTextBox(g, [&](const TextBox* box, int row, double type) {
        if (!AmountBeyondCapitals(type, box->Text(), TheProgramContext())) return true;
        why = Quoted(CaptionOf(g, row)) + QStringLiteral("的金额“") + box->Text() +
              QStringLiteral("”太大，写不成大写");
        return false;
    });
    return why;
}

// The first amount whose digits do not fit its cells.
QString Overflow(const Grid& g) {
    for (int kind : {int(kTextBox), int(kCheckBox), int(kLabel)}) {
        for (int i = FirstBoxIndex(kind); i <= LastBoxIndex(kind); ++i) {
            const BoxControl* box = GetBoxByIndex(i);
            if (!box) continue;
            const int row = BoxRow(box);
            if (row < g.FixedRows() || row >= g.Rows()) continue;
            const int t = static_cast<int>(Fix(Val(g.TextMatrix(row, col::Cash))));
            const DataKind kind = KindOfCash(t);
            if (kind != DataKind::AmountCells && kind != DataKind::AmountCellsNoSign) continue;
            const QString value = CellValueOf(box, g, row);
            if (value.isEmpty()) continue;
            bool fits = true;
            CashCellText(value, t, &fits);
            if (fits) continue;
            return Quoted(CaptionOf(g, row)) + QStringLiteral("的金额“") + value +
                   QStringLiteral("”超出了") + QString::number(static_cast<int>(CellCount(t))) +
                   QStringLiteral("个数字格");
        }
    }
    return QString();
}

// A barcode box as the clerk knows it: by its caption, or else by the caption of a text box
// whose link shows its value there, or else by its place among the picture boxes.
QString BarcodeBoxName(const Grid& g, const BoxControl* box, int row) {
    const QString caption = g.TextMatrix(row, col::LBL);
    if (!caption.isEmpty()) return Quoted(caption);
    const double id = std::fabs(Val(g.TextMatrix(row, col::ID)));
    for (int r = g.FixedRows(); id != 0 && r < g.Rows(); ++r) {
        if (CLng(Val(g.TextMatrix(r, col::Clas))) != kTextBox ||
            g.TextMatrix(r, col::LBL).isEmpty())
            continue;
        for (int c : {col::RCtl, col::RCtl1})
            if (std::fabs(Fix(Val(g.TextMatrix(r, c)))) == id)
                return Quoted(g.TextMatrix(r, col::LBL));
    }
    return QStringLiteral("第") + QString::number(box->Index() % 1000) + QStringLiteral("个图像框");
}

// The first barcode box whose symbol would carry another text than the box holds, its text
// `valueOf` the box.
template <typename ValueOf>
QString BarcodeMismatch(const Grid& g, ValueOf valueOf) {
    for (int i = FirstBoxIndex(kPictureBox); i <= LastBoxIndex(kPictureBox); ++i) {
        const auto* box = static_cast<const PictureBox*>(GetBoxByIndex(i));
        if (!box) continue;
        const int row = BoxRow(box);
        if (row < g.FixedRows() || row >= g.Rows()) continue;
        const QString text = valueOf(box);
        if (text.isEmpty() || IsPictureFileText(text)) continue;
        const QString fault = BarcodeTextFault(BarcodeStandard(), text);
        if (fault.isEmpty()) continue;
        // A text too long for any symbol is shown by its beginning.
        const QString shown = text.size() > 40 ? text.left(30) + QStringLiteral("……") : text;
        return BarcodeBoxName(g, box, row) + QStringLiteral("的条码“") + shown +
               QStringLiteral("”") + fault;
    }
    return QString();
}

}  // namespace

Refusal BillRefusal() {
    const Grid& g = MF().BoxGrid();
    for (const auto rule : {NoAmount, Overflow, BeyondCapitals})
        if (QString cause = rule(g); !cause.isEmpty()) return {cause, kRefusalAdvice};
    const auto shown = [](const PictureBox* box) { return box->LinkItem; };
    if (QString cause = BarcodeMismatch(g, shown); !cause.isEmpty())
        return {cause, kBarcodeRefusalAdvice};
    return {};
}

Refusal BarcodeRefusal(const BillValues& bill) {
    const auto held = [&bill](const PictureBox* box) { return bill.Of(box->Index()); };
    if (QString cause = BarcodeMismatch(MF().BoxGrid(), held); !cause.isEmpty())
        return {cause, kBarcodeRefusalAdvice};
    return {};
}

QString BillRefusalMessage() {
    const Refusal refusal = BillRefusal();
    if (refusal.IsEmpty()) return QString();
    return refusal.cause + QStringLiteral("，单据没有打印，也没有记入历史记录！") + refusal.advice;
}

}  // namespace bw
