#include "printing/LabelPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStringList>

#include "common/Globals.h"
#include "filling/NewBill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Printer.h"
#include "platform/VbNumbers.h"
#include "printing/BillRefusal.h"
#include "printing/HandOverProgress.h"
#include "printing/LabelCells.h"
#include "printing/LabelPreview.h"
#include "printing/RecordedPrint.h"
#include "printing/TextOverflow.h"
#include "records/BatchRows.h"
#include "records/History.h"
#include "store/BoxControl.h"
#include "store/MainForm.h"
#include "store/PictureReading.h"
#include "store/TextBox.h"

namespace bw {

namespace {

// The width of an A4 sheet: a centre-fed sheet has the label area in its middle.
constexpr double kA4WidthMm = 210;

}  // namespace

bool PrintLabelPage(long long page) {
    return PrintLabelPage(CurrentPrinter(), page);
}

bool PrintLabelPage(Printer& printer, long long page, QString* account) {
    return PrintLabelPages(printer, page, page, {}, account);
}

QString LabelCountProblem() {
    struct Count {
        int setting;
        const char* name;
        int most;
    };
    for (const Count& c :
         {Count{0, "横向数量", kPrintMaxCols}, Count{1, "纵向数量", kPrintMaxRows}}) {
        const int n = CInt(LabelSetting(c.setting));
        if (n >= 1 && n <= c.most) continue;
        const QLineEdit* box = MF().TNum[c.setting];
        return QStringLiteral("%1“%2”不在1～%3之间")
            .arg(QString::fromUtf8(c.name), box ? box->text().trimmed() : QString())
            .arg(c.most);
    }
    return QString();
}

namespace {

// Puts the printer's paper and orientation back as they were once a label command is done:
// a bill that follows prints on the paper it would have had.
class KeepPaper {
public:
    explicit KeepPaper(Printer& printer)
        : printer_(printer), size_(printer.PageSize()), orientation_(printer.Orientation()) {}
    ~KeepPaper() {
        printer_.SetPageSize(size_);
        printer_.SetOrientation(orientation_);
    }
    KeepPaper(const KeepPaper&) = delete;
    KeepPaper& operator=(const KeepPaper&) = delete;

private:
    Printer& printer_;
    QPageSize size_;
    int orientation_;
};

// Tells the clerk of the first label whose barcode would print another text than its record
// holds (BarcodeRefusal), naming the record by its number in the batch; true when one does.
bool TellBarcodeRefused(const std::vector<LabelSheet>& sheets) {
    const Grid& batch = *MF().MSF[1];
    for (const LabelSheet& sheet : sheets) {
        for (size_t i = 0; i < sheet.cells.size() && i < sheet.bills.size(); ++i) {
            const Refusal refused = BarcodeRefusal(sheet.bills[i]);
            if (refused.IsEmpty()) continue;
            // A label past the records carries the bill shown.
            const long long row = sheet.cells[i].dataRow;
            const QString where =
                row < batch.Rows()
                    ? QStringLiteral("第%1条记录的标签中").arg(row - batch.FixedRows() + 1)
                    : QStringLiteral("标签中");
            dlg::MsgBox(
                where + refused.cause + QStringLiteral("，标签都没有打印！") + refused.advice,
                dlg::OkOnly | dlg::Exclamation);
            return true;
        }
    }
    return false;
}

// The picture files of a command's labels that could not be read, named in one message when
// the command is over, however it ended.
class TellUnreadPictures {
public:
    TellUnreadPictures() = default;
    ~TellUnreadPictures() {
        if (!unread_.Empty()) dlg::MsgBox(unread_.Message(), dlg::OkOnly | dlg::Exclamation);
    }
    TellUnreadPictures(const TellUnreadPictures&) = delete;
    TellUnreadPictures& operator=(const TellUnreadPictures&) = delete;
    UnreadPictures* Notes() { return &unread_; }

private:
    UnreadPictures unread_;
};

// The bills of a command's numbered labels in the history. Labels whose running numbers the
// records do not fill take them as bills do: the labels of each page are recorded, and
// committed, before its first copy is drawn, and taken back when no copy of the page went
// out. Once the command is over and some labels stay recorded, the bill shown takes the next
// number, so that no number reaches the paper twice.
class LabelRecords {
public:
    LabelRecords(Printer& printer, bool numbered)
        : printer_(printer), format_(MF().CurrentFormat()), numbered_(numbered) {}
    ~LabelRecords() {
        if (pages_.empty()) return;
        for (TextBox* box : UnfilledRunningNumberBoxes(*MF().MSF[1])) NextRunningNumber(box);
        // The preview shows the labels' next numbers, not those just printed.
        RedrawLabelPreview();
    }
    LabelRecords(const LabelRecords&) = delete;
    LabelRecords& operator=(const LabelRecords&) = delete;

