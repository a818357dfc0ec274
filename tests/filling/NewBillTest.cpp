// The values of a new bill and the pages of a multi-page format.

#include <QAction>

#include "FillingFixture.h"
#include "QStringPrint.h"
#include "common/Params.h"
#include "filling/ConversionContext.h"
#include "filling/NewBill.h"
#include "store/PsdPara.h"

using namespace bw;

namespace {
class NewBillTest : public test::FillingTest {};
// Whole-format options with the automatic page change switched on.
const QString kPagesAutoJump = QStringLiteral("False|False|0|0|0|0|0|False|False|￥|True|False|");
}  // namespace

TEST_F(NewBillTest, RunningNumbersListsAndCodes) {
    addFormat("发票");
    const qint64 no = addBox("发票", {"号码", 122});
    const qint64 fresh = addBox("发票", {"新号", 122});
    const qint64 list = addBox("发票", {"类别", 124});
    const qint64 none = addBox("发票", {"无表", 125});
    const qint64 psd = addBox("发票", {"密码", 132});
    const qint64 notPsd = addBox("发票", {"非密码", 132.5});
    addBill("发票", 1, {{no, "A0098"}});
    addBill("发票", 2, {{no, "A0099"}});
    SetParam("发票=>自定义类型124", "甲;乙;丙");
    show("发票");
    box(fresh)->SetText("N1");
    box(none)->SetText("旧");
    box(notPsd)->SetText("留");
    CurrentPsdPara() = PsdPara{};
    FillNewBillValues();
    EXPECT_EQ(box(no)->Text(), "A0100");
    EXPECT_EQ(box(fresh)->Text(), "N1");
    EXPECT_EQ(box(list)->Text(), "甲");
    EXPECT_EQ(box(none)->Text(), "");
    EXPECT_EQ(box(psd)->Text().split("\r\n").size(), 4);
    EXPECT_EQ(box(psd)->Text().split("\r\n")[0].size(), 21);
    EXPECT_EQ(box(notPsd)->Text(), "留");
}

TEST_F(NewBillTest, TheNextRunningNumberPassesOverNumbersTheHistoryHolds) {
    // The numbers of the bills in the order recorded, and the next bill's.
    struct Case {
        QStringList numbers;
        QString next;
    };
    QStringList reprinted;  // A0001 .. A0100, then 70 of them reprinted
    for (int n = 1; n <= 170; ++n)
        reprinted << QString("A%1").arg((n - 1) % 100 + 1, 4, 10, QChar('0'));
    const Case cases[] = {
        // A reprint of A0098 recorded last: A0099 is taken, so past the highest of the latest.
        {{"A0098", "A0099", "A0100", "A0102", "A0098"}, "A0103"},
        // Two reprints recorded last: past the highest of more of the latest.
        {{"A0098", "A0099", "A0100", "A0102", "A0098", "A0099"}, "A0103"},
        // Seventy: counted on to a free number.
        {reprinted, "A0101"},
        // A lower number typed for a new run, free: the run goes on from it.
        {{"A0500", "A0001"}, "A0002"},
        {{"ABC"}, "ABC"},
    };
    int k = 0;
    for (const Case& c : cases) {
        const QString format = QString("发票%1").arg(++k);
        addFormat(format);
        const qint64 no = addBox(format, {"号码", 122});
        for (int bill = 1; bill <= c.numbers.size(); ++bill)
            addBill(format, bill, {{no, c.numbers[bill - 1]}});
        show(format);
        MoveRunningNumbersOn();
        EXPECT_EQ(box(no)->Text(), c.next) << k;
        if (k > 1) continue;
        // A label with one bill before it takes the second number free.
        NextRunningNumber(box(no), 1);
        EXPECT_EQ(box(no)->Text(), "A0104");
    }
}

TEST_F(NewBillTest, PagesFollowEachOtherInNumberOrderAndWrapAfterTheLast) {
    for (const char* f : {"票据_1", "票据_2", "票据_10", "票据X1", "票据_a", "单页"})
        addFormat(f, kPagesAutoJump);
    QStringList pages = ListFormatPages("票据_1");
    pages.sort();
    EXPECT_EQ(pages, QStringList({"票据_1", "票据_10", "票据_2"}));
    EXPECT_EQ(ListFormatPages("单页"), QStringList({"单页"}));

    MF().mPagesAutoJump->setChecked(true);
    show("票据_1");
    const struct {
        const char* next;
        bool complete;
    } steps[] = {{"票据_2", false}, {"票据_10", false}, {"票据_1", true}};
    for (const auto& s : steps) {
        EXPECT_EQ(JumpToNextPage(MF().CurrentFormat()), s.complete);
        EXPECT_EQ(MF().CurrentFormat(), QString::fromUtf8(s.next));
    }
    // Switched off (the option of the open page): every bill is complete.
    MF().mPagesAutoJump->setChecked(false);
    EXPECT_TRUE(JumpToNextPage("票据_1"));
    EXPECT_EQ(MF().CurrentFormat(), "票据_1");
}

