// Conversions by data type, and the values filled in without the clerk: running numbers,
// custom dates and password-zone codes.

#include <gtest/gtest.h>

#include <QSet>

#include "QStringPrint.h"
#include "TestSupport.h"
#include "filling/AutoValues.h"
#include "filling/ConversionContext.h"
#include "filling/DataTypeConversion.h"
#include "filling/Money.h"
#include "filling/OptionText.h"

using namespace bw;

namespace {

// Builds the context every conversion case shares, with its clock fixed so that anything derived
// from "now" gives the same result on any day the test runs; all other fields keep FixedContext's
// defaults.
FixedContext context() {
    FixedContext ctx;
    ctx.now = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    return ctx;
}

// Type 131 turns this number into "男", and it is also among the inputs that must survive a second
// conversion unchanged.
const char* kId18 = "440301199003070831";  // sex digit 3: a man

}  // namespace

// Each case gives a data type, an input, the expected text and the expected border style. Unknown
// or out-of-range types such as -3, 400 and 1e300 pass the text through with border 0. Types 0.5,
// 11, 211, 250 and 305 set border 1. Fractional types such as 114.08 and 121.10 are looked up as
// they stand.
TEST(ConvertValue, ConvertsByTheDataTypeAndSetsTheBorder) {
    const struct {
        double type;
        const char* in;
        const char* out;
        int border;
    } cases[] = {
        {0, "abc", "abc", 0},
        {0.5, "abc", "abc", 1},
        {-3, "1234", "1234", 0},
        {11, "1234.5", "￥1,234.50", 1},
        {100, "2013", "贰零壹叁", 0},
        {101, "3", "叁", 0},
        {102, "30", "零叁拾", 0},
        {103, "1234.5", "壹仟贰佰叁拾肆元伍角整", 0},
        {104, "1234", "￥1,234.00", 0},
        {105, "-1234", "-1,234.00", 0},
        {106, "2013年5月8日", "2013", 0},
        {107, "2013年5月8日", "05", 0},
        {108, "2013年5月8日", "08", 0},
        {109, "邮编：100-86", "010086", 0},
        {110, "2013-5-8", "2013年05月08日", 0},
        {111, "2013年05月08日", "2013-05-08", 0},
        {112, "2013-5-8", "05月08日", 0},
        {113, "2013-5-8", "05-08", 0},
        {114.08, "1234.5", "零零壹贰叁肆伍零", 0},
        {116, "0.125", "12.5%", 0},
        {117, "-1234", "-1234.00", 0},
        {118, "1234", "￥1234.00", 0},
        {119, "2013/4/11", "2013/4/11", 0},
        {120, "1000", "壹仟圆整", 0},
        {121.10, "1234.5", "零零零零零零壹贰叁肆", 0},
        {123, "1234.5", "1234.5元", 0},
        {124, "甲", "甲", 0},
        {131, kId18, "男", 0},
        {211, "12345", "12345", 1},
        {250, "abc", "abc", 1},
        {305, "1234.5", "1,234.50", 1},
        {400, "1234", "1234", 0},
        // Pasted text that is no amount stays as it was, with the box's border.
        {11, "abc12元", "abc12元", 1},
        {103, "abc12元", "abc12元", 0},
        {114.08, "12a", "12a", 0},
        {116, "x%", "x%", 0},
        {123, "1a", "1a", 0},
        {305, "12元整", "12元整", 1},
        {1e300, "1234", "1234", 0},
    };
    // The expected texts with "￥" rely on the sign FixedContext holds by default;
    // FollowsTheContext below shows that a different sign replaces it.
    const FixedContext ctx = context();
    for (const auto& c : cases) {
        ConversionResult r = ConvertValue(c.type, QString::fromUtf8(c.in), ctx);
        // The streamed type and input name the failing case, because the loop reports no index.
        EXPECT_EQ(r.text, QString::fromUtf8(c.out)) << c.type << " " << c.in;
        EXPECT_EQ(r.borderStyle, c.border) << c.type << " " << c.in;
    }
    // An empty text leaves the border alone.
    ConversionResult r = ConvertValue(11, "", ctx);
    // borderStyle is optional: for an empty input it carries no value at all rather than 0, so the
    // caller keeps the box's present border.
    EXPECT_EQ(r.text, "");
    EXPECT_FALSE(r.borderStyle.has_value());
}

