#pragma once
// The data types of a text box: the list the user chooses from in the box-properties editor,
// how a cell or digit count is packed into the box's code (the column Cash), and the key of
// a format's custom values in the parameters.

#include <QString>
#include <QStringList>
#include <functional>

namespace bw {

// The 38 entries of the data-type list, code "｜" caption, in the order the user sees them.
const QStringList& DataTypeListEntries();

// The code of a list entry: the number of its leading digits ("011｜…" gives 11).
int EntryCode(const QString& entry);

// The entry whose leading number equals the code; "" when there is none.
QString EntryForCode(int code);

// True for the entries of the custom dates and lists (their captions hold "自定义").
bool IsCustomEntry(const QString& entry);

// What a text box does with its value, read from its data type (the column Cash). This is
// the one place that knows which codes mean what; every other reads a box's data type
// through KindOfCash and the predicates below.
enum class DataKind {
    Text,                // plain text: 0 and below
    Unknown,             // no code of the list and no packing: 134 to 200, 300, 400 and above
    AmountCells,         // 0 < Cash < 100: an amount in Cash cells with the currency symbol
    DigitCells,          // 200 < Cash < 300: a digit string in Cash - 200 cells
    AmountCellsNoSign,   // 300 < Cash < 400: an amount in Cash - 300 cells without the symbol
    ChineseYear,         // 100 年(中文)
    ChineseMonth,        // 101 月(中文)
    ChineseDay,          // 102 日(中文)
    CapitalAmount,       // 103 大写金额(元)
    Amount,              // 104 小写金额, with the symbol and commas
    AmountNoSign,        // 105 小写金额, commas without the symbol
    DigitYear,           // 106 年(阿拉伯)
    DigitMonth,          // 107 月(阿拉伯)
    DigitDay,            // 108 日(阿拉伯)
    Postcode,            // 109 邮编, in six cells
    DateFull,            // 110 YYYY年MM月DD日
    DateDashed,          // 111 YYYY-MM-DD
    MonthDay,            // 112 MM月DD日
    MonthDayDashed,      // 113 MM-DD
    CapitalDigits,       // Fix(Cash) = 114: capital digits, the count in hundredths
    Tick,                // 115 只打√
    Percent,             // 116 百分数
    AmountPlain,         // 117 小写金额 without symbol and commas
    AmountNoCommas,      // 118 小写金额 with the symbol, without commas
    CustomDate,          // 119 and 133 自定义日期
    CapitalAmountRound,  // 120 大写金额(圆)
    CapitalYuanDigits,   // Fix(Cash) = 121: capital digits without jiao and fen
    RunningNumber,       // 122 自动编号
    AmountInYuan,        // 123 小写金额(XXXX元)
    CustomList,          // 124 to 130 自定义列表
    Gender,              // 131 性别
    InvoicePassword,     // 132 发票密码区
};

// The kind of a stored Cash value. The cell types are told by the value itself, as a count
// may have a fraction (0.5 is an amount in cells); every other kind by the whole part, so
// that 114.07 is capital digits. A value that is no number is plain text. A reader that
// knows a box by its whole code alone (the print, the conversions) asks with Fix(Cash), so a
// count below one cell is plain text there.
DataKind KindOfCash(double cash);

// The cells of a cell type: Cash, Cash - 200 or Cash - 300; 0 for every other kind.
double CellCount(double cash);

// Printed one character to a cell, with a border on the screen: the three cell types.
bool IsInCells(DataKind kind);

// Holds an amount: the amounts in cells with and without the symbol, the amounts in figures
// (104, 105, 117, 118, 123), the capitals (103, 120, 114, 121) and percentages (116). Digit
// cells (211) are no amount.
bool IsAmount(DataKind kind);

// Writes its amount in capitals: 103, 120, 114 and 121.
bool IsCapitals(DataKind kind);

// Capital digits, one to a cell: 114 and 121.
bool IsCapitalDigits(DataKind kind);

// A date or a part of one, which a new bill gives today's date: 100-102, 106-108, 110-113,
// 119 and 133.
bool IsDate(DataKind kind);

// A date part in figures (106 year, 107 month, 108 day): 0, 1 or 2; -1 for every other kind.
int DigitDatePart(DataKind kind);

// Printed as free text broken into lines across the box: every kind but the three cell types,
// the postcode's cells and the codes of no kind (which print nothing).
bool PrintsWrapped(DataKind kind);

// Aligned to the right whatever the box's alignment: the amounts in cells and capital digits.
bool AlignsRight(DataKind kind);

// What the editor shows for a stored Cash value.
struct UnpackedCash {
    int code = 0;  // the chosen list entry's code
    QString countCaption;  // "小写金额格数：", "数字格数：", "大写金额位数：" or "数据类型代码："
    double count = 0;  // the count field: the cell or digit count, or the code itself
    bool countEditable = false;
};
UnpackedCash UnpackCash(double cash);

// Cash for a chosen code and the count field's value (for a single code the field shows the
// code itself).
double PackCash(int code, double count);

// Cash for a code just chosen in the list: every cell type starts with 11 cells.
double DefaultCashForCode(int code);

// The count field's text after the user leaves it: a count of 0 or less, or above 99,
// becomes "11".
QString BoundedCountText(const QString& text);

// The caption of the count field before any type is shown, and its first text.
inline QString InitialCountCaption() {
    return QStringLiteral("格数：");
}
inline QString InitialCountText() {
    return QStringLiteral("11");
}

// The parameter that holds a format's custom value of a code: the format name,
// "=>自定义类型" and the code ("收据=>自定义类型124").
QString CustomTypeKey(const QString& formatName, int code);

// The entry with its custom value after its first "：" ("124｜自定义列表1：甲;乙").
QString EntryWithCustomValue(const QString& entry, const QString& value);

// Every custom entry of the list with the value `valueOf(code)`; the others as they are.
QStringList EntriesWithCustomValues(const std::function<QString(int code)>& valueOf);

// The prompt of the input box that asks for a custom value of the code.
QString CustomValuePrompt(int code);

}  // namespace bw
