/*
 * Fills in what a new bill gets by itself and moves between the pages of a multi-page format.
 * FillNewBillValues runs the numbering, date and code passes in that order, and each pass walks
 * the main form's text boxes and acts on each box's data kind. Dates fed by a same-value link are
 * found by linkedDateSources, which follows link chains in a relation table built from the box
 * grid. JumpToNextPage uses ListFormatPages and PageNumber to pick the page to open, then carries
 * or forgets the bill's running numbers.
 */
#include "filling/NewBill.h"

#include <QAction>
#include <QRegularExpression>

#include "common/Database.h"
#include "filling/AutoCalculate.h"
#include "filling/AutoValues.h"
#include "filling/BoxConversion.h"
#include "filling/DataEntry.h"
#include "filling/DataTypeConversion.h"
#include "filling/Dates.h"
#include "filling/ProgramContext.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/DataTypeCodes.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

namespace bw {

void AutoNumberBoxes() {
    MainForm& mf = MF();
    const QString format = mf.CurrentFormat();
    const std::vector<TextBox*> boxes = mf.TT;
    for (TextBox* box : boxes) {
        const double type = BoxDataType(box);
        const DataKind kind = KindOfCash(type);
        if (kind == DataKind::RunningNumber) {
            NextRunningNumber(box);
        } else if (kind == DataKind::CustomList) {
            // The list is read from the parameter keyed by the format, "=>自定义类型" and the type
            // number, and only the text before the first ";" is used: a list "甲;乙;丙" gives "甲".
            const QString list =
                ValueWhere(QStringLiteral("参数"), QStringLiteral("Var=?"), QStringLiteral("Con"),
                           {format + QStringLiteral("=>自定义类型") + NumText(type)})
                    .toString();
            box->SetText(list.section(u';', 0, 0));
            TT_LostFocus(box);
        }
    }
}

namespace {

// The date boxes whose values come from another box through a same-value link (a birth date
// from an identity number), each with the box it comes from: of the text boxes that are no
// such date boxes, the one whose chain reaches it in the fewest links.
QHash<TextBox*, TextBox*> linkedDateSources() {
    struct Source {
        TextBox* box;
        int steps;
    };
    QHash<TextBox*, Source> sources;
    const auto& tt = MF().TT;
    // Box indexes in the table count from 1; an index outside the box list gives nullptr.
    auto boxAt = [&tt](int index) {
        return index >= 1 && index <= int(tt.size()) ? tt[index - 1] : nullptr;
    };
    RelationTable table;
    table.Build(MF().BoxGrid());
    for (int k = 0; k < table.Count(); ++k) {
        TextBox* source = boxAt(table.At(k).boxIndex);
        // Chains start only at boxes that are not dates, so a date never becomes the source of
        // another date.
        if (!source || IsDate(KindOfCash(Fix(table.At(k).dataType)))) continue;
        // The first pass follows each record's rctl link and the second its rctl1 link, each as
        // its own chain.
        for (int pass = 0; pass < 2; ++pass) {
            int current = k;
            for (int step = 1; step <= kMaxChainSteps; ++step) {
                const RelationRecord& rec = table.At(current);
                const LinkRef& link = pass == 0 ? rec.rctl : rec.rctl1;
                // A chain goes on only while its link's mode is 1.
                if (link.mode != 1) break;
                const int next = table.IndexOf(link.id);
                // The chain stops at an unknown id or on coming back to its start, and
                // kMaxChainSteps bounds it in any case.
                if (next < 0 || next == k) break;
                TextBox* target = boxAt(table.At(next).boxIndex);
                const auto known = sources.constFind(target);
                // The shortest chain wins, and on a tie the first found stays: if A reaches date D
                // in two links and B in one, D follows B.
                if (target && IsDate(KindOfCash(Fix(table.At(next).dataType))) &&
                    (known == sources.cend() || known->steps > step))
                    sources.insert(target, {source, step});
                current = next;
            }
        }
    }
    QHash<TextBox*, TextBox*> boxes;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) boxes.insert(it.key(), it->box);
    return boxes;
}

}  // namespace

