#pragma once
// Whether the open bill may go to the paper: a bill whose amount is no number, does not fit
// its digit cells or cannot be written in its capitals, or whose barcode would carry another
// text than its box holds, would go out wrong, so it is neither printed nor recorded, and the
// clerk is told which box holds what.

#include <QString>

namespace bw {

class BillValues;

// Why a bill is refused, and what the clerk is asked to do about it.
struct Refusal {
    QString cause;   // names the box and its text; "" when the bill may be printed
    QString advice;  // begins with a line break

    bool IsEmpty() const { return cause.isEmpty(); }
};

// What the clerk is asked to do about a refused amount, and about a refused barcode.
inline const QString kRefusalAdvice = QStringLiteral("\r\n请改正金额或该框的数据类别后再打印。");
inline const QString kBarcodeRefusalAdvice =
    QStringLiteral("\r\n请改正条码的内容或格式的条码标准后再打印。");

// Why the open bill must not be printed, naming the box and its text, or none when it may be.
// Amounts first, in this order: a text box that reads an amount (its data type is an
// amount's, or it adds into a total) holding a text that is no amount
// ("“小写”的内容“abc”不是金额"), boxes written in digits before those in capitals, which
// mostly follow them; then an amount whose digits do not fit its cells
// ("“金额”的金额“…”超出了n个数字格"); then a box in capitals holding an amount its capitals
// cannot write ("“大写”的金额“…”太大，写不成大写"). Then a barcode box whose symbol in the
// format's standard would not carry its text as it stands (BarcodeTextFault:
// "“编号”的条码“BW-2026-0001”含有数字以外的字符…"), named by its caption, or else by the
// caption of a text box linked to it.
Refusal BillRefusal();

// The barcode part of BillRefusal for a bill that `bill` holds (a picture box's value its
// barcode text), whatever the boxes show now: the first barcode box whose symbol in the
// format's standard would not carry that text, named as BillRefusal names it, with
// kBarcodeRefusalAdvice; empty when every barcode carries its text. The label sheet checks
// the bill each record makes (RecordBills) with it.
Refusal BarcodeRefusal(const BillValues& bill);

// The refusal followed by what it means for one bill and what to do; "" when the bill may be
// printed.
QString BillRefusalMessage();

}  // namespace bw
