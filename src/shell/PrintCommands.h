#pragma once
// The print requests of the main window's commands: 0 the bill shown, 1 every batch record,
// 36 the calibration page, and what comes around them.

namespace bw {

// Runs the print request of the command; true when something was printed.
//   0: PrintBill(True, True): ask for the printer and the copies, print, record the bill.
//   1: PrintBatchBills.
//  36: PrintCalibrationPage.
bool RunPrintCommand(int index);

// The two print buttons (0 the bill shown, 1 the batch): both are disabled while one runs.
// Button 0 prints the bill shown and goes on as PrintShownBill(NextBill::AsTicked) says; after
// the batch the history grid reloads on its next showing.
void PrintButton_Click(int index);

}  // namespace bw
