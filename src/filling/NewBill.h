#pragma once
// A new bill: the values it gets by itself (running numbers, the first item of custom lists,
// today's dates, random codes of the password zone) and the pages of a multi-page format,
// whose names are a common base, "_" and a page number.

#include <QString>
#include <QStringList>

#include "filling/AutoCalculate.h"
#include "filling/RunningNumbers.h"

namespace bw {

class ConversionContext;
class TextBox;

// Running numbers (122) take the next number (NextRunningNumber); custom lists
// (124..130) take their first item. Each changed box is left as by the clerk (converted and
// recalculated).
void AutoNumberBoxes();
// Every text box converted again; date boxes get today's date or its part first, except a
// date box that a same-value link feeds from a box of another kind (a birth date from an
// identity number): it is worked out again from that box's value, and is empty when that
// box is.
void AutoFillDates();
void AutoFillDates(const ConversionContext& ctx);
// Every box of data type 132 exactly gets a new random code.
void AutoFillPsdBoxes();
// The three above, in this order.
void FillNewBillValues();

// The page list of a format: the name itself first, then the other pages of its set (names
// of the exact form base + "_" + digits) in text order. A name without "_" is alone.
QStringList ListFormatPages(const QString& name);
// The page number of a name: the number after its last "_" (0 when none).
int PageNumber(const QString& name);

// After a printed bill: opens the next page of a multi-page format. True when the bill is
// complete: the automatic page change is off, the format has no other page, or the last page
// was printed (then the first page is opened again). False when a further page was opened:
// its running-number boxes take the numbers the bill's page before was printed with
// (CarryBillNumbers), so that the pages of one bill carry one number. The page is left without
// a question (SelectAgreedFormat): what leaving it asks (a loaded batch, a changed layout) is
// for the caller to ask before the print (MayLeaveFormat).
bool JumpToNextPage(const QString& format);

}  // namespace bw