TEST_F(NewBillTest, ACustomDateFedByAnotherBoxIsWrittenInItsOwnPattern) {
    addFormat("证件");
    const qint64 issued = addBox("证件", {"签发", 133});
    const qint64 birth = addBox("证件", {"生日", 119});
    // The identity number feeds both custom dates, one through each of its links.
    const qint64 id = addBox("证件", {"身份证号", 0, double(birth), 0, 0, double(issued)});
    SetParam("证件=>自定义类型119", "yyyy/mm/dd");
    SetParam("证件=>自定义类型133", "yyyy年m月d日");
    show("证件");
    FixedContext ctx;
    ctx.now = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    ctx.customValues.insert(119, "yyyy/mm/dd");
    ctx.customValues.insert(133, "yyyy年m月d日");
    const struct {
        const char* value;
        const char* birth;
        const char* issued;
    } cases[] = {
        {"11010519491231002X", "1949/12/31", "1949年12月31日"},
        {"440301900307083", "1990/03/07", "1990年3月7日"},
        {"2013-4-11", "2013/04/11", "2013年4月11日"},
        {"", "", ""},
        {"1101051949123100", "", ""},  // 16 characters: no identity number, no date
        {"见附页", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A new bill: the value comes back, the dates it fed are from the bill before.
        box(id)->SetText(QString::fromUtf8(c.value));
        box(birth)->SetText("2000/01/01");
        box(issued)->SetText("2000年1月1日");
        AutoFillDates(ctx);
        EXPECT_EQ(box(birth)->Text(), QString::fromUtf8(c.birth));
        EXPECT_EQ(box(issued)->Text(), QString::fromUtf8(c.issued));
        // Typed by the clerk.
        box(birth)->SetText("2000/01/01");
        box(issued)->SetText("2000年1月1日");
        type(box(id), QString::fromUtf8(c.value));
        EXPECT_EQ(box(birth)->Text(), QString::fromUtf8(c.birth));
        EXPECT_EQ(box(issued)->Text(), QString::fromUtf8(c.issued));
    }
}

TEST_F(NewBillTest, DatesOfTodayByDataType) {
    const struct {
        double type;
        const char* before;
        const char* after;
    } cases[] = {
        {106, "", "2013"},       {101, "", "肆"},       {110, "", "2013年04月11日"},
        {119, "", "2013/04/11"}, {11, "12", "￥12.00"},  // every box is converted again
        {0, "留着", "留着"},
    };
    addFormat("日期");
    for (const auto& c : cases) addBox("日期", {"日", c.type});
    SetParam("日期=>自定义类型119", "yyyy/mm/dd");
    show("日期");
    for (size_t i = 0; i < std::size(cases); ++i)
        MF().TT[i]->SetText(QString::fromUtf8(cases[i].before));
    FixedContext ctx;
    ctx.now = QDateTime(QDate(2013, 4, 11), QTime(9, 30, 15));
    ctx.customValues.insert(119, "yyyy/mm/dd");
    AutoFillDates(ctx);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(MF().TT[i]->Text(), QString::fromUtf8(cases[i].after)) << cases[i].type;
}

TEST_F(NewBillTest, ADateFedByAnotherBoxFollowsItInsteadOfTakingToday) {
    addFormat("身份");
    const qint64 year = addBox("身份", {"出生年", 106});
    const qint64 birth = addBox("身份", {"出生日期", 110, double(year)});
    const qint64 sex = addBox("身份", {"性别", 131});
    // The identity number passes its value on to the date, the date to its year, and the
    // number to the sex.
    const qint64 id = addBox("身份", {"身份证号", 0, double(birth), 0, 0, double(sex)});
    // Two dates on one ring, fed by no other kind of box: both today.
    const qint64 issued = addBox("身份", {"填表日期", 110});
    const qint64 again = addBox("身份", {"日期", 112, double(issued)});
    setLink(issued, "RCtl", double(again));
    show("身份");
    FixedContext ctx;
    ctx.now = QDateTime(QDate(2026, 12, 12), QTime(9, 0));
    const struct {
        const char* remembered;
        const char* birth;
        const char* year;
        const char* sex;
    } cases[] = {
        {"11010519491231002X", "1949年12月31日", "1949", "女"},
        {"440301900307083", "1990年03月07日", "1990", "男"},
        {"", "", "", ""},
        {"1101051949123100", "", "", ""},  // 16 characters: no identity number
        {"11010519491231002Y", "", "", ""},
    };
    const auto bill = [&](const char* remembered) {
        box(id)->SetText(QString::fromUtf8(remembered));
        box(birth)->SetText("2000年01月01日");
        box(year)->SetText("2000");
        box(sex)->SetText("男");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        // The identity number comes back on the new bill, the dates it fed from the bill
        // before.
        bill(c.remembered);
        AutoFillDates(ctx);
        EXPECT_EQ(box(birth)->Text(), QString::fromUtf8(c.birth));
        EXPECT_EQ(box(year)->Text(), QString::fromUtf8(c.year));
        EXPECT_EQ(box(issued)->Text(), "2026年12月12日");
        EXPECT_EQ(box(again)->Text(), "12月12日");
        // Typed by the clerk: the sex and the dates are worked out from it.
        bill("");
        type(box(id), QString::fromUtf8(c.remembered));
        EXPECT_EQ(box(birth)->Text(), QString::fromUtf8(c.birth));
        EXPECT_EQ(box(year)->Text(), QString::fromUtf8(c.year));
        EXPECT_EQ(box(sex)->Text(), QString::fromUtf8(c.sex));
    }
}
