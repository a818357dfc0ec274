#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "store/DataTypeCodes.h"

using namespace bw;

namespace {
std::string s(const QString& q) {
    return q.toStdString();
}
}  // namespace

TEST(DataTypeList, HoldsTheCodesInTheirOrder) {
    const QStringList& e = DataTypeListEntries();
    for (const QString& entry : e) EXPECT_EQ(EntryForCode(EntryCode(entry)), entry);
    EXPECT_EQ(EntryCode(e[13]), 211);
    EXPECT_EQ(s(EntryForCode(103)), "103｜大写金额(元)");
    EXPECT_EQ(s(EntryForCode(999)), "");
    EXPECT_TRUE(IsCustomEntry(EntryForCode(133)));
    EXPECT_FALSE(IsCustomEntry(EntryForCode(122)));
}

TEST(DataTypeCash, UnpacksEveryRange) {
    const struct {
        double cash;
        int code;
        const char* caption;
        double count;
        bool editable;
    } cases[] = {
        {0, 0, "数据类型代码：", 0, false},        {11, 11, "小写金额格数：", 11, true},
        {5, 11, "小写金额格数：", 5, true},        {211, 211, "数字格数：", 11, true},
        {311, 311, "数字格数：", 11, true},        {305, 311, "数字格数：", 5, true},
        {114.08, 114, "大写金额位数：", 8, true},  {114.07, 114, "大写金额位数：", 7, true},
        {121.10, 121, "大写金额位数：", 10, true}, {103, 103, "数据类型代码：", 103, false},
        {132, 132, "数据类型代码：", 132, false},
    };
    for (const auto& c : cases) {
        UnpackedCash u = UnpackCash(c.cash);
        EXPECT_EQ(u.code, c.code) << c.cash;
        EXPECT_EQ(s(u.countCaption), c.caption) << c.cash;
        EXPECT_DOUBLE_EQ(u.count, c.count) << c.cash;
        EXPECT_EQ(u.countEditable, c.editable) << c.cash;
    }
}

TEST(DataTypeCash, PackingGivesBackWhatUnpackingShows) {
    EXPECT_DOUBLE_EQ(PackCash(211, 7), 207);
    EXPECT_DOUBLE_EQ(PackCash(121, 10), 121.10);
    EXPECT_DOUBLE_EQ(PackCash(103, 103), 103);
    for (int code : {11, 211, 311, 114, 121})
        for (int n = 1; n <= 99; ++n) {
            UnpackedCash u = UnpackCash(PackCash(code, n));
            EXPECT_EQ(u.code, code);
            EXPECT_DOUBLE_EQ(u.count, n) << code << " " << n;
        }
    EXPECT_DOUBLE_EQ(DefaultCashForCode(114), 114.11);
    EXPECT_DOUBLE_EQ(DefaultCashForCode(211), 211);
    EXPECT_EQ(KindOfCash(0), DataKind::Text);
    EXPECT_EQ(KindOfCash(99), DataKind::AmountCells);
    EXPECT_EQ(KindOfCash(250), DataKind::DigitCells);
    EXPECT_EQ(KindOfCash(399), DataKind::AmountCellsNoSign);
}

TEST(DataTypeCash, CountFieldFallsBackToEleven) {
    for (const char* t : {"0", "-3", "100", "abc", ""})
        EXPECT_EQ(s(BoundedCountText(t)), "11") << t;
    EXPECT_EQ(s(BoundedCountText("99")), "99");
}

TEST(CustomTypes, KeyEntriesAndPrompt) {
    EXPECT_EQ(s(CustomTypeKey("收据", 119)), "收据=>自定义类型119");
    EXPECT_EQ(s(EntryWithCustomValue("124｜自定义列表1：", "甲;乙")), "124｜自定义列表1：甲;乙");
    EXPECT_EQ(s(EntryWithCustomValue("124｜自定义列表1：旧", "新")), "124｜自定义列表1：新");
    QStringList shown = EntriesWithCustomValues(
        [](int code) { return code == 119 ? QStringLiteral("yyyy/mm/dd") : QString(); });
    EXPECT_EQ(s(shown[22]), "119｜自定义日期：yyyy/mm/dd");
    EXPECT_EQ(s(shown[31]), "124｜自定义列表1：");
    EXPECT_EQ(s(shown[18]), "110｜日期：YYYY年MM月DD日");  // not custom: as it was
}