// A box is converted again at every focus loss and every reload: a second conversion must
// give what the first gave.
TEST(ConvertValue, ConvertingTwiceChangesNothing) {
    FixedContext ctx = context();
    const double types[] = {11,  100, 101, 102,    103, 104, 105, 106, 107,   108, 109, 110,
                            111, 112, 113, 114.08, 116, 117, 118, 120, 121.1, 123, 131, 305};
    const char* inputs[] = {"1234.5", "-0.5", "2013-5-8", "12", "0.125", kId18};
    // Every type and input is tried under each sign, the empty one included. A converted amount
    // carries the sign, so it must read back as the same amount even when the sign has several
    // characters, as "US$" and "HK$" do.
    for (const QString sign : {"￥", "US$", "HK$", "€", ""}) {
        ctx.currencySign = sign;
        for (double t : types)
            for (const char* in : inputs) {
                // once is the first pass's output, and feeding it back must reproduce it exactly.
                // For example, type 104 turns "1234.5" into "￥1,234.50", and converting
                // "￥1,234.50" must again give "￥1,234.50".
                const QString once = ConvertValue(t, QString::fromUtf8(in), ctx).text;
                EXPECT_EQ(ConvertValue(t, once, ctx).text, once)
                    << sign.toStdString() << " type " << t << " " << in;
            }
    }
}

// What the print takes for an amount: everything the conversions write, nothing that holds
// a letter.
TEST(HoldsAmount, TakesEveryConvertedAmountButNoTextWithALetter) {
    FixedContext ctx = context();
    // Each type here is checked against IsAmountDataType below, so the list and that predicate
    // stay in step.
    const double types[] = {11, 103, 104, 105, 114.08, 116, 117, 118, 120, 121.1, 123, 305};
    // "9999999999999.99" lies just under the 10,000,000,000,000 limit of the capitals. "1e20" is
    // in exponent form and beyond that limit, so both edges of AmountBeyondCapitals are exercised.
    const char* amounts[] = {"1234.5", "-0.5", "0", "0.125", "9999999999999.99", "1e20"};
    // Each mixes a letter or trailing text into figures or capitals, so none may pass for an
    // amount under any sign.
    const char* others[] = {"12abc3", "abc", "壹abc", "12元3", "伍角整abc"};
    for (const QString sign : {"￥", "US$", ""}) {
        ctx.currencySign = sign;
        for (double t : types) {
            EXPECT_TRUE(IsAmountDataType(t)) << t;
            for (const char* in : amounts) {
                const QString out = ConvertValue(t, QString::fromUtf8(in), ctx).text;
                EXPECT_TRUE(HoldsAmount(t, out, sign))
                    << sign.toStdString() << " " << t << " " << out.toStdString();
                // Of these only 1e20 is beyond what capitals write, left in figures.
                EXPECT_EQ(AmountBeyondCapitals(t, out, ctx),
                          IsCapitalsDataType(t) && QString::fromUtf8(in) == u"1e20")
                    << t << " " << out.toStdString();
            }
            for (const char* in : others)
                EXPECT_FALSE(HoldsAmount(t, QString::fromUtf8(in), sign)) << t << " " << in;
        }
    }
    // A box of plain text adding into a total reads its text as an amount too.
    EXPECT_FALSE(IsAmountDataType(0));
    // Type 0 is no amount type, yet HoldsAmount still accepts plain figures for it; any letter
    // still refuses the text.
    EXPECT_TRUE(HoldsAmount(0, "12.5", "￥"));
    EXPECT_FALSE(HoldsAmount(0, "12abc3", "￥"));
}

