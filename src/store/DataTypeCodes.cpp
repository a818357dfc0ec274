/*
 * Converts the data types of a text box between the Cash column value, the editor's list entries
 * and the count field. KindOfCash is the single decoder of a Cash value. The predicates classify
 * the DataKind it returns. UnpackCash and PackCash convert between a stored Cash value and the
 * code and count the editor shows, keeping counts in the cell ranges or in hundredths above 114
 * and 121. The remaining helpers build the custom entries' text and parameter keys.
 */
#include "store/DataTypeCodes.h"

#include <cmath>
#include <iterator>

#include "platform/VbNumbers.h"

namespace bw {

const QStringList& DataTypeListEntries() {
    static const QStringList entries = {
        QStringLiteral("000｜普通文本"),
        QStringLiteral("100｜年(中文)"),
        QStringLiteral("101｜月(中文)"),
        QStringLiteral("102｜日(中文)"),
        QStringLiteral("103｜大写金额(元)"),
        QStringLiteral("120｜大写金额(圆)"),
        QStringLiteral("104｜小写金额(不对格)(有￥)"),
        QStringLiteral("105｜小写金额(不对格)(无￥)"),
        QStringLiteral("117｜小写金额(不对格)(无￥无逗号)"),
        QStringLiteral("118｜小写金额(不对格)(有￥无逗号)"),
        QStringLiteral("011｜小写金额(对格 有￥)"),
        QStringLiteral("311｜小写金额(对格 无￥)"),
        QStringLiteral("123｜小写金额(XXXX元)"),
        QStringLiteral("211｜数字(对格)"),
        QStringLiteral("106｜年(阿拉伯)"),
        QStringLiteral("107｜月(阿拉伯)"),
        QStringLiteral("108｜日(阿拉伯)"),
        QStringLiteral("109｜邮编"),
        QStringLiteral("110｜日期：YYYY年MM月DD日"),
        QStringLiteral("111｜日期：YYYY-MM-DD"),
        QStringLiteral("112｜日期：MM月DD日"),
        QStringLiteral("113｜日期：MM-DD"),
        QStringLiteral("119｜自定义日期："),
        QStringLiteral("133｜自定义日期："),
        QStringLiteral("114｜大写金额(仅数字)"),
        QStringLiteral("121｜大写金额(仅数字,无角分)"),
        QStringLiteral("115｜只打√"),
        QStringLiteral("116｜百分数"),
        QStringLiteral("122｜自动编号"),
        QStringLiteral("131｜性别"),
        QStringLiteral("132｜发票密码区"),
        QStringLiteral("124｜自定义列表1："),
        QStringLiteral("125｜自定义列表2："),
        QStringLiteral("126｜自定义列表3："),
        QStringLiteral("127｜自定义列表4："),
        QStringLiteral("128｜自定义列表5："),
        QStringLiteral("129｜自定义列表6："),
        QStringLiteral("130｜自定义列表7："),
    };
    return entries;
}

int EntryCode(const QString& entry) {
    // Val reads only the leading number, so "000｜…" gives 0 and "311｜…" gives 311.
    return CLng(Val(entry));
}

QString EntryForCode(int code) {
    // Each code appears in the list once, so the first match is the only one. A code that is not
    // in the list, such as 12, gives an empty string.
    for (const QString& e : DataTypeListEntries())
        if (EntryCode(e) == code) return e;
    return QString();
}

bool IsCustomEntry(const QString& entry) {
    // This matches the nine entries 119, 133 and 124 to 130.
    return entry.contains(QStringLiteral("自定义"));
}

DataKind KindOfCash(double c) {
    // The cell ranges are tested first, on the exact value, so fractional counts such as 0.5 or
    // 211.5 are still cells. The exact values 200 and 300 fall through to Unknown.
    if (c > 0 && c < 100) return DataKind::AmountCells;
    if (c > 200 && c < 300) return DataKind::DigitCells;
    if (c > 300 && c < 400) return DataKind::AmountCellsNoSign;
    // A NaN fails every comparison above, so it only reaches this line and becomes plain text.
    if (std::isnan(c) || c <= 0) return DataKind::Text;
    if (c < 100 || c >= 134) return DataKind::Unknown;
    // One entry for each whole code from 100 to 133, in order.
    static constexpr DataKind kSingle[] = {
        DataKind::ChineseYear,  // 100
        DataKind::ChineseMonth,
        DataKind::ChineseDay,
        DataKind::CapitalAmount,
        DataKind::Amount,
        DataKind::AmountNoSign,
        DataKind::DigitYear,
        DataKind::DigitMonth,
        DataKind::DigitDay,
        DataKind::Postcode,
        DataKind::DateFull,  // 110
        DataKind::DateDashed,
        DataKind::MonthDay,
        DataKind::MonthDayDashed,
        DataKind::CapitalDigits,
        DataKind::Tick,
        DataKind::Percent,
        DataKind::AmountPlain,
        DataKind::AmountNoCommas,
        DataKind::CustomDate,
        DataKind::CapitalAmountRound,  // 120
        DataKind::CapitalYuanDigits,
        DataKind::RunningNumber,
        DataKind::AmountInYuan,
        DataKind::CustomList,
        DataKind::CustomList,
        DataKind::CustomList,
        DataKind::CustomList,
        DataKind::CustomList,
        DataKind::CustomList,
        DataKind::CustomList,  // 130
        DataKind::Gender,
        DataKind::InvoicePassword,
        DataKind::CustomDate,
    };
    static_assert(std::size(kSingle) == 34, "one kind for each code from 100 to 133");
    // Truncation keeps a packed count in the fraction from shifting the index: 114.07 becomes 114,
    // index 14, which is CapitalDigits.
    return kSingle[static_cast<int>(c) - 100];
}

double CellCount(double c) {
    switch (KindOfCash(c)) {
        case DataKind::AmountCells:
            // Amount cells store the count as the value itself; the other two cell types subtract
            // their base, so 211 gives 11.
            return c;
        case DataKind::DigitCells:
            return c - 200;
        case DataKind::AmountCellsNoSign:
            return c - 300;
        default:
            return 0;
    }
}

bool IsInCells(DataKind k) {
    return k == DataKind::AmountCells || k == DataKind::DigitCells ||
           k == DataKind::AmountCellsNoSign;
}

bool IsCapitalDigits(DataKind k) {
    return k == DataKind::CapitalDigits || k == DataKind::CapitalYuanDigits;
}

bool IsCapitals(DataKind k) {
    return IsCapitalDigits(k) || k == DataKind::CapitalAmount || k == DataKind::CapitalAmountRound;
}

bool IsAmount(DataKind k) {
    switch (k) {
        case DataKind::AmountCells:
        case DataKind::AmountCellsNoSign:
        case DataKind::Amount:
        case DataKind::AmountNoSign:
        case DataKind::AmountPlain:
        case DataKind::AmountNoCommas:
        case DataKind::AmountInYuan:
        case DataKind::Percent:
            return true;
        default:
            return IsCapitals(k);
    }
}

bool IsDate(DataKind k) {
    switch (k) {
        case DataKind::ChineseYear:
        case DataKind::ChineseMonth:
        case DataKind::ChineseDay:
        case DataKind::DigitYear:
        case DataKind::DigitMonth:
        case DataKind::DigitDay:
        case DataKind::DateFull:
        case DataKind::DateDashed:
        case DataKind::MonthDay:
        case DataKind::MonthDayDashed:
        case DataKind::CustomDate:
            return true;
        default:
            return false;
    }
}

int DigitDatePart(DataKind k) {
    switch (k) {
        case DataKind::DigitYear:
            return 0;
        case DataKind::DigitMonth:
            return 1;
        case DataKind::DigitDay:
            return 2;
        default:
            return -1;
    }
}

bool PrintsWrapped(DataKind k) {
    return !IsInCells(k) && k != DataKind::Postcode && k != DataKind::Unknown;
}

bool AlignsRight(DataKind k) {
    return k == DataKind::AmountCells || k == DataKind::AmountCellsNoSign || IsCapitalDigits(k);
}

UnpackedCash UnpackCash(double c) {
    UnpackedCash u;
    u.countEditable = true;
    const DataKind kind = KindOfCash(c);
    switch (kind) {
        case DataKind::CapitalYuanDigits:
            u.code = 121;
            u.countCaption = QStringLiteral("大写金额位数：");
            // The 0.0001 absorbs the error of the stored hundredths (121.07 gives 7).
            u.count = Fix(c * 100 + 0.0001 - 12100);
            break;
        case DataKind::CapitalDigits:
            u.code = 114;
            u.countCaption = QStringLiteral("大写金额位数：");
            u.count = Fix(c * 100 + 0.0001 - 11400);
            break;
        case DataKind::AmountCells:
            // Every amount-in-cells value maps to list entry 11, whatever its count; for example,
            // Cash 15 gives code 11 and count 15.
            u.code = 11;
            u.countCaption = QStringLiteral("小写金额格数：");
            u.count = CellCount(c);
            break;
        case DataKind::DigitCells:
        case DataKind::AmountCellsNoSign:
            u.code = kind == DataKind::AmountCellsNoSign ? 311 : 211;
            u.countCaption = QStringLiteral("数字格数：");
            u.count = CellCount(c);
            break;
        default:  // every single code, plain text and the codes of no kind
            // A value that is not one of the packed kinds shows its own value in a read-only
            // field. For plain text that is any value of 0 or below, which is truncated into the
            // code.
            u.code = CLng(c);
            u.countCaption = QStringLiteral("数据类型代码：");
            u.count = c;
            u.countEditable = false;
            break;
    }
    return u;
}

double PackCash(int code, double v) {
    // Each branch here reverses one case of UnpackCash. Code 11 and the single codes fall to the
    // end and store v itself, because amount cells store the count directly. For example, code 114
    // with count 7 gives 114.07, which UnpackCash reads back as 7.
    if (code > 200 && code < 300) return v + 200;
    if (code == 311) return v + 300;
    if (code == 114) return v / 100 + 114;
    if (code == 121) return v / 100 + 121;
    return v;
}

double DefaultCashForCode(int code) {
    // A new cell type starts at 11 cells or 11 digits: 211 and 311 stay 211 and 311, while 114
    // becomes 114.11 and 121 becomes 121.11.
    switch (code) {
        case 11:
            return 11;
        case 114:
        case 121:
        case 211:
        case 311:
            return PackCash(code, 11);
        default:
            return code;
    }
}

QString BoundedCountText(const QString& text) {
    const double v = Val(text);
    // Only out-of-range counts are replaced. An accepted count keeps its text exactly as the user
    // typed it, including any fraction or trailing characters Val ignored.
    return (v <= 0 || v > 99) ? InitialCountText() : text;
}

QString CustomTypeKey(const QString& formatName, int code) {
    return formatName + QStringLiteral("=>自定义类型") + QString::number(code);
}

QString EntryWithCustomValue(const QString& entry, const QString& value) {
    const int colon = entry.indexOf(u'：');
    const QString head = colon < 0 ? entry : entry.left(colon);
    // Everything after the first full-width colon is replaced. An entry with no colon gets one
    // appended before the value.
    return head + u'：' + value;
}

QStringList EntriesWithCustomValues(const std::function<QString(int code)>& valueOf) {
    QStringList out;
    for (const QString& e : DataTypeListEntries())
        out << (IsCustomEntry(e) ? EntryWithCustomValue(e, valueOf(EntryCode(e))) : e);
    return out;
}

QString CustomValuePrompt(int code) {
    return QStringLiteral(
               "请输入自定义数据格式信息,时间格式：YYYY-MM-DD HH:MM:SS；列表格式：选项A;选项B;"
               "选项C(类型编号") +
           QString::number(code) + QStringLiteral(")：");
}

}  // namespace bw
