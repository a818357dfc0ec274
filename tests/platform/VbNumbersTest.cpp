/*
 * Tests hold the number helpers to fixed tables. Val must read the leading number of a text, and
 * IsNumeric must give its verdict on the same texts. The half-even rounding and whole-number
 * conversions must clamp instead of failing. CentsText must match a rounding done by hand and
 * written by NumText, and NumText must write fifteen significant digits. Each case streams or
 * traces its input, so a failure names the text or number that broke.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/VbNumbers.h"

using namespace bw;

// The cases pin the rules: blanks between digits are skipped ("  1 2 3abc" gives 123), and a sign
// may stand apart ("- 2" gives -2). An exponent with no digits is dropped ("1e" gives 1), a comma
// or second point ends the number, and an exponent too large to hold gives 0.
TEST(Val, ReadsTheLeadingDecimalNumberIgnoringBlanks) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"  1 2 3abc", 123}, {"-1.5元", -1.5}, {"- 2", -2}, {".5", 0.5}, {"1e3", 1000},
                 {"1e", 1},           {"1,234", 1},     {"abc", 0},  {"-", 0},    {"1.2.3", 1.2},
                 {"1e999", 0}};  // an overflowing text is no number
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Texts of only a sign, digits and points, the form stored numbers take and read on a
// quicker way, next to their neighbours that are read the general way: both must agree.
TEST(Val, PlainNumbersReadAsTheGeneralReaderReadsThem) {
    struct Case {
        const char* text;
        double value;
        bool numeric;
    };
    // The flag is what IsNumeric must say, and it need not follow Val: " 12" and "1,234" count as
    // numeric while Val stops at the comma, and "1.5." is not numeric though Val reads 1.5.
    const Case cases[] = {
        {"0", 0, true},
        {"007", 7, true},
        {"+12", 12, true},
        {"-12", -12, true},
        {"12.", 12, true},
        {".5", 0.5, true},
        {"-.5", -0.5, true},
        {"+.5", 0.5, true},
        {"1.5.", 1.5, false},
        {".", 0, false},
        {"+", 0, false},
        {"123456789012345", 123456789012345.0, true},
        {"1234567890123456789", 1234567890123456789.0, true},
        {"0.1", 0.1, true},
        {"-1234.5678", -1234.5678, true},
        {"3.14159265358979323846", 3.14159265358979323846, true},
        {"1234567890123456789012345678901234567890", 1.234567890123456789e39, true},
        {"12345678901234567890123456789012345678901", 1.2345678901234567890e40, true},
        {" 12", 12, true},
        {"1,234", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Exact equality, not EXPECT_DOUBLE_EQ, so the quicker path must give the very same double
        // as the general reader, even for 40-digit texts such as 1.234567890123456789e39.
        EXPECT_EQ(Val(QString::fromLatin1(c.text)), c.value);
        EXPECT_EQ(IsNumeric(QString::fromLatin1(c.text)), c.numeric);
    }
    // Negative zero compares equal to 0, so only signbit shows that the sign survived.
    EXPECT_TRUE(std::signbit(Val("-0")));
    EXPECT_TRUE(std::signbit(Val("-0.0")));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // Only exact halves go to the even neighbour: 0.5 gives 0, 2.5 gives 2, -2.5 gives -2, while
    // 2.6 rounds up as usual.
    for (auto [x, even] : {std::pair{0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {-2.5, -2.0}, {2.6, 3.0}})
        EXPECT_EQ(RoundHalfEven(x), even) << x;
    // CLng rounds the same way: 566.5 goes down to the even 566, and 567.5 goes up to 568.
    EXPECT_EQ(CLng(566.5), 566);
    EXPECT_EQ(CLng(567.5), 568);
    // The expectations match half-even on the scaled value: 2.675 scales to 267.5 and gives 268;
    // 2.665 gives 266; 1.005 gives 100.5, then 100, then 1.0.
    EXPECT_DOUBLE_EQ(RoundTo(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundTo(2.665, 2), 2.66);
    EXPECT_DOUBLE_EQ(RoundTo(1.005, 2), 1.0);
    // Fix cuts toward zero and Int goes down, so they differ only for negative fractions.
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Int(-2.7), -3);
}

TEST(Rounding, WholeNumberConversionsNeverFail) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0 and the infinities clamp to the int32 limits. CInt clamps to the 16-bit
    // maximum and CLng64 to the int64 maximum.
    EXPECT_EQ(CLng(std::nan("")), 0);
    EXPECT_EQ(CLng(inf), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CLng(-inf), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(CInt(40000), 32767);
    EXPECT_EQ(CLng64(1e300), std::numeric_limits<int64_t>::max());
    // CLngText reads the text and then rounds: "12.5" gives 12 by half-even, and a text with no
    // number gives 0.
    EXPECT_EQ(CLngText("12.5"), 12);
    EXPECT_EQ(CLngText("x"), 0);
}

// Amounts to the cent read as the general formatting writes them, across signs, halves,
// magnitudes and the edge where the general path takes over.
TEST(CentsText, AgreesWithTheGeneralFormatting) {
    std::vector<double> xs = {
        0,     0.004, 0.005,        0.015,  -0.005, -0.006, 0.1,  0.07,
        1.005, 2.675, -2.675,       123.45, 100,    -100.1, 1e10, 99999999999.99,
        1e11,  1e12,  -1e11 + 0.01, 1e15,   1e20,   -1e20,  1e-9};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A linear congruential step from a fixed seed, so the same 20,000 values come up on every
        // run.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top four bits (0 to 15) minus 3 give scales from 1e-3 to 1e12.
        const double scale = std::pow(10.0, static_cast<int>(seed >> 60) - 3);
        // seed >> 11 keeps 53 bits, and dividing by 2^53 gives [0, 1). Subtracting 0.5 gives both
        // signs before scaling.
        xs.push_back((static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5) * scale);
    }
    // The reference: scale to cents, round half-even, scale back and write with NumText.
    for (double x : xs) EXPECT_EQ(CentsText(x), NumText(RoundHalfEven(x * 100) / 100)) << x;
}

// The cases show that whole numbers lose the point and 0.1 + 0.2 writes as "0.3" once cut to 15
// digits. From 1e15 up, and for values as small as 0.000015, an exponent is written with a sign
// and two digits. A 16-digit value is rounded to 15 digits, and NaN writes "0".
TEST(NumText, WritesFifteenSignificantDigits) {
    const struct {
        double x;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {10.0, "10"},
                 {-0.5, "-0.5"},
                 {0.1 + 0.2, "0.3"},
                 {123456789012345.0, "123456789012345"},
                 {-123456789012345.0, "-123456789012345"},
                 {1e15, "1E+15"},
                 {1234567890123456.0, "1.23456789012346E+15"},
                 {0.0001, "0.0001"},
                 {0.000015, "1.5E-05"},
                 {std::nan(""), "0"}};
    for (const auto& c : cases) EXPECT_EQ(NumText(c.x), c.text) << c.text;
    // What is written reads back as the same number.
    for (double v : {3.14159, 210.0, 0.001, 56.6928, -1234.56})
        EXPECT_DOUBLE_EQ(Val(NumText(v)), v);
}
