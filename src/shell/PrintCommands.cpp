/*
 * Maps command indexes to print requests and wraps the two print buttons' clicks. RunPrintCommand
 * returns false for any index it does not handle, passes on PrintBill's result for 0, and reports
 * true for 1 and 36. PrintButton_Click keeps both buttons disabled through a scope guard for the
 * whole click, so they are restored on every exit from it.
 */
#include "shell/PrintCommands.h"

#include <QPushButton>

#include "designer/PrintShownBill.h"
#include "printing/Calibration.h"
#include "printing/PrintRequests.h"
#include "records/HistoryGrid.h"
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
    // Checking with count before operator[] keeps a missing index from inserting a null entry into
    // COM.
    PrintButtonsHeld() {
        MainForm& mf = MF();
        print_ = mf.COM.count(0) ? mf.COM[0] : nullptr;
        batch_ = mf.COM.count(1) ? mf.COM[1] : nullptr;
        batchWasEnabled_ = batch_ && batch_->isEnabled();
        if (print_) print_->setEnabled(false);
        if (batch_) batch_->setEnabled(false);
    }
    ~PrintButtonsHeld() {
        // Button 0 comes back enabled whatever its earlier state was; button 1 returns to the
        // state read in the constructor.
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

void printBatch() {
    RunPrintCommand(1);
    // The history grid is only marked outdated here, not reloaded.
    HistoryGridOutdated();
}

}  // namespace

void PrintButton_Click(int index) {
    const PrintButtonsHeld held;
    // Indexes other than 0 and 1 still disable and restore the buttons but print nothing.
    if (index == 0) PrintShownBill(NextBill::AsTicked);
    if (index == 1) printBatch();
}

}  // namespace bw
