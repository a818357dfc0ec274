#pragma once
// The print of the bill shown, from the print button ("打印单据") and from the bill menu
// ("打印并添加单据"), and the one step that follows it whichever command printed: the history
// grid, the next page of a multi-page format, the running numbers, the next bill.

namespace bw {

// What follows a complete bill that was printed.
enum class NextBill {
    AsTicked,  // an empty bill with its automatic values when "打印后自动清空" is ticked
               // (on the page shown then: the first of a multi-page bill); otherwise the
               // bill stays, its running numbers moved on
    New        // an empty bill with its automatic values in any case
};

// How the print of the bill shown ended (PrintBill).
struct BillPrinted {
    bool printed = false;   // the bill went to the printer
    bool recorded = false;  // it is in the history: also one that may not have printed
};

// Nothing while the printer choice is open. A print after which another page of a
// multi-page format opens ("多页自动跳转" ticked, the format has other pages) first asks what
// leaving the page asks (MayLeaveFormat: a loaded batch, a changed layout), so that nothing is
// asked in the middle of the print; a page the clerk keeps is not printed. Then asks for the
// printer, prints and records the bill (PrintBill), and AfterBillPrint.
void PrintShownBill(NextBill next);

// After the print of the bill shown. A recorded bill marks the history grid to be read again
// on its next showing. A bill printed moves a multi-page format to its next page, which
// comes with its own values, and there it ends. A complete bill printed is followed by the
// next bill as `next` says; a bill that stays and is recorded (its paper may not have come
// out) takes its next running numbers, its number being used; a bill neither printed nor
// recorded stays as it is, numbers and all.
void AfterBillPrint(BillPrinted outcome, NextBill next);

}  // namespace bw