// The kind of every code from -5 to 450, against the ranges the readers of the codes used
// before there was one classifier: a range that shifts fails here.
TEST(DataKinds, EveryCodeHasTheKindOfItsRange) {
    using K = DataKind;
    const struct {
        int from, to;
        DataKind kind;
    } ranges[] = {
        {-5, 0, K::Text},
        {1, 99, K::AmountCells},
        {100, 100, K::ChineseYear},
        {101, 101, K::ChineseMonth},
        {102, 102, K::ChineseDay},
        {103, 103, K::CapitalAmount},
        {104, 104, K::Amount},
        {105, 105, K::AmountNoSign},
        {106, 106, K::DigitYear},
        {107, 107, K::DigitMonth},
        {108, 108, K::DigitDay},
        {109, 109, K::Postcode},
        {110, 110, K::DateFull},
        {111, 111, K::DateDashed},
        {112, 112, K::MonthDay},
        {113, 113, K::MonthDayDashed},
        {114, 114, K::CapitalDigits},
        {115, 115, K::Tick},
        {116, 116, K::Percent},
        {117, 117, K::AmountPlain},
        {118, 118, K::AmountNoCommas},
        {119, 119, K::CustomDate},
        {120, 120, K::CapitalAmountRound},
        {121, 121, K::CapitalYuanDigits},
        {122, 122, K::RunningNumber},
        {123, 123, K::AmountInYuan},
        {124, 130, K::CustomList},
        {131, 131, K::Gender},
        {132, 132, K::InvoicePassword},
        {133, 133, K::CustomDate},
        {134, 200, K::Unknown},
        {201, 299, K::DigitCells},
        {300, 300, K::Unknown},
        {301, 399, K::AmountCellsNoSign},
        {400, 450, K::Unknown},
    };
    int seen = 0;
    for (const auto& r : ranges)
        for (int code = r.from; code <= r.to; ++code, ++seen)
            EXPECT_EQ(KindOfCash(code), r.kind) << code;
    EXPECT_EQ(seen, 456);  // the table leaves no code out

    // Cell types by the stored value, every other kind by its whole part.
    const struct {
        double cash;
        DataKind kind;
    } stored[] = {
        {0.5, K::AmountCells},
        {99.99, K::AmountCells},
        {200, K::Unknown},
        {200.5, K::DigitCells},
        {300.5, K::AmountCellsNoSign},
        {399.99, K::AmountCellsNoSign},
        {114.07, K::CapitalDigits},
        {121.99, K::CapitalYuanDigits},
        {133.9, K::CustomDate},
        {-0.5, K::Text},
        {std::nan(""), K::Text},
        {1e300, K::Unknown},
    };
    for (const auto& s : stored) EXPECT_EQ(KindOfCash(s.cash), s.kind) << s.cash;
}

// What the callers ask of a kind, for every code, against the sets of codes they named.
TEST(DataKinds, PredicatesCoverTheCodesTheyNamed) {
    const auto in = [](int code, std::initializer_list<std::pair<int, int>> spans) {
        for (const auto& [from, to] : spans)
            if (code >= from && code <= to) return true;
        return false;
    };
    for (int code = -5; code <= 450; ++code) {
        const DataKind k = KindOfCash(code);
        EXPECT_EQ(IsInCells(k), in(code, {{1, 99}, {201, 299}, {301, 399}})) << code;
        EXPECT_EQ(
            IsAmount(k),
            in(code,
               {{1, 99}, {103, 105}, {114, 114}, {116, 118}, {120, 121}, {123, 123}, {301, 399}}))
            << code;
        EXPECT_EQ(IsCapitals(k), in(code, {{103, 103}, {114, 114}, {120, 121}})) << code;
        EXPECT_EQ(IsCapitalDigits(k), in(code, {{114, 114}, {121, 121}})) << code;
        EXPECT_EQ(AlignsRight(k), in(code, {{1, 99}, {114, 114}, {121, 121}, {301, 399}})) << code;
    }
    EXPECT_DOUBLE_EQ(CellCount(11), 11);
    EXPECT_DOUBLE_EQ(CellCount(205.5), 5.5);
    EXPECT_DOUBLE_EQ(CellCount(399), 99);
    EXPECT_DOUBLE_EQ(CellCount(300), 0);
    EXPECT_DOUBLE_EQ(CellCount(114.08), 0);
    EXPECT_DOUBLE_EQ(CellCount(109), 0);  // the postcode's six cells are the print's own
}
