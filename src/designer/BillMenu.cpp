#include "designer/BillMenu.h"

#include "common/Database.h"
#include "designer/BillClearing.h"
#include "designer/PrintShownBill.h"
#include "filling/NewBill.h"
#include "platform/Dialogs.h"
#include "records/History.h"
#include "records/HistoryGrid.h"
#include "store/BackgroundPicture.h"
#include "store/MainForm.h"

namespace bw {

namespace {

// Clears the bill, fills the next bill's automatic values and marks the history grid.
void startNextBill() {
    mClearCtl_Click();
    AutoFillDates();
    AutoNumberBoxes();
    AutoFillPsdBoxes();
    HistoryGridOutdated();
}

}  // namespace

namespace {

// Records the bill shown, its running numbers settled in the same hold on the history
// (SettleRunningNumbers); -1 when the history could not take it.
int recordShownBill() {
    Transaction t;
    if (!t.Active() || !SettleRunningNumbers()) return -1;
    const int number = SaveBillToHistory(MF().CurrentFormat());
    return number >= 0 && t.Commit() ? number : -1;
}

}  // namespace

void mAddBills_Click() {
    // A bill the history could not take stays in the boxes, for the clerk to add again.
    if (recordShownBill() < 0)
        dlg::MsgBox(
            QStringLiteral("单据没有记入历史记录（") + LastDatabaseError() + QStringLiteral("）！"),
            dlg::OkOnly | dlg::Exclamation);
    else
        startNextBill();
}

void mAddBillsAndPrint_Click() {
    PrintShownBill(NextBill::New);
}

void mAutoGetDate_Click() {
    AutoFillDates();
}

void mAutoCreatePSD_Click() {
    AutoFillPsdBoxes();
}

void mModiBackgroundPic_Click() {
    SetBackgroundPicture(MF().CurrentFormat());
}

}  // namespace bw