void AutoFillDates(const ConversionContext& ctx) {
    const QDateTime now = ctx.Now();
    const QDate today = now.date();
    // A date that comes from another box follows that box, never the calendar: worked out
    // again from the value it shows, empty when it shows none.
    const QHash<TextBox*, TextBox*> linked = linkedDateSources();
    for (TextBox* box : MF().TT) {
        const double type = BoxDataType(box);
        const auto source = linked.constFind(box);
        const bool follows = source != linked.cend();
        QString v = follows ? source.value()->Text() : box->Text();
        // A box that follows a source is treated as plain text here, so no calendar value
        // overwrites the source's text.
        switch (follows ? DataKind::Text : KindOfCash(type)) {
            case DataKind::ChineseYear:
            case DataKind::DigitYear:
                v = QString::number(today.year());
                break;
            case DataKind::ChineseMonth:
            case DataKind::DigitMonth:
                v = QString::number(today.month());
                break;
            case DataKind::ChineseDay:
            case DataKind::DigitDay:
                v = QString::number(today.day());
                break;
            case DataKind::DateFull:
            case DataKind::DateDashed:
            case DataKind::MonthDay:
            case DataKind::MonthDayDashed:
                v = ShortDateText(today);
                break;
            case DataKind::CustomDate:
                v = CustomDateText(now, int(Fix(type)), ctx);
                break;
            default:
                break;
        }
        // A following box is converted as a linked value from its source's text, so an empty
        // source gives an empty date.
        const ConversionResult r =
            follows ? ConvertLinkedValue(type, v, ctx) : ConvertValue(type, v, ctx);
        if (r.borderStyle) box->SetBorderStyle(*r.borderStyle);
        box->SetText(r.text);
    }
}

void AutoFillDates() {
    AutoFillDates(TheProgramContext());
}

void AutoFillPsdBoxes() {
    // The whole code only: a box of 132.5 keeps its text.
    for (TextBox* box : MF().TT)
        if (const double type = BoxDataType(box);
            KindOfCash(type) == DataKind::InvoicePassword && type == Fix(type))
            box->SetText(CreateRandomPsd());
}

void FillNewBillValues() {
    AutoNumberBoxes();
    AutoFillDates();
    AutoFillPsdBoxes();
}

int PageNumber(const QString& name) {
    const int p = name.lastIndexOf(u'_');
    // The text after the last "_" is read as a number: "Bill_3" gives 3, and "Bill_x" gives 0.
    return p < 0 ? 0 : CLng(Val(name.mid(p + 1)));
}

QStringList ListFormatPages(const QString& name) {
    QStringList pages{name};
    const int p = name.lastIndexOf(u'_');
    if (p < 0) return pages;
    const QString base = name.left(p);
    Recordset rs;
    // The base is escaped for LIKE, so a "_" or "%" in it matches only itself; the name itself is
    // left out because it is already first in the list.
    OpenRecordset(rs,
                  QStringLiteral("SELECT Fmt FROM Fmt WHERE Fmt LIKE ? ESCAPE '\\' AND Fmt<>? "
                                 "GROUP BY Fmt ORDER BY Fmt"),
                  {LikeLiteral(base + u'_') + u'%', name});
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString other = rs.Text(QStringLiteral("Fmt"));
        // Only suffixes made wholly of digits count: "Bill_2" joins the list, "Bill_2a" does not.
        if (digits.match(other.mid(base.size() + 1)).hasMatch()) pages << other;
    }
    return pages;
}

bool JumpToNextPage(const QString& format) {
    MainForm& mf = MF();
    if (!mf.mPagesAutoJump || !mf.mPagesAutoJump->isChecked()) return true;
    const QStringList pages = ListFormatPages(format);
    if (pages.size() < 2) return true;
    const int current = PageNumber(pages[0]);
    int highest = -1, lowest = 9999999, lowestAt = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const int n = PageNumber(pages[i]);
        if (n > highest) highest = n;
        if (n < lowest) {
            lowest = n;
            lowestAt = i;
        }
    }
    bool complete = true;
    // With the highest page printed, the bill is complete and the lowest-numbered page opens
    // again.
    int target = lowestAt;
    if (current < highest) {
        complete = false;
        int best = -1;
        for (int j = 1; j < pages.size(); ++j) {
            const int n = PageNumber(pages[j]);
            // The target is the smallest page number above the current one. From Bill_1, with
            // Bill_3 and Bill_2 listed, Bill_2 is opened.
            if (n > current && (best < 0 || n < PageNumber(pages[best]))) best = j;
        }
        target = best;
    }
    // The numbers are read before the page changes, while the boxes still show the page just
    // printed.
    const QHash<QString, QString> numbers =
        complete ? QHash<QString, QString>() : BillNumbersByCaption();
    // Leaving the page was agreed to before the print began: nothing is asked in its middle.
    SelectAgreedFormat(pages[target]);
    if (complete)
        ForgetBillNumbers();
    else
        CarryBillNumbers(numbers);
    return complete;
}

}  // namespace bw
