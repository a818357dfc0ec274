#include "filling/DataTypeConversion.h"

#include "common/Common.h"
#include "filling/AutoValues.h"
#include "filling/Capitals.h"
#include "filling/ConversionContext.h"
#include "filling/Dates.h"
#include "filling/IdentityAndPostcode.h"
#include "filling/Money.h"
#include "platform/VbNumbers.h"
#include "store/DataTypeCodes.h"

namespace bw {

int DataTypeBorderStyle(double t) {
    return IsInCells(KindOfCash(t)) ? 1 : 0;
}

QString PercentText(const QString& text, const QString& currencySign) {
    if (text.contains(u'%')) {
        QString number = text;
        number.remove(u'%');
        return NumText(ParseMoney(number, currencySign)) + u'%';
    }
    return NumText(ParseMoney(text, currencySign) * 100.0) + u'%';
}

namespace {

// The kind of a data type by its whole part: a cell count below one is no cell type here.
DataKind kindOf(double t) {
    return KindOfCash(Fix(t));
}

// An amount as typed: a percentage may end in "%".
bool typedAmount(DataKind kind, const QString& text, const QString& sign) {
    QString number = text.trimmed();
    if (kind == DataKind::Percent && number.endsWith(u'%')) number.chop(1);
    return IsAmountText(number, sign);
}

// Capitals as the conversion writes them: of a whole amount with its units (103, 120), or
// capital digits alone (114, 121); a minus sign in front.
bool capitalsText(DataKind kind, const QString& text) {
    static const QString units = QStringLiteral("拾佰仟万亿元圆角分整");
    const QString t = text.startsWith(u'-') ? text.mid(1) : text;
    if (t.isEmpty() || !IsCapitalDigit(t[0])) return false;
    const bool withUnits = kind == DataKind::CapitalAmount || kind == DataKind::CapitalAmountRound;
    for (QChar c : t)
        if (!IsCapitalDigit(c) && !(withUnits && units.contains(c))) return false;
    return true;
}

}  // namespace

bool IsCapitalsDataType(double dataType) {
    return IsCapitals(kindOf(dataType));
}

bool IsAmountDataType(double dataType) {
    return IsAmount(kindOf(dataType));
}

bool HoldsAmount(double dataType, const QString& text, const QString& currencySign) {
    if (text.isEmpty()) return true;
    const DataKind kind = kindOf(dataType);
    return typedAmount(kind, text, currencySign) || (IsCapitals(kind) && capitalsText(kind, text));
}

namespace {

QString convert(double t, const QString& text, const ConversionContext& ctx) {
    // Plain text, and codes of no kind (400 and above among them), leave the text alone.
    const DataKind kind = kindOf(t);
    const QString sign = ctx.CurrencySign();
    const int cut = ctx.NumCutMethod();
    // The clock is read only by the date codes that need it.
    const auto today = [&ctx] { return ctx.Now().date(); };
    // The amount conversions keep a text that is no amount as it was typed: the clerk sees
    // it, and the print refuses it.
    if (IsAmount(kind) && !typedAmount(kind, text, sign)) return text;

    switch (kind) {
        case DataKind::AmountCells:
            return FormatMoney(text, sign, cut);
        case DataKind::AmountCellsNoSign:
            return FormatMoney(text, sign, cut, MoneyWithCommas);
        case DataKind::ChineseYear:
            return DatePartCapitals(text, DateYear, ctx.MonthZero());
        case DataKind::ChineseMonth:
            return DatePartCapitals(text, DateMonth, ctx.MonthZero());
        case DataKind::ChineseDay:
            return DatePartCapitals(text, DateDay, ctx.MonthZero());
        case DataKind::CapitalAmount:
            return AmountToCapitals(text, QStringLiteral("元"), sign, cut);
        case DataKind::Amount:
            return FormatMoney(text, sign, cut);
        case DataKind::AmountNoSign:
            return FormatMoney(text, sign, cut, MoneyWithCommas);
        case DataKind::DigitYear:
            return DatePartDigits(text, DateYear, today());
        case DataKind::DigitMonth:
            return DatePartDigits(text, DateMonth, today());
        case DataKind::DigitDay:
            return DatePartDigits(text, DateDay, today());
        case DataKind::Postcode:
            return FormatPostcode(text);
        case DataKind::DateFull:
            return FormatDateText(text, QStringLiteral("YYYY年MM月DD日"), today());
        case DataKind::DateDashed:
            return FormatDateText(text, QStringLiteral("YYYY-MM-DD"), today());
        case DataKind::MonthDay:
            return FormatDateText(text, QStringLiteral("MM月DD日"), today());
        case DataKind::MonthDayDashed:
            return FormatDateText(text, QStringLiteral("MM-DD"), today());
        case DataKind::CapitalDigits:
            return CapitalDigitCells(text, int(Int((t - 114 + 0.0001) * 100)), sign);
        case DataKind::Percent:
            return PercentText(text, sign);
        case DataKind::AmountPlain:
            return FormatMoney(text, sign, cut, MoneyPlain);
        case DataKind::AmountNoCommas:
            return FormatMoney(text, sign, cut, MoneyWithSign);
        case DataKind::CapitalAmountRound:
            return AmountToCapitals(text, QStringLiteral("圆"), sign, cut);
        case DataKind::CapitalYuanDigits: {
            if (IsCapitalDigit(text[0])) return text;
            // Two cells more than the code holds are written, the jiao and the fen, and then
            // left off: what remains are the whole yuan in exactly the code's cells.
            QString cells = CapitalDigitCells(text, int(Int((t - 121 + 0.0201) * 100)), sign);
            if (cells == text || cells.size() < 2) return text;  // an amount beyond any cells
            cells.chop(2);
            return cells;
        }
        case DataKind::AmountInYuan: {
            // The amount as a plain number: no symbol, no commas, no trailing zeros.
            const MoneyAmount a = ReadMoneyAmount(text, sign, cut);
            QString number = a.negative ? QStringLiteral("-") + a.yuan : a.yuan;
            QString cents = a.cents;
            while (cents.endsWith(u'0')) cents.chop(1);
            if (!cents.isEmpty()) number += u'.' + cents;
            return number + u'元';
        }
        case DataKind::Gender:
            return GenderFromIdNumber(text);
        default:
            return text;  // ticks, running numbers, custom lists and dates, random codes
    }
}

}  // namespace

bool AmountBeyondCapitals(double dataType, const QString& text, const ConversionContext& ctx) {
    if (text.isEmpty() || !IsCapitalsDataType(dataType)) return false;
    const DataKind kind = kindOf(dataType);
    if (capitalsText(kind, text) || !typedAmount(kind, text, ctx.CurrencySign())) return false;
    return !capitalsText(kind, convert(dataType, text, ctx));
}

ConversionResult ConvertValue(double dataType, const QString& text, const ConversionContext& ctx) {
    ConversionResult r;
    r.text = text;
    if (text.isEmpty()) return r;
    r.borderStyle = DataTypeBorderStyle(dataType);
    r.text = convert(dataType, text, ctx);
    return r;
}

ConversionResult ConvertLinkedValue(double dataType, const QString& text,
                                    const ConversionContext& ctx) {
    ConversionResult r = ConvertValue(dataType, text, ctx);
    if (text.isEmpty()) return r;
    const QDate today = ctx.Now().date();
    const int part = DigitDatePart(kindOf(dataType));
    if (part >= 0) r.text = DatePartDigits(text, part, today, false);
    if (kindOf(dataType) == DataKind::CustomDate) {
        const auto when = DateOfText(text, today);
        r.text = when ? CustomDateText(*when, int(Fix(dataType)), ctx) : QString();
    }
    return r;
}

}  // namespace bw
