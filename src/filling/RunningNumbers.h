#pragma once
// Running numbers (data type 122): the number a new bill takes in a running-number box, and
// the number a bill is recorded and printed with, settled while the print holds the history.
// No bill is recorded under a number the history holds for that box on another bill, except
// a bill reprinted from the history and printed again unchanged. With the automatic page
// change (多页自动跳转) the boxes of the same caption on the pages of a format's set count as
// one box: the pages of one bill carry one number, free on all of them.

#include <QHash>
#include <QString>
#include <vector>

#include "filling/AutoCalculate.h"

namespace bw {

class TextBox;

// The number a new bill gets in the box: the number after its latest value in the history that
// no bill holds ("A0099" gives "A0100"; after a reprint of an old bill recorded last, past the
// numbers taken after it), found by a few index lookups however many bills hold numbers; a
// number that does not end in digits stays as it is. Without history the box keeps its text.
// `ahead` bills not yet recorded come before this one (the labels of a sheet): the number is
// counted on that many times more. The box is then left as by the clerk (converted, its links
// followed; the boxes `given`, when any, keep their values). When the history cannot be read, the
// box is left as it is: the print settles its number (SettleRunningNumbers).
void NextRunningNumber(TextBox* box, int ahead = 0, const GivenBoxes* given = nullptr);
// Once the bill shown is recorded in the history: each of its running-number boxes (122)
// takes the next number (NextRunningNumber); every other box keeps its value.
void MoveRunningNumbersOn();

// The boxes now hold a bill of the open format put back from the history, the format's bills
// numbered up to `lastBill`: printed again unchanged, it keeps its numbers, as long as no bill
// recorded since holds them (a second print of it is a new bill).
void NoteReprintedBill(qint64 lastBill);

// The running numbers of the bill shown by the caption of their boxes, for its next page.
QHash<QString, QString> BillNumbersByCaption();
// The next page of a bill has been opened: its running-number boxes of those captions take
// the bill's numbers, which the page is printed with unless its own history holds them.
void CarryBillNumbers(const QHash<QString, QString>& numbers);
// The bill is complete: the next page opened begins a new bill.
void ForgetBillNumbers();

// Called with the history's write lock held, right before the bill shown is recorded (and,
// for a single bill, before it is drawn): each running-number box whose number the history
// holds for that box on another bill (on any page of the set, for the first page of a bill),
// or that is empty while the box has history, takes the next free number, and is left as by
// the clerk (its QR code follows). Kept are a reprint printed again unchanged
// (NoteReprintedBill) and the number carried to a later page of the bill (CarryBillNumbers)
// where that page's history does not hold it. With `only`, just those boxes are settled (the
// others' numbers are given by a batch record). `changed`, when given, tells whether a box took
// another number. False when the history could not be read: the bill is not to be recorded
// nor printed.
bool SettleRunningNumbers(const std::vector<TextBox*>* only = nullptr, bool* changed = nullptr);

}  // namespace bw