    // Records the bills of a page's labels and commits them, each label taking the running
    // numbers it is recorded with (settled in the history's hold). False when the history
    // could not take them (Cause() says why): none of them is recorded.
    bool Record(LabelSheet& sheet) {
        if (!numbered_) return true;
        const BillValues shown = BillValues::Take();
        RecordedPrint print(printer_, format_, true);
        print.SettleOnly(UnfilledRunningNumberBoxes(*MF().MSF[1]));
        bool ok = print.Ready();
        for (size_t i = 0; ok && i < sheet.bills.size(); ++i) {
            sheet.bills[i].Put();
            ok = print.Record();
            if (ok) sheet.bills[i] = BillValues::Take();
        }
        shown.Put();
        if (!(ok && print.Keep())) {
            cause_ = print.Cause();
            return false;
        }
        if (print.FirstNumber() > 0) pages_.push_back({print.FirstNumber(), print.LastNumber()});
        return true;
    }
    // After the command failed: the pages whose paper did not go out are taken back. On the
    // PDF file printer none did; on a system printer the pages before the last recorded one
    // did, and that one when `lastOut` (a copy of it went out). False when they could not be
    // taken back: their numbers stay used.
    bool TakeBackUnprinted(bool lastOut) {
        if (pages_.empty()) return true;
        if (printer_.IsPdfFile()) return takeBack(0);
        return lastOut || takeBack(pages_.size() - 1);
    }
    QString Cause() const { return cause_; }
    // The first and last bill number of the last page kept; {0, 0} when none.
    std::pair<int, int> LastPage() const {
        return pages_.empty() ? std::pair<int, int>{0, 0} : pages_.back();
    }

private:
    bool takeBack(size_t from) {
        // Numbers that cannot be taken back stay used: they are never printed again.
        if (!DeleteBills(format_, pages_[from].first, pages_.back().second)) return false;
        pages_.resize(from);
        return true;
    }

