#include "designer/BillMenu.h"

#include "common/Database.h"
#include "designer/BillClearing.h"
#include "filling/NewBill.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "printing/PrintRequests.h"
#include "records/History.h"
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
    MainForm& mf = MF();
    if (mf.MSF[2]) mf.MSF[2]->SetTag(QString());
}

// After "打印并添加单据": a bill printed is followed by the next; one recorded whose paper
// may not have come out stays, its running numbers moved on (its number is used).
void afterPrint(bool printed, bool recorded) {
    if (printed)
        startNextBill();
    else if (recorded)
        MoveRunningNumbersOn();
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
    bool recorded = false;
    const bool printed = PrintBill(true, true, &recorded);
    afterPrint(printed, recorded);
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
