#include "printing/PrintRequests.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>

#include "common/Database.h"
#include "common/Globals.h"
#include "common/Indicator.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Printer.h"
#include "platform/ShowAndWait.h"
#include "platform/VbNumbers.h"
#include "printing/BillRefusal.h"
#include "printing/HandOverProgress.h"
#include "printing/PrintEngine.h"
#include "printing/RecordedPrint.h"
#include "printing/SelPrinter.h"
#include "printing/TextLayout.h"
#include "printing/TextOverflow.h"
#include "records/BatchRows.h"
#include "records/History.h"
#include "records/RecordBills.h"
#include "store/BoxAccessors.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"

namespace bw {

QString JobFailure(const Printer& printer) {
    if (!printer.LastError().isEmpty()) return printer.LastError();
    return QStringLiteral("没有正常连接打印机“") + printer.DeviceName() + QStringLiteral("”");
}

namespace {

// What the clerk is told when `what` ("单据", "本批单据") did not print for `cause`, nor was
// recorded when it was to be.
QString NotPrintedText(const QString& cause, const QString& what, bool saveHistory) {
    return cause + QStringLiteral("，") + what +
           (saveHistory ? QStringLiteral("没有打印，也没有记入历史记录！")
                        : QStringLiteral("没有打印！"));
}

void TellNotPrinted(const QString& cause, const QString& what, bool saveHistory) {
    dlg::MsgBox(NotPrintedText(cause, what, saveHistory), dlg::OkOnly | dlg::Exclamation);
}

QString JobFailedText(const Printer& printer, bool saveHistory) {
    return NotPrintedText(JobFailure(printer), QStringLiteral("单据"), saveHistory);
}

void TellJobFailed(const Printer& printer, bool saveHistory) {
    dlg::MsgBox(JobFailedText(printer, saveHistory), dlg::OkOnly | dlg::Exclamation);
}

// A print chosen on a printer that waits for the print service for another print is refused
// before it touches the printer, so that the print under way goes on as it stands: false, the
// clerk told why.
bool PrinterFree(const Printer& printer, const QString& what, bool saveHistory) {
    const QString busy = printer.BusyText();
    if (busy.isEmpty()) return true;
    TellNotPrinted(busy, what, saveHistory);
    return false;
}

}  // namespace

QString ChoosePrinter(bool withCopies) {
    auto* dialog = new SelPrinter(dlg::DialogParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Tag = kChoosePrinterMode;
    dialog->Form_Load();
    dialog->SetWithCopies(withCopies);
    ShowAndWait(dialog);
    return ChosenItem;
}

namespace {

// Draws the open bill once per copy with a new page between the copies, and the millimetre
// grid over each when asked. False when the printer could not start a page.
bool RenderCopies(Printer& printer) {
    MainForm& mf = MF();
    const double offX = Val(mf.M_X->text()) - 10;
    const double offY = Val(mf.M_Y->text()) - 10;
    for (int copy = 1; copy <= PrintCopies; ++copy) {
        if (!RenderBill(printer, offX, offY)) return false;
        if (mf.mPrintRulers->isChecked()) PrintRulers();
        if (copy < PrintCopies) printer.NewPage();
    }
    return true;
}

// What the clerk is told of a bill that did not go out because the history could not take it.
QString NotRecordedText(const QString& cause) {
    return QStringLiteral("单据没有打印，也没有记入历史记录（") + cause + QStringLiteral("）！");
}

void TellNotRecorded(const QString& cause) {
    dlg::MsgBox(NotRecordedText(cause), dlg::OkOnly | dlg::Exclamation);
}

// The bill numbers the print recorded: "5" or "5至第54".
QString Numbers(const RecordedPrint& print) {
    QString numbers = QString::number(print.FirstNumber());
    if (print.LastNumber() > print.FirstNumber())
        numbers += QStringLiteral("至第") + QString::number(print.LastNumber());
    return numbers;
}

// What the clerk is told of bills whose job went to the print service without its answer:
// which bills may not have printed, that they stay in the history, and that it reprints them.
QString MaybeOutText(const RecordedPrint& print, const Printer& printer, const QString& what) {
    const QString text = JobFailure(printer) + QStringLiteral("，");
    if (print.FirstNumber() == 0) return text + what + QStringLiteral("可能没有打印出来！");
    const int count = print.LastNumber() - print.FirstNumber() + 1;
    return text + QStringLiteral("第") + Numbers(print) + QStringLiteral("号单据") +
           (count > 1 ? QStringLiteral("（共%1张）").arg(count) : QString()) +
           QStringLiteral("可能没有打印出来。") +
           (count > 1 ? QStringLiteral("它们") : QStringLiteral("它")) +
           QStringLiteral(
               "已记入历史记录，编号不会再用；如果没有打印出来，可以在历史记录中"
               "重新打印！");
}

// What the clerk is told when a document of bills did not go out; "" when it did. `what` names
// them ("单据", "本批单据"); `recorded` when they were to be recorded in the history.
QString NotSentText(RecordedPrint::Sent sent, const RecordedPrint& print, const Printer& printer,
                    const QString& what, bool recorded = true) {
    switch (sent) {
        case RecordedPrint::Sent::Out:
            return QString();
        case RecordedPrint::Sent::PrinterFailed:
            return JobFailure(printer) + QStringLiteral("，") + what +
                   (recorded ? QStringLiteral("没有打印，也没有记入历史记录！")
                             : QStringLiteral("没有打印！"));
        case RecordedPrint::Sent::RecordFailed:
            return what + QStringLiteral("没有打印，也没有记入历史记录（") + print.Cause() +
                   QStringLiteral("）！");
        case RecordedPrint::Sent::MaybeOut:
            return MaybeOutText(print, printer, what);
        case RecordedPrint::Sent::NotOutButKept:
            break;
    }
    return JobFailure(printer) + QStringLiteral("，") + what +
           QStringLiteral("没有打印，但已作为第") + Numbers(print) +
           QStringLiteral("号单据记入历史记录（没有能删除：") + print.Cause() +
           QStringLiteral("），这些编号不会再用！");
}

// The open bill drawn and its document readied, the printer's questions to the print service
// under the progress window.
bool DrawnAndSealed(Printer& printer) {
    HandOverProgress progress(printer);
    return RenderCopies(printer) && printer.SealDoc();
}

// PrintBill into a document the caller ends: the bill's record is committed before it is
// drawn, since its page goes out whenever the caller ends the document.
bool DrawIntoOpenDocument(Printer& printer, bool saveHistory, bool* recorded) {
    RecordedPrint print(printer, MF().CurrentFormat(), saveHistory);
    if (!(print.Ready() && print.Record() && print.Keep())) {
        TellNotRecorded(print.Cause());
        return false;
    }
    if (!RenderCopies(printer)) {
        print.TakeBack();
        TellJobFailed(printer, saveHistory);
        return false;
    }
    if (recorded) *recorded = print.LastNumber() > 0;
    // The next bill begins on a fresh page.
    printer.NewPage();
    return true;
}

// PrintBill with the printer asked for: the history held first, and the bill's running numbers
// settled in it, so that the number on the paper is the one recorded; then the bill drawn and
// readied, so that a printer or a disk that fails leaves the history as it was; then recorded,
// and only once the record is on the disk does the paper go out. What the clerk is to be told
// when it did not go out; "" when it did.
QString SettledDrawnAndSent(Printer& printer, bool saveHistory, bool* recorded) {
    RecordedPrint print(printer, MF().CurrentFormat(), saveHistory);
    if (!(print.Ready() && print.Settle())) return NotRecordedText(print.Cause());
    // A number settled anew is looked at as the clerk's was.
    if (print.Renumbered())
        if (QString refused = BillRefusalMessage(); !refused.isEmpty()) return refused;
    if (!DrawnAndSealed(printer)) {
        printer.KillDoc();
        return JobFailedText(printer, saveHistory);
    }
    if (!print.Record()) {
        printer.KillDoc();
        return NotRecordedText(print.Cause());
    }
    const RecordedPrint::Sent sent = print.Send();
    if (recorded)
        *recorded = print.LastNumber() > 0 && sent != RecordedPrint::Sent::PrinterFailed &&
                    sent != RecordedPrint::Sent::RecordFailed;
    return NotSentText(sent, print, printer, QStringLiteral("单据"));
}

}  // namespace

bool PrintBill(bool askPrinter, bool saveHistory, bool* recorded) {
    if (recorded) *recorded = false;
    // An amount that is no number or lost digits would go out as a wrong bill: refuse it
    // before anything reaches the paper.
    const QString refused = BillRefusalMessage();
    if (!refused.isEmpty()) {
        dlg::MsgBox(refused, dlg::OkOnly | dlg::Exclamation);
        return false;
    }
    if (askPrinter) {
        if (ChoosePrinter(true).isEmpty()) return false;
        if (!PrinterFree(CurrentPrinter(), QStringLiteral("单据"), saveHistory)) return false;
        // Text that would run over the next field is printed only when the clerk says so,
        // measured on the printer chosen: the one that prints it.
        OverflowQuestion question;
        if (!question.Allows(OverflowingTextBox(CurrentPrinter()))) return false;
    }
    MainForm& mf = MF();
    Printer& printer = CurrentPrinter();
    if (!askPrinter) return DrawIntoOpenDocument(printer, saveHistory, recorded);
    printer.SetDocName(mf.CurrentFormat());
    // Told once the history is no longer held.
    const QString failed = SettledDrawnAndSent(printer, saveHistory, recorded);
    if (failed.isEmpty()) return true;
    dlg::MsgBox(failed, dlg::OkOnly | dlg::Exclamation);
    return false;
}

QString RunStoppedText(long long at, long long first, long long last, const QString& measure,
                       const QString& noun) {
    QString text = QStringLiteral("本批打印停在第") + QString::number(at) + measure + noun +
                   QStringLiteral("，第") + QString::number(first);
    if (first < last)
        text += QStringLiteral("至第") + QString::number(last) + measure + noun +
                QStringLiteral("（共") + QString::number(last - first + 1) + measure +
                QStringLiteral("）");
    else
        text += measure + noun;
    return text;
}

namespace {

// Where a sequence of bills stopped, for the user: the cause, the bill, and what is left.
void TellSequenceStopped(const Printer& printer, const QString& cause, int bill, int count) {
    QString text = cause;
    if (bill > 0)
        text += QStringLiteral("，停在第") + QString::number(bill) + QStringLiteral("张单据");
    if (printer.IsPdfFile())
        text += QStringLiteral("，所选的") + QString::number(count) +
                QStringLiteral("张单据都没有打印！");
    else if (bill > 1)
        text += QStringLiteral("，此前的") + QString::number(bill - 1) +
                QStringLiteral("张单据已经打印！");
    else
        text += QStringLiteral("，单据没有打印！");
    dlg::MsgBox(text, dlg::OkOnly | dlg::Exclamation);
}

// What the clerk is told when the print service never answered for the `bill`th (from 1) of
// `count` bills printed one after another: that bill may not have printed, those before it
// did, those after it did not, and where to print them again.
void TellSequenceMaybeOut(const Printer& printer, int bill, int count, qint64 number) {
    QString text = JobFailure(printer) + QStringLiteral("，");
    text += number > 0 ? QStringLiteral("第%1号单据").arg(number)
                       : QStringLiteral("第%1张单据").arg(bill);
    text += QStringLiteral("可能没有打印出来");
    if (bill > 1) text += QStringLiteral("，此前的%1张单据已经打印").arg(bill - 1);
    if (count > bill) text += QStringLiteral("，其后的%1张单据没有打印").arg(count - bill);
    dlg::MsgBox(text + QStringLiteral("。如果没有打印出来，可以在历史记录中重新打印！"),
                dlg::OkOnly | dlg::Exclamation);
}

}  // namespace

bool PrintBillSequence(int count, const std::function<void(int)>& load,
                       const std::function<qint64(int)>& number) {
    Printer& printer = CurrentPrinter();
    PrintCommand command(printer);
    int stoppedAt = 0;
    for (int i = 0; i < count; ++i) {
        if (load) load(i);
        QString cause = BillRefusal().cause;
        if (cause.isEmpty() && !(RenderCopies(printer) && FinishDocWithProgress(printer)))
            cause = JobFailure(printer);
        if (!cause.isEmpty()) {
            printer.KillDoc();
            if (printer.DeliveryUnknown())
                TellSequenceMaybeOut(printer, i + 1, count, number ? number(i) : 0);
            else
                TellSequenceStopped(printer, cause, i + 1, count);
            return false;
        }
        UpdateProgress(1, QStringLiteral("pages"));
        // Asked to stop: the bills printed so far go out.
        if (i + 1 < count && ProgressStopAsked()) {
            stoppedAt = i + 1;
            break;
        }
    }
    if (!command.End()) {
        TellSequenceStopped(printer, JobFailure(printer), printer.StoppedAtDocument(), count);
        return false;
    }
    if (stoppedAt == 0) return true;
    dlg::MsgBox(RunStoppedText(stoppedAt, stoppedAt + 1, count, QStringLiteral("张"),
                               QStringLiteral("单据")) +
                    QStringLiteral("没有打印！此前的") + QString::number(stoppedAt) +
                    QStringLiteral("张单据已经打印。"),
                dlg::OkOnly | dlg::Exclamation);
    return false;
}

bool OverflowAllowsBills(int count, const std::function<void(int)>& load) {
    const BillValues shown = BillValues::Take();
    Printer& printer = CurrentPrinter();
    QString box;
    int bill = 0;
    while (box.isEmpty() && bill < count) {
        if (load) load(bill);
        box = OverflowingTextBox(printer);
        ++bill;
    }
    shown.Put();
    const QString where = count > 1 ? QStringLiteral("第%1张单据").arg(bill) : QString();
    return OverflowQuestion().Allows(box, where);
}

namespace {

// How a batch ended, for its one message.
struct BatchEnd {
    bool recorded = true;  // the bills are recorded in the history
    int records = 0;
    int printed = 0;      // the first bills of the batch, recorded and drawn
    int stoppedAt = 0;    // the record the batch stopped at; 0 when it ran to the end
    Refusal refused;      // why that record's bill was refused
    QString notRecorded;  // why that record's bill could not be recorded
};

// What the clerk is told of a batch whose bills before the one it stopped at went out and are
// in the history: where it stopped and why, what was left unprinted. "" when it ran to its end.
QString BatchEndText(const BatchEnd& end) {
    if (end.stoppedAt == 0 || end.printed >= end.records) return QString();
    QString text;
    const bool refused = !end.refused.IsEmpty(), notRecorded = !end.notRecorded.isEmpty();
    if (refused) text += end.refused.cause + QStringLiteral("，");
    if (notRecorded)
        text += QStringLiteral("第%1张单据不能记入历史记录（").arg(end.stoppedAt) +
                end.notRecorded + QStringLiteral("），");
    text += RunStoppedText(end.stoppedAt, end.printed + 1, end.records, QStringLiteral("张"),
                           QStringLiteral("单据"));
    text += (refused || notRecorded) && end.recorded
                ? QStringLiteral("没有打印，也没有记入历史记录！")
                : QStringLiteral("没有打印！");
    if (end.printed > 0)
        text += QStringLiteral("此前的") + QString::number(end.printed) +
                (end.recorded ? QStringLiteral("张单据已经打印并记入历史记录。")
                              : QStringLiteral("张单据已经打印。"));
    if (refused) text += end.refused.advice;
    return text;
}

// Records and draws the batch's bills into the document, one after another, until one is
// refused, cannot be recorded or the clerk stops the batch. False when the document is to be
// dropped: the clerk declined a text that runs past its box (no message), or the printer
// could not take a page (told here).
bool DrawBatch(RecordedPrint& print, Printer& printer, Grid& grid, BatchEnd& end) {
    OverflowQuestion question;
    for (int i = 1; i <= end.records; ++i) {
        LoadBatchRow(grid, grid.FixedRows() + i - 1);
        end.refused = BillRefusal();
        // The batch is one document: declined, none of its bills reaches the printer.
        if (end.refused.IsEmpty() &&
            !question.Allows(OverflowingTextBox(printer), QStringLiteral("第%1张单据").arg(i)))
            return false;
        if (!end.refused.IsEmpty() || !print.Record()) {
            if (end.refused.IsEmpty()) end.notRecorded = print.Cause();
            end.stoppedAt = i;
            return true;
        }
        if (!RenderCopies(printer)) {
            dlg::MsgBox(
                JobFailure(printer) +
                    (end.recorded ? QStringLiteral("，本批单据没有打印，也没有记入历史记录！")
                                  : QStringLiteral("，本批单据没有打印！")),
                dlg::OkOnly | dlg::Exclamation);
            return false;
        }
        // The next bill begins on a fresh page.
        printer.NewPage();
        end.printed = i;
        UpdateProgress(1, QStringLiteral("pages"));
        // Asked to stop: the bill just drawn is the last; the batch goes out as it stands.
        if (ProgressStopAsked()) {
            end.stoppedAt = i;
            return true;
        }
    }
    return true;
}

// Sends the batch drawn and tells the clerk how it ended.
void SendBatch(RecordedPrint& print, Printer& printer, const BatchEnd& end) {
    if (end.printed == 0) {
        // Stopped at its first bill: nothing goes out.
        printer.KillDoc();
        const QString text = BatchEndText(end);
        if (!text.isEmpty()) dlg::MsgBox(text, dlg::OkOnly | dlg::Exclamation);
        return;
    }
    QString text =
        NotSentText(print.Send(), print, printer, QStringLiteral("本批单据"), end.recorded);
    if (text.isEmpty()) text = BatchEndText(end);
    if (!text.isEmpty()) dlg::MsgBox(text, dlg::OkOnly | dlg::Exclamation);
}

}  // namespace

void PrintBatchBills(bool saveHistory) {
    MainForm& mf = MF();
    Grid& grid = *mf.MSF[1];
    BatchEnd end;
    end.recorded = saveHistory;
    end.records = BatchRecordCount(grid);
    if (end.records <= 0) {
        dlg::MsgBox(kNoBatchMessage, dlg::OkOnly | dlg::Exclamation);
        return;
    }
    if (ChoosePrinter(true).isEmpty()) return;
    Printer& printer = CurrentPrinter();
    if (!PrinterFree(printer, QStringLiteral("本批单据"), saveHistory)) return;
    printer.SetDocName(mf.CurrentFormat());
    {
        // Every bill is recorded before it is drawn; the batch goes out once they are all on
        // the disk, and not at all when the history cannot be written.
        RecordedPrint print(printer, mf.CurrentFormat(), saveHistory);
        print.SettleOnly(UnfilledRunningNumberBoxes(grid));
        if (!print.Ready()) {
            dlg::MsgBox(QStringLiteral("本批单据没有打印，也没有记入历史记录（") + print.Cause() +
                            QStringLiteral("）！"),
                        dlg::OkOnly | dlg::Exclamation);
            return;
        }
        ShowProgress(QStringLiteral("正在打印单据……"), end.records, 0, Stoppable::Yes);
        bool drawn;
        {
            HandOverProgress progress(printer);
            drawn = DrawBatch(print, printer, grid, end);
        }
        if (drawn)
            SendBatch(print, printer, end);
        else
            printer.KillDoc();
    }
    LoadBatchRow(grid, grid.FixedRows() + mf.HS->value() - 1);
    CloseProgress();
}

void PrintRulers() {
    Printer& printer = CurrentPrinter();
    printer.SetScaleMode(ScaleUnit::Millimeters);
    const double wm = RoundHalfEven(printer.Width() / kTwipsPerMm);
    const double hm = RoundHalfEven(printer.Height() / kTwipsPerMm);
    printer.SetDrawWidth(1);
    const QColor grey = RgbValueToColor(0x333333);
    auto pen = [&](double at) {
        const bool heavy = std::fmod(at, 10.0) == 0;
        printer.SetDrawWidth(heavy ? 2 : 1);
        return heavy ? QColor(Qt::black) : grey;
    };
    for (double x = 0; x <= wm - 2; x += 2) printer.Line(x, 0, x, hm, pen(x));
    for (double y = 0; y <= hm - 2; y += 2) printer.Line(0, y, wm, y, pen(y));
}

}  // namespace bw