// The capitals with units end below 10,000,000,000,000 yuan; the capital digits go on to
// what the cells' 64-bit fen can hold. Beyond, the amount stays in figures and is told.
TEST(AmountBeyondCapitals, TellsTheAmountsTheCapitalsLeaveInFigures) {
    FixedContext ctx = context();
    // Under half-up, 9999999999999.995 becomes 10,000,000,000,000.00, which reaches the bound of
    // the capitals and so is left as typed.
    ctx.numCutMethod = NumCutHalfUp;  // the last one rounds up into the next place
    for (double t : {103.0, 120.0})
        for (const char* in : {"10000000000000", "-12345678901234", "￥12,345,678,901,234.00",
                               "9999999999999.995"}) {
            // Past the capitals ConvertValue returns the input untouched, even one already
            // formatted with a sign and separators, and AmountBeyondCapitals reports it.
            const QString out = ConvertValue(t, QString::fromUtf8(in), ctx).text;
            EXPECT_EQ(out, QString::fromUtf8(in)) << t;
            EXPECT_TRUE(AmountBeyondCapitals(t, out, ctx)) << t << " " << in;
        }
    // Type 114.08 writes capital digits, not units, so 14 digits are still within reach. Type
    // 121.1 stops at 100,000,000,000,000,000 yuan, which is 1e19 fen and exceeds the signed 64-bit
    // maximum of about 9.22e18.
    EXPECT_FALSE(AmountBeyondCapitals(114.08, "12345678901234", ctx));
    EXPECT_TRUE(AmountBeyondCapitals(121.1, "100000000000000000", ctx));
    // No amount, or no capitals: not this rule's.
    EXPECT_FALSE(AmountBeyondCapitals(103, "12o.50", ctx));
    EXPECT_FALSE(AmountBeyondCapitals(104, "12345678901234", ctx));
}

TEST(ConvertValue, FollowsTheContext) {
    FixedContext ctx = context();
    ctx.currencySign = "US$";
    ctx.numCutMethod = NumCutHalfUp;
    // "1234.567" rounds half-up to 1,234.57 and takes the context's "US$". Type 105 drops the sign
    // from input that already carries it.
    EXPECT_EQ(ConvertValue(104, "1234.567", ctx).text, "US$1,234.57");
    EXPECT_EQ(ConvertValue(105, "US$-1,234.00", ctx).text, "-1,234.00");
    // The capitals reach the fen place, so .567 becomes 伍角柒分.
    EXPECT_EQ(ConvertValue(103, "US$1,234.567", ctx).text, "壹仟贰佰叁拾肆元伍角柒分");
    ctx.monthZero = true;
    // With monthZero set, a single-digit month in capitals gains a leading 零. An empty input stays
    // empty, and "13" comes back as "3" under type 107.
    EXPECT_EQ(ConvertValue(101, "3", ctx).text, "零叁");
    EXPECT_EQ(ConvertValue(107, "", ctx).text, "");
    EXPECT_EQ(ConvertValue(107, "13", ctx).text, "3");
    EXPECT_EQ(ConvertValue(113, "05-08", ctx).text, "05-08");
}

