#include "shell/PrintCommands.h"

#include <QAction>
#include <QPushButton>

#include "common/Common.h"
#include "designer/BillClearing.h"
#include "filling/NewBill.h"
#include "platform/Grid.h"
#include "printing/Calibration.h"
#include "printing/PrintRequests.h"
#include "store/MainForm.h"

namespace bw {

bool RunPrintCommand(int index) {
    switch (index) {
        case 0:
            return PrintBill(true, true);
        case 1:
            PrintBatchBills();
            return true;
        case 36:
            PrintCalibrationPage();
            return true;
        default:
            return false;
    }
}

namespace {

// Both print buttons are disabled while a print runs; afterwards the bill's button is enabled
// again and the batch's is as it was.
class PrintButtonsHeld {
public:
    PrintButtonsHeld() {
        MainForm& mf = MF();
        print_ = mf.COM.count(0) ? mf.COM[0] : nullptr;
        batch_ = mf.COM.count(1) ? mf.COM[1] : nullptr;
        batchWasEnabled_ = batch_ && batch_->isEnabled();
        if (print_) print_->setEnabled(false);
        if (batch_) batch_->setEnabled(false);
    }
    ~PrintButtonsHeld() {
        MF().SetCommandEnabled(print_, true);
        MF().SetCommandEnabled(batch_, batchWasEnabled_);
    }
    PrintButtonsHeld(const PrintButtonsHeld&) = delete;
    PrintButtonsHeld& operator=(const PrintButtonsHeld&) = delete;

private:
    QPushButton* print_ = nullptr;
    QPushButton* batch_ = nullptr;
    bool batchWasEnabled_ = false;
};

// The bill shown, printed and recorded. A multi-page format printed moves on to its next
// page, which comes with its own values. Once the bill is complete, or when it was recorded
// without its paper perhaps coming out, its running numbers move on; a complete bill printed
// is followed, when "打印后自动清空" is ticked, by an empty bill with its automatic values.
void printShownBill() {
    MainForm& mf = MF();
    // A print asked while the printer choice is open is ignored.
    if (IsFormOpen(QStringLiteral("选择"))) return;
    bool recorded = false;
    const bool printed = PrintBill(true, true, &recorded);
    // The history grid reloads on its next showing: a bill that may not have printed is
    // recorded too.
    mf.MSF[2]->SetTag(QString());
    const bool complete = !printed || JumpToNextPage(mf.CurrentFormat());
    if (recorded && complete) MoveRunningNumbersOn();
    if (printed && complete && mf.mClearAfterPrint->isChecked()) {
        ClearBill();
        FillNewBillValues();
    }
}

void printBatch() {
    RunPrintCommand(1);
    MF().MSF[2]->SetTag(QString());
}

}  // namespace

void PrintButton_Click(int index) {
    const PrintButtonsHeld held;
    if (index == 0) printShownBill();
    if (index == 1) printBatch();
}

}  // namespace bw
