/*
 * Prints the bill shown and settles what follows. PrintShownBill stops while the printer choice is
 * open and clears a pending page change first, prints through PrintBill, then hands the outcome to
 * AfterBillPrint. AfterBillPrint marks the history grid, moves to the next page, and clears or
 * renumbers the bill.
 */
#include "designer/PrintShownBill.h"

#include <QAction>

#include "common/Common.h"
#include "designer/BillClearing.h"
#include "filling/NewBill.h"
#include "printing/PrintRequests.h"
#include "records/HistoryGrid.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"

namespace bw {

namespace {

// A bill printed now opens another page afterwards (JumpToNextPage).
bool printLeavesPage() {
    const MainForm& mf = MF();
    return mf.mPagesAutoJump && mf.mPagesAutoJump->isChecked() &&
           ListFormatPages(mf.CurrentFormat()).size() > 1;
}

}  // namespace

void PrintShownBill(NextBill next) {
    if (IsFormOpen(QStringLiteral("选择"))) return;
    if (printLeavesPage() && !MayLeaveFormat()) return;
    BillPrinted outcome;
    outcome.printed = PrintBill(true, true, &outcome.recorded);
    AfterBillPrint(outcome, next);
}

void AfterBillPrint(BillPrinted outcome, NextBill next) {
    MainForm& mf = MF();
    if (outcome.recorded) HistoryGridOutdated();
    // Once printed, the bill goes on to clearing or renumbering only when JumpToNextPage returns
    // true; when it returns false the call ends here.
    if (outcome.printed && !JumpToNextPage(mf.CurrentFormat())) return;
    if (outcome.printed &&
        (next == NextBill::New || (mf.mClearAfterPrint && mf.mClearAfterPrint->isChecked()))) {
        ClearBill();
        FillNewBillValues();
    } else if (outcome.recorded) {
        MoveRunningNumbersOn();
    }
}

}  // namespace bw