    Printer& printer_;
    QString format_;
    bool numbered_;
    std::vector<std::pair<int, int>> pages_;  // first and last bill number of each page kept
    QString cause_;
};

// What the clerk is told when the labels of a page could not be recorded: what went out
// before (`printed` pages) and why the rest did not.
void TellLabelsNotRecorded(const QString& cause, long long page, size_t printed) {
    if (printed == 0) {
        dlg::MsgBox(
            QStringLiteral("标签没有打印，也没有记入历史记录（") + cause + QStringLiteral("）！"),
            dlg::OkOnly | dlg::Exclamation);
        return;
    }
    dlg::MsgBox(QStringLiteral("第%1页标签不能记入历史记录（").arg(page + 1) + cause +
                    QStringLiteral("），本页及以后的标签没有打印！此前的%1页标签已经打印并记入"
                                   "历史记录。")
                        .arg(printed),
                dlg::OkOnly | dlg::Exclamation);
}

// The page and copy of a label command's document `n` (from 1), as the clerk counts them.
struct LabelPlace {
    long long page;
    int copy;
    LabelPlace(const LabelStop& stop, int n)
        : page(stop.first + (n - 1) / stop.copies), copy((n - 1) % stop.copies + 1) {}
    // "第2页标签", with "的第2份" when the page prints in copies.
    QString Text(int copies) const {
        QString text = QStringLiteral("第%1页标签").arg(page);
        if (copies > 1) text += QStringLiteral("的第%1份").arg(copy);
        return text;
    }
};

// Where the labels stopped when the print service never answered for the last copy sent:
// that copy may not have printed (`at` "第n页标签…"), nothing after it did, the numbers of its
// page stay in the history, and it can be printed again.
QString MaybeOutText(const QString& at, bool more, std::pair<int, int> numbers) {
    QString text = at + QStringLiteral("可能没有打印出来");
    if (more) text += QStringLiteral("，其后的标签没有打印");
    text += QStringLiteral("。");
    if (numbers.first > 0) {
        text += QStringLiteral("这一页的第") + QString::number(numbers.first);
        if (numbers.second > numbers.first)
            text += QStringLiteral("至第") + QString::number(numbers.second);
        text += QStringLiteral("号已记入历史记录，编号不会再用；");
    }
    return text + QStringLiteral("如果没有打印出来，可以重新打印这一页！");
}

}  // namespace

QString LabelStopText(const LabelStop& stop) {
    const QString history = !stop.numbered   ? QString()
                            : stop.takenBack ? QStringLiteral("，也没有记入历史记录")
                                             : QStringLiteral("，但编号已记入历史记录，不会再用");
    if (stop.pdf || stop.document < 1) {
        // The PDF file printer's one file, or nothing known of where the printer stopped.
        QString text;
        if (stop.document > 0)
            text = QStringLiteral("停在") + LabelPlace(stop, stop.document).Text(stop.copies) +
                   QStringLiteral("，");
        return text +
               (stop.pdf ? QStringLiteral("标签都没有打印") : QStringLiteral("标签没有打印完")) +
               history + QStringLiteral("！");
    }
    const LabelPlace at(stop, stop.document);
    const bool more = at.page < stop.last || (at.copy > 1 && at.copy < stop.copies);
    const QString after = more ? QStringLiteral("及以后的标签") : QString();
    QString text;
    if (at.copy == 1)
        text = QStringLiteral("第%1页").arg(at.page) + (more ? after : QStringLiteral("标签")) +
               QStringLiteral("没有打印") + history + QStringLiteral("！");
    else
        text = at.Text(stop.copies) + after + QStringLiteral("没有打印！");
    // What went out before it: the pages before, each in all its copies, and the copies of
    // this page before the one that did not.
    QStringList out;
    if (at.page - 1 > stop.first)
        out << QStringLiteral("第%1至第%2页标签").arg(stop.first).arg(at.page - 1);
    else if (at.page > stop.first)
        out << QStringLiteral("第%1页标签").arg(stop.first);
    if (at.copy > 1) out << QStringLiteral("第%1页标签的%2份").arg(at.page).arg(at.copy - 1);
    if (!out.isEmpty())
        text += out.join(QStringLiteral("和")) + QStringLiteral("已经打印") +
                (stop.numbered ? QStringLiteral("并记入历史记录") : QString()) +
                QStringLiteral("。");
    return text;
}

bool PrintLabelPages(Printer& printer, long long first, long long last,
                     const std::function<bool(long long)>& show, QString* account) {
    const int rows = CInt(LabelSetting(1)), cols = CInt(LabelSetting(0));
    if (rows < 1 || rows > kPrintMaxRows || cols < 1 || cols > kPrintMaxCols) return true;
    const int copies = std::max(1, int(PrintCopies));
    // The labels of every page are filled first; a barcode that would not carry its text
    // refuses them all, and text that runs out of its box is asked about, before anything
    // goes to the printer.
    // The boxes filled from the records name no picture: the command names them once.
    const PictureMessagesHeld held;
    // The running numbers of each page follow on from those of the pages before it.
    std::vector<LabelSheet> sheets;
    for (long long page = first, ahead = 0; page <= last; ++page) {
        sheets.push_back(SheetOf(page, int(ahead)));
        ahead += RecordCells(sheets.back().cells);
    }
    if (TellBarcodeRefused(sheets)) return true;
    const LabelMedium medium = PaperMedium();
    OverflowQuestion question;
    for (const LabelSheet& sheet : sheets) {
        for (size_t i = 0; i < sheet.cells.size(); ++i) {
            const LabelCell& c = sheet.cells[i];
            const QString box = OverflowingLabelBox(printer, medium, c.w, c.h, sheet.bills[i]);
            const QString label =
                QStringLiteral("第%1个标签").arg(c.dataRow - MF().MSF[1]->FixedRows() + 1);
            if (!question.Allows(box, label)) return true;
        }
    }
    const KeepPaper keep(printer);
    // Pictures that cannot be read are named once, after the pages went out.
    TellUnreadPictures unread;
    const bool numbered = !UnfilledRunningNumberBoxes(*MF().MSF[1]).empty();
    LabelRecords records(printer, numbered);
    // Document n of the command is a copy of a page; where the printer stopped, and what the
    // clerk is told of it.
    LabelStop stop{.first = first + 1,
                   .last = last + 1,
                   .copies = copies,
                   .pdf = printer.IsPdfFile(),
                   .numbered = numbered};
    auto stopped = [&](int n, bool takenBack) {
        stop.document = n;
        stop.takenBack = takenBack;
        if (account) *account = LabelStopText(stop);
    };
    // Every copy of every page is a document; the PDF file printer makes them one file.
    PrintCommand command(printer);
    int document = 0;
    for (long long page = first; page <= last; ++page) {
        if (show && !show(page)) break;
        LabelSheet& sheet = sheets[size_t(page - first)];
        if (!records.Record(sheet)) {
            records.TakeBackUnprinted(true);
            TellLabelsNotRecorded(records.Cause(), page,
                                  printer.IsPdfFile() ? 0 : size_t(page - first));
            return true;
        }
        for (int copy = 1; copy <= copies; ++copy) {
            ++document;
            SetupLabelPrinter(printer);
            if (!printer.StartDoc()) {
                printer.KillDoc();
                stopped(document, records.TakeBackUnprinted(copy > 1));
                return false;
            }
            printer.Painter().setBackgroundMode(Qt::TransparentMode);
            PrintSheet(printer, sheet, unread.Notes());
            if (LabelOptionTicked(6)) PrintLabelOutlines(printer, rows, cols);
            if (!FinishDocWithProgress(printer)) {
                // A page the print service never answered for may still print: its numbers
                // stay used.
                const bool unknown = printer.DeliveryUnknown();
                stopped(document, records.TakeBackUnprinted(copy > 1 || unknown));
                if (unknown && account)
                    *account = MaybeOutText(LabelPlace(stop, document).Text(copies),
                                            page < last || copy < copies, records.LastPage());
                return false;
            }
        }
    }
    if (command.End()) return true;
    stopped(printer.StoppedAtDocument(), records.TakeBackUnprinted(true));
    return false;
}

void SetupLabelPrinter(Printer& printer) {
    const QCheckBox* turned = MF().TagDir;
    const bool sideways = turned && turned->isChecked();
    // The sheet's own paper, not the bill's: a PDF file takes the sheet's size.
    if (printer.IsPdfFile()) {
        const LabelPaper paper = LabelSheetPaper(LabelSetting(3), LabelSetting(4), sideways);
        printer.SetPageSize(paper.size);
        printer.SetOrientation(paper.landscape ? kLandscape : kPortrait);
    } else {
        printer.SetPageSize(printer.OwnPageSize());
        printer.SetOrientation(sideways ? kLandscape : kPortrait);
    }
    printer.SetScaleMode(ScaleUnit::Millimeters);
    printer.SetCurrentX(0);
    printer.SetCurrentY(0);
    printer.SetDrawMode(PenMode::CopyPen);
}

LabelSheet SheetOf(long long page, int ahead) {
    LabelSheet sheet;
    const MainForm& mf = MF();
    const double areaW = LabelSetting(3), areaH = LabelSetting(4);
    if (!mf.MSF[1] || areaW <= 0 || areaH <= 0) return sheet;
    const Grid& batch = *mf.MSF[1];
    sheet.cells = LabelPageCells(page, CLng(LabelSetting(0)), CLng(LabelSetting(1)), areaW, areaH,
                                 batch.Rows(), batch.FixedRows());
    sheet.bills = LabelBills(sheet.cells, ahead);
    return sheet;
}

LabelMedium PaperMedium() {
    const MainForm& mf = MF();
    LabelMedium m;
    m.unit = ScaleUnit::Millimeters;
    m.paper = true;
    const double bill = Val(mf.Wid->text()), cols = LabelSetting(0), area = LabelSetting(3);
    m.zoom = bill > 0 && cols > 0 ? area / cols / bill : 0;
    m.valid = m.zoom > 0;
    if (mf.O2Value(3) == 1 && !(mf.TagDir && mf.TagDir->isChecked()))
        m.shift = (kA4WidthMm - area) / 2;
    m.offX = Val(mf.M_X->text()) - 10;
    m.offY = Val(mf.M_Y->text()) - 10;
    return m;
}

void PrintSheet(DrawTarget& printer, const LabelSheet& sheet, UnreadPictures* unread) {
    DrawLabels(printer, PaperMedium(), sheet.cells, sheet.bills, unread);
}

void PrintLabelCells(DrawTarget& printer, long long page) {
    PrintSheet(printer, SheetOf(page));
}

void PrintLabelOutlines(DrawTarget& p, int rows, int cols) {
    if (rows < 1 || cols < 1) return;
    const LabelMedium paper = PaperMedium();
    const double offX = paper.offX, offY = paper.offY;
    const double W = LabelSetting(3), H = LabelSetting(4);
    p.SetDrawMode(PenMode::CopyPen);
    p.SetScaleMode(ScaleUnit::Millimeters);
    p.SetDrawWidth(1);
    p.SetDrawStyle(LineStyle::Dot);
    p.SetForeColor(RgbValueToColor(0xFF22FF));
    for (int i = 1; i <= rows; ++i) {
        const double at = i * H / rows - offY;
        p.Line(0, at, W - 2 * offX, at);
    }
    for (int j = 1; j <= cols; ++j) {
        const double at = j * W / cols - offX;
        p.Line(at, 0, at, H - 2 * offY);
    }
}

}  // namespace bw