// Only the last run of digits is incremented, and it keeps its width unless a carry lengthens it:
// "0099" gives "0100", "999" gives "1000" and "A99" gives "A100". Text without digits comes back
// unchanged. The 20-digit case is larger than any 64-bit integer, so the count must work beyond
// that range.
TEST(IncrementCode, CountsUpKeepingTheWidth) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""},
                 {"ABC", "ABC"},
                 {"0099", "0100"},
                 {"999", "1000"},
                 {"No.12-0", "No.12-1"},
                 {"A99", "A100"},
                 {"收据2013-0041", "收据2013-0042"},
                 {"12345678901234567899", "12345678901234567900"}};
    for (const auto& c : cases)
        EXPECT_EQ(IncrementCode(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A pattern is taken from customValues by type number or passed directly. Tokens work in either
// case, and in "HH:MM:SS" the MM after the hour gives minutes (30), not the month.
TEST(CustomDateText, UsesTheFormatsPattern) {
    const QDateTime when(QDate(2013, 4, 11), QTime(9, 30, 15));
    FixedContext ctx;
    ctx.customValues[119] = "yyyy/mm/dd";
    ctx.customValues[133] = "YYYY-MM-DD HH:MM:SS";
    EXPECT_EQ(CustomDateText(when, 119, ctx), "2013/04/11");
    EXPECT_EQ(CustomDateText(when, 133, ctx), "2013-04-11 09:30:15");
    EXPECT_EQ(CustomDateText(when, "yyyy-mm-dd\\"), "2013\\04\\11\\");
    EXPECT_EQ(CustomDateText(when, "yyyy-m-d/"), "2013/4/11/");
    EXPECT_EQ(CustomDateText(when, ""), "2013-4-11 9:30:15");

    // ScriptedAnswers takes the message box, so a bad pattern yields an empty text and a message
    // quoting it.
    test::ScriptedAnswers answers;
    EXPECT_EQ(CustomDateText(when, "abc"), "");
    EXPECT_EQ(answers.lastMessage(), "自定义日期格式设置有误：“abc”");
}

TEST(PsdPara, StoredFormRoundTripsAndFillsDefaults) {
    // The stored form joins character set, segment length, segment count and separator with
    // "{[]}", and missing fields take the defaults 21, 4 and "\r\n". A non-numeric length gives
    // 21, and the out-of-range count 99999 gives 4.
    EXPECT_EQ(ParsePsdPara("ABC{[]}5"), (PsdPara{"ABC", 5, 4, "\r\n"}));
    EXPECT_EQ(ParsePsdPara(""), PsdPara());
    EXPECT_EQ(PsdParaText(PsdPara()), "0123456789+-*/><{[]}21{[]}4{[]}\r\n");
    EXPECT_EQ(ParsePsdPara("X{[]}abc{[]}99999{[]} "), (PsdPara{"X", 21, 4, " "}));
    PsdPara q{"甲乙丙", 7, 3, "-"};
    EXPECT_EQ(ParsePsdPara(PsdParaText(q)), q);

    // LoadPsdPara sets shared state that PsdParaString and CurrentPsdPara read back; loading ""
    // restores the defaults.
    LoadPsdPara("XY{[]}3{[]}2{[]};");
    EXPECT_EQ(PsdParaString(), "XY{[]}3{[]}2{[]};");
    EXPECT_EQ(CurrentPsdPara().segments, 2);
    LoadPsdPara("");
    EXPECT_EQ(CurrentPsdPara(), PsdPara());
}

TEST(CreateRandomPsd, DrawsSegmentsFromTheCharacterSet) {
    // 2082 is the seed DateTimeSeed gives for 2013-04-11 09:30:15, as checked further down.
    RandomCodeSource source(2082);
    const PsdPara defaults;
    const QString code = CreateRandomPsd(defaults, source);
    const QStringList lines = code.split("\r\n");
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        EXPECT_EQ(line.size(), 21);
        for (QChar c : line) EXPECT_TRUE(defaults.charset.contains(c));
    }
    // The same seed draws the same code; the next draw is another one.
    RandomCodeSource again(2082);
    EXPECT_EQ(CreateRandomPsd(defaults, again), code);
    // The second draw from the same source continues its sequence, so it differs from the first.
    EXPECT_NE(CreateRandomPsd(defaults, again), code);

    // A single segment gets no separator. Zero-length segments, three of them, leave just two
    // separators. Huge sizes are capped at kMaxPsdChars in total.
    EXPECT_EQ(CreateRandomPsd(PsdPara{"A", 3, 1, "|"}, source), "AAA");  // no separator
    EXPECT_EQ(CreateRandomPsd(PsdPara{"AB", 0, 3, ";"}, source), ";;");
    EXPECT_EQ(CreateRandomPsd(PsdPara{"AB", 30000, 30000, ""}, source).size(), kMaxPsdChars);

    EXPECT_EQ(DateTimeSeed(QDateTime(QDate(2013, 4, 11), QTime(9, 30, 15))), 2082u);
    for (int i = 0; i < 1000; ++i) {
        float r = source.Next();
        ASSERT_TRUE(r >= 0.0f && r < 1.0f) << r;
    }
    // The codes of one batch differ.
    LoadPsdPara("");
    QSet<QString> codes;
    // Without a source, 200 calls in a row must give 200 different codes.
    for (int i = 0; i < 200; ++i) codes.insert(CreateRandomPsd());
    EXPECT_EQ(codes.size(), 200);
}

TEST(OptionValues, RefuseTheSeparatorsOfTheOptionList) {
    test::ScriptedAnswers answers;
    // "|" is refused in any option value. "{[]}" is refused only when the third argument is true,
    // as for the password-zone character set whose stored form is joined with it.
    EXPECT_TRUE(CheckOptionValue("US$", "货币符号"));
    EXPECT_TRUE(answers.messages().isEmpty());
    EXPECT_FALSE(CheckOptionValue("US|$", "货币符号"));
    EXPECT_EQ(answers.lastMessage(), "货币符号中不能含有“|”，请重新输入！");
    EXPECT_TRUE(CheckOptionValue("0123{[]}", "货币符号"));
    EXPECT_FALSE(CheckOptionValue("0123{[]}", "密码区字符范围", true));
    EXPECT_EQ(answers.lastMessage(), "密码区字符范围中不能含有“{[]}”，请重新输入！");
    // Even with that flag, "\r\n" is not refused, since it is the default segment separator.
    EXPECT_EQ(ForbiddenOptionSeparator("\r\n", true), "");
}
