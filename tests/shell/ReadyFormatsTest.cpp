// The two ready formats of a new database as a clerk fills and prints them in the main
// window: the amount typed into one box shows in capitals in another, the charges add up, the
// date is today's and the bill number runs on (its QR code with it) after each printed bill.
// Printed to the PDF printer and read back: an amount that is no number never reaches the
// paper, by hand or in a batch, and the clerk is told which box holds what; a batch that
// stops says where and how many records it left; every bill of a batch takes its own running
// number, on the page, in its QR code and in the history. An amount a record gives is what its
// bill, its label and the history carry, though the box is computed from others. Bills printed
// one after another, nothing cleared, each take their own number, the pages of a bill share
// theirs, and a reprint from the history keeps its own.
// What follows a print (the next page, the bill cleared or kept, its number moved on or kept,
// the history page) is one step whichever command printed, for every way the print ended.
// Text that runs out of its box shows from its first line and is printed only when the
// clerk, asked once per command, says so.

#include <signal.h>

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "BreakingScheduler.h"
#include "DecodeSupport.h"
#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "PrivateScheduler.h"
#include "ReadyFormatsFixture.h"
#include "barcode/BarcodeStandard.h"
#include "barcode/StrCodeStand.h"
#include "common/Database.h"
#include "designer/CanvasMenus.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "printing/SelPrinter.h"
#include "records/BatchRows.h"
#include "records/History.h"
#include "shell/Startup.h"
#include "shell/TabStrip.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/Canvas.h"
#include "store/FormatOperations.h"
#include "store/FormatTable.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/SampleFormats.h"
#include "store/TextBox.h"

using namespace bw;
using test::ReadyFormats;

TEST_F(ReadyFormats, TheSlipsCapitalsFollowTheAmountItsDateIsTodayAndItsNumberRunsOn) {
    ASSERT_EQ(MF().CurrentFormat(), kSampleDepositSlip);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(text("年"), QString::number(today.year()));
    EXPECT_EQ(text("日").toInt(), today.day());

    ASSERT_NE(type("小写", "8765.43", "用途"), nullptr);
    EXPECT_EQ(text("小写"), "￥8,765.43");
    EXPECT_EQ(text("人民币(大写)"), "捌仟柒佰陆拾伍元肆角叁分");
    EXPECT_TRUE(grab().save(test::ArtifactDir() + "/ready_deposit_slip.png"));

    // The slip's number is shown as its QR code; the next bill after a printed one takes the
    // next number, and the QR code follows it.
    EXPECT_EQ(text("编号"), "BW-JZD-20130411-0001");
    ASSERT_EQ(MF().II.size(), 1u);
    EXPECT_EQ(MF().II[0]->LinkItem, "BW-JZD-20130411-0001");
    MF().mClearAfterPrint->setChecked(true);
    test::ChoosePdf(test::ArtifactDir() + "/ready_slip.pdf");
    w_->COM_Click(0);
    EXPECT_EQ(text("编号"), "BW-JZD-20130411-0002");
    EXPECT_EQ(MF().II[0]->LinkItem, "BW-JZD-20130411-0002");
    EXPECT_GT(test::darkShare(MF().II[0]), 0.2);
    EXPECT_EQ(text("年"), QString::number(today.year()));
}

TEST_F(ReadyFormats, TheWaybillAddsItsChargesShowsTheTotalInCapitalsAndTodaysDate) {
    SelectFormat(kSampleWaybill);
    ASSERT_EQ(MF().CurrentFormat(), kSampleWaybill);
    EXPECT_EQ(text("寄件日期"), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(text("费用合计"), "￥24.00");
    EXPECT_EQ(text("大写"), "贰拾肆圆整");

    type("运费", "30", "备注");
    EXPECT_EQ(text("费用合计"), "￥32.00");
    EXPECT_EQ(text("大写"), "叁拾贰圆整");
    EXPECT_TRUE(grab().save(test::ArtifactDir() + "/ready_waybill.png"));
    type("保价费", "", "备注");  // an empty charge counts as nothing
    EXPECT_EQ(text("费用合计"), "￥30.00");
    EXPECT_EQ(text("大写"), "叁拾圆整");
    EXPECT_EQ(MF().II[0]->LinkItem, text("运单号"));

    // A day that does not exist, typed and left by Tab, is refused where it is typed: the
    // clerk is told, and the box keeps the keyboard and the text, chosen whole, so that the
    // date typed again replaces it.
    TextBox* date = test::textBoxCaptioned("寄件日期");
    ASSERT_NE(date, nullptr);
    test::ScriptedAnswers answers;
    for (const char* typed : {"2026-02-30", "2026-13-01"}) {
        date->setFocus();
        settle();
        date->SetText(QString());
        QTest::keyClicks(date->Editor(), typed);
        QTest::keyClick(date->Editor(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(text("寄件日期"), typed);
        EXPECT_TRUE(date->Editor()->hasFocus());
        EXPECT_EQ(date->SelectedText(), typed);
    }
    EXPECT_EQ(answers.messages(), QStringList({"没有2026年2月30日这个日期，请重新输入！",
                                               "没有2026年13月1日这个日期，请重新输入！"}));
    QTest::keyClicks(date->Editor(), "2026-2-28");
    QTest::keyClick(date->Editor(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(text("寄件日期"), "2026-02-28");
    EXPECT_FALSE(date->Editor()->hasFocus());
    EXPECT_EQ(answers.messages().size(), 2);
}

TEST_F(ReadyFormats, AnAmountThatIsNoNumberIsKeptInSightButNeverPrinted) {
    const QString pdf = test::ArtifactDir() + "/refused_amount.pdf";
    // Digit cells: a pasted text that is no amount stays as it is and the capitals copy it;
    // the bill is refused before the printer is asked for, naming the box it was pasted in.
    type("小写", "12abc3", "用途", true);
    EXPECT_EQ(text("小写"), "12abc3");
    EXPECT_EQ(text("人民币(大写)"), "12abc3");
    EXPECT_EQ(print(0, pdf),
              QStringList{"“小写”的内容“12abc3”不是金额，单据没有打印，也没有记入历史记录！"
                          "\r\n请改正金额或该框的数据类别后再打印。"});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 0);

    // Capitals typed by hand that are no amount.
    type("小写", "8765.43", "用途");
    type("人民币(大写)", "捌仟abc", "用途", true);
    EXPECT_TRUE(print(0, pdf).value(0).startsWith("“人民币(大写)”的内容“捌仟abc”不是金额"));

    // A money box of the waybill: the total over it is not made up of part of the text.
    SelectFormat(kSampleWaybill);
    type("运费", "12abc3", "备注");
    EXPECT_EQ(text("费用合计"), "");
    EXPECT_EQ(text("大写"), "");
    EXPECT_TRUE(print(0, pdf).value(0).startsWith("“运费”的内容“12abc3”不是金额"));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Mended, the bill prints and the total is back.
    type("运费", "30", "备注");
    EXPECT_EQ(text("费用合计"), "￥32.00");
    EXPECT_TRUE(print(0, pdf).isEmpty());
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
    EXPECT_EQ(bills(), 1);
}

TEST_F(ReadyFormats, ABatchStopsAtARefusedRecordAndSaysWhereAndHowManyAreLeft) {
    importBatch(
        "用途,小写\r\n货款一,100\r\n货款二,200\r\n货款三,99999999999.99\r\n"
        "货款四,400\r\n货款五,500\r\n");
    ASSERT_EQ(BatchRecordCount(*MF().MSF[1]), 5);
    const QString tail =
        "，本批打印停在第3张单据，第3至第5张单据（共3张）没有打印，也没有记入历史"
        "记录！此前的2张单据已经打印并记入历史记录。\r\n请改正金额或该框的数据类"
        "别后再打印。";
    // Eleven cells cannot hold the third record's amount.
    const QString pdf = test::ArtifactDir() + "/batch_stopped.pdf";
    EXPECT_EQ(print(1, pdf),
              QStringList{"“小写”的金额“￥99,999,999,999.99”超出了11个数字格" + tail});
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("货款一") && pages[1].contains("货款二"));
    EXPECT_EQ(recorded("用途"), QStringList({"货款一", "货款二"}));

    // A record whose amount is no number stops the batch the same way.
    Grid& g = *MF().MSF[1];
    for (int c = g.FixedCols(); c < g.Cols(); ++c)
        if (g.TextMatrix(1, c) == "小写") g.SetTextMatrix(g.FixedRows() + 2, c, "abc");
    EXPECT_EQ(print(1, pdf), QStringList{"“小写”的内容“abc”不是金额" + tail});
    EXPECT_EQ(pageTexts(pdf).size(), 2);
    EXPECT_FALSE(pageTexts(pdf).join("").contains("abc"));
    EXPECT_EQ(bills(), 4);
}

TEST_F(ReadyFormats, AnAmountTooLargeForItsCapitalsIsKeptInSightButNeverPrinted) {
    SelectFormat(kSampleWaybill);
    const QString pdf = test::ArtifactDir() + "/beyond_capitals.pdf";
    const QString advice = "\r\n请改正金额或该框的数据类别后再打印。";
    // The freight adds into the total, which the capitals cannot write: figures in both.
    type("运费", "12345678901234", "备注");
    EXPECT_EQ(text("费用合计"), "￥12,345,678,901,236.00");
    EXPECT_EQ(text("大写"), "￥12,345,678,901,236.00");
    EXPECT_EQ(print(0, pdf),
              QStringList{"“大写”的金额“￥12,345,678,901,236.00”太大，写不成大写，单据没有打印，"
                          "也没有记入历史记录！" +
                          advice});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 0);
    // The same typed into the capitals themselves.
    type("运费", "30", "备注");
    EXPECT_EQ(text("大写"), "叁拾贰圆整");
    type("大写", "10000000000000", "备注");
    EXPECT_EQ(text("大写"), "10000000000000");
    EXPECT_TRUE(print(0, pdf).value(0).startsWith("“大写”的金额“10000000000000”太大，写不成大写"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 0);

    // In a batch the record stops it; the bills before go out and are recorded.
    importBatch("物品名称,运费\r\n文件一,10\r\n文件二,20\r\n文件三,12345678901234\r\n文件四,40\r\n",
                {"物品名称", "运费"});
    EXPECT_EQ(print(1, pdf),
              QStringList{"“大写”的金额“￥12,345,678,901,236.00”太大，写不成大写，本批打印停在第3张"
                          "单据，第3至第4张单据（共2张）没有打印，也没有记入历史记录！此前的2张单"
                          "据已经打印并记入历史记录。" +
                          advice});
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("壹拾贰圆整") && pages[1].contains("贰拾贰圆整"));
    EXPECT_FALSE(pages.join("").contains("12,345"));
    EXPECT_EQ(recorded("物品名称"), QStringList({"文件一", "文件二"}));
}

TEST_F(ReadyFormats, ABarcodeIsPrintedOnlyAsItWasTyped) {
    // The clerk sets the slip's barcodes to EAN-13; the slip number feeds the barcode box.
    w_->mStrBarCodeStand->trigger();  // 设置条码标准
    StrCodeStand* d = StrCodeStand::Current();
    ASSERT_NE(d, nullptr);
    d->OP(kEAN13)->setChecked(true);
    d->Command1()->click();
    ASSERT_EQ(BarcodeStandard(), kEAN13);
    w_->activateWindow();
    settle();
    const QString pdf = test::ArtifactDir() + "/barcode_as_typed.pdf";
    const QString tail =
        "，单据没有打印，也没有记入历史记录！\r\n请改正条码的内容或格式的条码标准后再打印。";
    type("编号", "6901234567890", "用途");
    EXPECT_EQ(print(0, pdf),
              QStringList{"“编号”的条码“6901234567890”的校验位不对，校验位应为2" + tail});
    type("编号", "BW-2026-0001", "用途");
    EXPECT_EQ(print(0, pdf), QStringList{"“编号”的条码“BW-2026-0001”含有数字以外的字符，EAN-13码只"
                                         "能印数字" +
                                         tail});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 0);

    // Twelve digits print with their check digit, and the symbol reads back so.
    type("编号", "690123456789", "用途");
    EXPECT_TRUE(print(0, pdf).isEmpty());
    const double dots = 300 / 25.4;
    const QImage corner = test::RasterisePdf(pdf, 1, 300)
                              .copy(QRectF(168 * dots, 55 * dots, 42 * dots, 36 * dots).toRect());
    EXPECT_EQ(test::Decode(corner, test::Symbology::EAN13).text, "6901234567892");
    EXPECT_EQ(recorded("编号"), QStringList{"690123456789"});
}

TEST_F(ReadyFormats, EveryBillOfABatchTakesTheNextRunningNumberAndItsQrCode) {
    const QString first = "BW-JZD-20130411-0001";
    ASSERT_EQ(text("编号"), first);
    importBatch("用途,小写\r\n货款一,100\r\n货款二,200\r\n货款三,300\r\n");
    const QString pdf = test::ArtifactDir() + "/batch_numbers.pdf";
    EXPECT_TRUE(print(1, pdf).isEmpty());

    const QStringList numbers{first, "BW-JZD-20130411-0002", "BW-JZD-20130411-0003"};
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(numbers[p])) << p;
        // The QR code in the corner of the slip carries the page's own number.
        const QImage page = test::RasterisePdf(pdf, p + 1, 300);
        const double dots = 300 / 25.4;
        const QImage corner =
            page.copy(QRectF(170 * dots, 55 * dots, 40 * dots, 40 * dots).toRect());
        EXPECT_EQ(test::Decode(corner, test::Symbology::QRCode).text, test::Utf8(numbers[p])) << p;
    }
    EXPECT_EQ(recorded("编号"), numbers);

    // The bill shown after the batch is a new one with the next number.
    EXPECT_EQ(text("编号"), "BW-JZD-20130411-0004");
}

TEST_F(ReadyFormats, EveryBillPrintedTakesItsOwnNumberAndAReprintFromTheHistoryKeepsIt) {
    ASSERT_FALSE(MF().mClearAfterPrint->isChecked());
    const QRegularExpression number("BW-JZD-\\d{8}-\\d{4}");
    const QString dir = test::ArtifactDir();
    // Bills printed in a row, nothing cleared: the bill as it was left, then one with a
    // purpose typed over the last.
    auto printBills = [&](int count, const QString& typed) {
        QStringList onPaper;
        for (int k = 0; k < count; ++k) {
            if (!typed.isEmpty()) type("用途", typed + QString::number(k + 1), "票据种类", true);
            const QString pdf = dir + QString("/own_number_%1.pdf").arg(bills() + 1);
            EXPECT_EQ(print(0, pdf), QStringList{});
            onPaper << number.match(pageTexts(pdf).value(0)).captured();
        }
        return onPaper;
    };
    QStringList expected;
    for (int n = 1; n <= 6; ++n) expected << runningNumber(n);
    EXPECT_EQ(printBills(3, QString()), expected.mid(0, 3));
    EXPECT_EQ(printBills(3, "运费"), expected.mid(3, 3));
    EXPECT_EQ(recorded("编号"), expected);
    EXPECT_EQ(recorded("用途"), QStringList({"货款", "货款", "货款", "运费1", "运费2", "运费3"}));
    // Everything but the number stays for the next bill.
    EXPECT_EQ(text("用途"), "运费3");
    EXPECT_EQ(text("小写"), "￥12,345.60");
    EXPECT_EQ(text("编号"), runningNumber(7));
    EXPECT_EQ(MF().II[0]->LinkItem, runningNumber(7));  // its QR code with it

    // Bill 2 reprinted from the history: its own number on the paper, and the bill after it
    // takes the first number no bill has had.
    w_->SST->SetTab(2);
    settle();
    Grid& history = *MF().MSF[2];
    const auto selectBills = [&history](int first, int last) {
        for (int r = history.FixedRows(); r < history.Rows(); ++r) {
            if (history.TextMatrix(r, 0).toInt() == first) history.SetRow(r);
            if (history.TextMatrix(r, 0).toInt() == last) history.SetRowSel(r);
        }
    };
    selectBills(2, 2);
    w_->COM[20]->click();
    settle();
    EXPECT_EQ(text("编号"), runningNumber(2));
    EXPECT_EQ(text("用途"), "货款");
    const QString reprint = dir + "/own_number_reprint.pdf";
    EXPECT_EQ(print(0, reprint), QStringList{});
    EXPECT_EQ(number.match(pageTexts(reprint).value(0)).captured(), runningNumber(2));
    EXPECT_EQ(text("编号"), runningNumber(7));
    EXPECT_EQ(printBills(1, QString()), QStringList{runningNumber(7)});

    // Several reprinted at once keep their numbers and are not recorded again.
    w_->SST->SetTab(2);
    settle();
    selectBills(5, 4);
    const QString several = dir + "/own_number_reprints.pdf";
    QFile::remove(several);
    test::ChoosePdf(several);
    w_->COM[20]->click();
    settle();
    QStringList reprinted;
    for (const QString& page : pageTexts(several)) reprinted << number.match(page).captured();
    EXPECT_EQ(reprinted, QStringList({runningNumber(5), runningNumber(4)}));
    // The bill page shows the bill it showed before, with the next number.
    EXPECT_EQ(text("编号"), runningNumber(8));
    EXPECT_EQ(recorded("编号"), expected + QStringList({runningNumber(2), runningNumber(7)}));

    // A reprinted bill the clerk changed is a new bill: the next free number, on paper and in
    // the history.
    w_->SST->SetTab(2);
    settle();
    selectBills(3, 3);
    w_->COM[20]->click();
    settle();
    EXPECT_EQ(text("编号"), runningNumber(3));
    type("用途", "NEW-BILL", "票据种类", true);
    const QString changed = dir + "/own_number_changed.pdf";
    EXPECT_EQ(print(0, changed), QStringList{});
    EXPECT_EQ(number.match(pageTexts(changed).value(0)).captured(), runningNumber(8));
    EXPECT_EQ(recorded("用途").value(8), "NEW-BILL");
    EXPECT_EQ(recorded("编号").value(8), runningNumber(8));
    EXPECT_EQ(text("编号"), runningNumber(9));
}

TEST_F(ReadyFormats, ThePagesOfABillShareItsNumberAndTheNextBillTakesTheNext) {
    // The slip as the two pages of one bill, its number shared by them ("S" captions), the
    // pages following each other as they are printed.
    MainForm& mf = MF();
    Grid& boxes = mf.BoxGrid();
    boxes.SetTextMatrix(BoxRow(test::textBoxCaptioned("编号")), col::LBL, "S编号");
    mf.mPagesAutoJump->setChecked(true);
    for (QString page : {"进账单_1", "进账单_2"}) ASSERT_TRUE(SaveFormatAs(page));
    SelectFormat("进账单_1");
    ASSERT_EQ(mf.CurrentFormat(), "进账单_1");
    const QRegularExpression number("BW-JZD-\\d{8}-\\d{4}");
    QStringList onPaper;
    for (int k = 1; k <= 4; ++k) {
        const QString pdf = test::ArtifactDir() + QString("/pages_share_number_%1.pdf").arg(k);
        const QString page = mf.CurrentFormat();
        EXPECT_EQ(print(0, pdf), QStringList{});
        onPaper << page + " " + number.match(pageTexts(pdf).value(0)).captured();
    }
    EXPECT_EQ(onPaper,
              QStringList({"进账单_1 " + runningNumber(1), "进账单_2 " + runningNumber(1),
                           "进账单_1 " + runningNumber(2), "进账单_2 " + runningNumber(2)}));

    // A page printed alone (the page change off) runs its history ahead of the other's: the
    // pages of the bills after it still carry one number, the next that neither page holds.
    const auto alone = [&](const QString& page, int count) {
        mf.mPagesAutoJump->setChecked(false);
        SelectFormat(page);
        for (int k = 1; k <= count; ++k)
            EXPECT_EQ(print(0, test::ArtifactDir() + "/alone.pdf"), QStringList{});
        mf.mPagesAutoJump->setChecked(true);
        SelectFormat("进账单_1");
    };
    const auto bill = [&](int k) {
        QStringList pages;
        for (int p = 1; p <= 2; ++p) {
            const QString pdf =
                test::ArtifactDir() + QString("/pages_one_number_%1_%2.pdf").arg(k).arg(p);
            const QString page = mf.CurrentFormat();
            EXPECT_EQ(print(0, pdf), QStringList{});
            pages << page + " " + number.match(pageTexts(pdf).value(0)).captured();
        }
        return pages;
    };
    alone("进账单_1", 2);  // 3 and 4 on the first page only
    EXPECT_EQ(bill(1),
              QStringList({"进账单_1 " + runningNumber(5), "进账单_2 " + runningNumber(5)}));
    alone("进账单_2", 2);  // 6 and 7 on the second page only
    EXPECT_EQ(bill(2),
              QStringList({"进账单_1 " + runningNumber(8), "进账单_2 " + runningNumber(8)}));
}

// What follows a print of the bill shown, whichever command printed it (打印单据 on the
// button, 打印并添加单据 on the canvas's bill menu), over its outcomes: printed, recorded though
// its paper may not have come out (the print service broke off after the whole job), not
// printed (the printer choice cancelled); "打印后自动清空" ticked or not; a bill of one page,
// and the first and the last of two pages. The bill carries a number of the clerk's own, not
// the next one the history gives, so that a number moved on shows.
TEST_F(ReadyFormats, WhatFollowsAPrintIsOneStepWhicheverCommandPrinted) {
    MainForm& mf = MF();
    mf.mPagesAutoJump->setChecked(true);
    for (QString page : {"进账单_1", "进账单_2"}) ASSERT_TRUE(SaveFormatAs(page));
    // The option ticked as given on the format, and stored: no question of a changed layout.
    const auto tick = [&mf](const QString& format, bool clear) {
        SelectFormat(format);
        ASSERT_EQ(mf.CurrentFormat(), format);
        if (mf.mClearAfterPrint->isChecked() == clear) return;
        mf.mClearAfterPrint->setChecked(clear);
        QString name = format;
        ASSERT_TRUE(SaveFormat(mf.BoxGrid(), name));
    };
    // The bill menu's item chosen on a right click of the canvas.
    struct MenuChoice {
        MenuChoice() {
            SetMenuPopper(
                [](QMenu*, const QPoint&) { Menus().item("mAddBillsAndPrint")->trigger(); });
        }
        ~MenuChoice() { SetMenuPopper({}); }
    } choice;

    enum Command { kButton, kMenu };
    enum Outcome { kPrinted, kMaybeOut, kCancelled };
    enum Number { kKept, kMovedOn, kOtherPage };
    const struct Row {
        const char* format;
        Command command;
        Outcome outcome;
        bool clear;
        const char* after;  // the page shown afterwards
        bool cleared;
        Number number;
    } rows[] = {
        {"银行进账单", kButton, kPrinted, false, "银行进账单", false, kMovedOn},
        {"银行进账单", kButton, kPrinted, true, "银行进账单", true, kMovedOn},
        {"银行进账单", kButton, kCancelled, true, "银行进账单", false, kKept},
        {"银行进账单", kButton, kMaybeOut, true, "银行进账单", false, kMovedOn},
        {"银行进账单", kMenu, kPrinted, false, "银行进账单", true, kMovedOn},
        {"银行进账单", kMenu, kCancelled, false, "银行进账单", false, kKept},
        {"银行进账单", kMenu, kMaybeOut, false, "银行进账单", false, kMovedOn},
        {"进账单_1", kButton, kPrinted, true, "进账单_2", false, kOtherPage},
        {"进账单_2", kButton, kPrinted, false, "进账单_1", false, kMovedOn},
        {"进账单_2", kButton, kPrinted, true, "进账单_1", true, kMovedOn},
        {"进账单_1", kMenu, kPrinted, false, "进账单_2", false, kOtherPage},
        {"进账单_2", kMenu, kPrinted, false, "进账单_1", true, kMovedOn},
        {"进账单_1", kButton, kCancelled, true, "进账单_1", false, kKept},
        {"进账单_1", kButton, kMaybeOut, true, "进账单_1", false, kMovedOn},
        {"进账单_1", kMenu, kMaybeOut, false, "进账单_1", false, kMovedOn},
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i);
        // Both pages alike: the first page's tick counts once the bill is complete.
        if (QString(row.format).contains('_'))
            tick(row.format == QString("进账单_1") ? "进账单_2" : "进账单_1", row.clear);
        tick(row.format, row.clear);
        newestShown();
        const QString number = runningNumber(100 + 10 * i);
        type("编号", number, "用途", true);
        type("用途", QString("第%1行").arg(i), "票据种类", true);
        ASSERT_EQ(text("编号"), number);

        test::ScriptedAnswers answers;
        // The print service ends once it has the whole job, before it answers.
        std::unique_ptr<test::PrivateScheduler> own;
        std::unique_ptr<test::BreakingScheduler> proxy;
        const QString pdf = test::ArtifactDir() + QString("/after_print_%1.pdf").arg(i);
        if (row.outcome == kPrinted) {
            test::ChoosePdf(pdf);
        } else if (row.outcome == kCancelled) {
            test::InDialog([](SelPrinter* d) { d->COM_Click(1); });
        } else {
            own = std::make_unique<test::PrivateScheduler>();
            ASSERT_EQ(own->Error(), "");
            proxy = std::make_unique<test::BreakingScheduler>(
                own->Socket(), test::BreakingScheduler::At::Finish, [&own] {
                    own->Signal(SIGKILL);
                    own->WaitForEnd(10'000);
                });
            test::InDialog([queue = own->Queue()](SelPrinter* d) {
                d->COMB->setCurrentText(queue);
                d->COM_Click(0);
            });
        }
        if (row.command == kButton)
            w_->COM_Click(0);
        else
            QTest::mouseClick(mf.PG, Qt::RightButton, {}, QPoint(2, 2));
        settle();
        proxy.reset();
        if (row.outcome == kMaybeOut) {
            EXPECT_EQ(answers.messages().size(), 1);
            EXPECT_TRUE(answers.lastMessage().contains("可能没有打印出来"))
                << answers.lastMessage().toStdString();
        } else {
            EXPECT_EQ(answers.messages(), QStringList{});
        }
        EXPECT_EQ(QFileInfo::exists(pdf), row.outcome == kPrinted);

        EXPECT_EQ(mf.CurrentFormat(), QString(row.after));
        if (row.number != kOtherPage) {
            EXPECT_EQ(text("用途").isEmpty(), row.cleared);
        }
        if (row.number == kKept) {
            EXPECT_EQ(text("编号"), number);
        }
        if (row.number == kMovedOn) {
            EXPECT_NE(text("编号"), number);
            EXPECT_FALSE(recorded("编号").contains(text("编号"))) << text("编号").toStdString();
        }
        EXPECT_EQ(newestShown(), bills());
    }
}

TEST_F(ReadyFormats, NumbersRunOnThroughABatchABillAndARestartOnTheDataFileOfAnEarlierBuild) {
    // Past 9999 a number is one digit wider and sorts before the narrower ones as text: only
    // the bill number tells which is the latest.
    test::textBoxCaptioned("编号")->SetText("BW-JZD-20130411-9998");
    importBatch("用途,小写\r\n货款一,100\r\n货款二,200\r\n货款三,300\r\n");
    const QString pdf = test::ArtifactDir() + "/numbers_run_on.pdf";
    EXPECT_TRUE(print(1, pdf).isEmpty());
    MF().mClearAfterPrint->setChecked(true);
    EXPECT_TRUE(print(0, pdf).isEmpty());
    EXPECT_EQ(text("编号"), "BW-JZD-20130411-10002");
    closeWindow();

    // The file as the build before made it: without the indexes of the box lookups, with
    // those on the box alone and (made on first use) on the value alone.
    for (const char* sql :
         {"DROP INDEX 历史_CID_Fmt_ID", "DROP INDEX 历史_CID_Fmt_Con",
          "CREATE INDEX 历史_CID ON 历史(CID)", "CREATE INDEX 历史_Con ON 历史(Con)"})
        ASSERT_TRUE(ExecuteSql(sql)) << sql;
    auto history = [] {
        Recordset rs;
        OpenRecordset(rs,
                      "SELECT group_concat(ID || '|' || Fmt || '|' || CID || '|' || Con, "
                      "';') FROM (SELECT * FROM 历史 ORDER BY rowid)");
        return rs.Value(0).toString();
    };
    const QString rows = history();
    auto indexes = [] {
        QStringList names;
        Recordset rs;
        OpenRecordset(rs,
                      "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='历史' "
                      "ORDER BY name");
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) names << rs.Text("name");
        return names;
    };
    ReleaseInstanceLock();
    w_ = start();
    ASSERT_NE(w_, nullptr);
    EXPECT_EQ(indexes(), QStringList({"历史_CID_Fmt_Con", "历史_CID_Fmt_ID", "历史_Fmt_ID"}));
    EXPECT_EQ(history(), rows);
    EXPECT_TRUE(rows.contains("BW-JZD-20130411-10001")) << rows.toStdString();

    EXPECT_EQ(text("编号"), "BW-JZD-20130411-10002");
    EXPECT_TRUE(print(0, pdf).isEmpty());
    QStringList numbers;
    for (int n = 9998; n <= 10002; ++n) numbers << QString("BW-JZD-20130411-%1").arg(n);
    EXPECT_EQ(recorded("编号"), numbers);
}

TEST_F(ReadyFormats, AComputedAmountTheFileGivesIsWhatBillsLabelsAndTheHistoryCarry) {
    // 小写 worked out as 票据种类 x 票据张数, as a clerk may link them, the factors of the
    // last bill left in their boxes.
    Grid& g = MF().BoxGrid();
    const QString amount = g.TextMatrix(BoxRow(test::textBoxCaptioned("小写")), col::ID);
    for (const char* factor : {"票据种类", "票据张数"})
        g.SetTextMatrix(BoxRow(test::textBoxCaptioned(factor)), col::SumID, "-" + amount);
    type("票据种类", "1.35", "票据张数");
    type("票据张数", "10", "用途");
    ASSERT_EQ(text("小写"), "￥13.50");

    importBatch("用途,小写\r\n货款一,38034.94\r\n货款二,200\r\n货款三,\r\n");
    const Grid& batch = *MF().MSF[1];
    const int column = batch.FixedCols() + test::textBoxCaptioned("小写")->Index() - 1;
    ASSERT_EQ(batch.TextMatrix(batch.FixedRows(), column), "38034.94");
    // A record without an amount has it worked out from the factors.
    const QStringList amounts{"￥38,034.94", "￥200.00", "￥13.50"};
    EXPECT_EQ(text("小写"), amounts[0]);
    const QString pdf = test::ArtifactDir() + "/batch_given_amounts.pdf";
    EXPECT_TRUE(print(1, pdf).isEmpty());
    EXPECT_EQ(recorded("小写"), amounts);
    const QStringList capitals = recorded("人民币(大写)");
    ASSERT_EQ(capitals.size(), 3);
    EXPECT_TRUE(capitals[0].startsWith("叁万捌仟零叁拾肆元")) << capitals[0].toStdString();
    const QStringList pages = pageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(pages[p].contains(capitals[p])) << p;

    // The labels carry the same amounts, and are recorded with them.
    labelSheet("2", "4", "200", "193.6");
    const QString labels = test::ArtifactDir() + "/label_given_amounts.pdf";
    EXPECT_TRUE(print(-1, labels).isEmpty());
    const auto sheet = test::ReadPdf(labels);
    ASSERT_EQ(sheet.size(), 1u);
    for (int k = 0; k < 3; ++k) {
        const double x = (k % 2) * 100, y = (k / 2) * 48.4;
        const QString words = wordsIn(sheet[0], QRectF(x, y, 100, 48.4));
        EXPECT_TRUE(words.contains(amounts[k])) << words.toStdString();
        EXPECT_TRUE(words.contains(capitals[k])) << words.toStdString();
    }
    EXPECT_EQ(recorded("小写"), amounts + amounts);
}

TEST_F(ReadyFormats, TextRunningOutOfItsBoxShowsItsFirstLineAndPrintsOnlyWhenTheClerkSaysSo) {
    const QString purpose = QString("支付二〇一三年第二季度货款及运输费用").repeated(7).left(110);
    ASSERT_EQ(purpose.size(), 110);
    TextBox* box = type("用途", purpose, "票据种类", true);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Editor()->verticalScrollBar()->value(), 0);

    const QString pdf = test::ArtifactDir() + "/overflow.pdf";
    const QString question = "“用途”的内容超出了输入框，超出的部分会印到框外。是否仍然打印？";
    EXPECT_EQ(print(0, pdf), QStringList{question});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(print(0, pdf, {int(dlg::Yes)}), QStringList{question});
    EXPECT_TRUE(pageTexts(pdf).value(0).contains(purpose.left(20)));
    EXPECT_EQ(bills(), 1);

    // A batch and a label sheet ask once for the whole command.
    const QByteArray record = purpose.toUtf8() + ",100\r\n";
    importBatch("用途,小写\r\n" + record + record + record);
    EXPECT_EQ(print(1, pdf), QStringList{"第1张单据中" + question});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(print(1, pdf, {int(dlg::Yes)}).size(), 1);
    EXPECT_EQ(test::PdfPageCount(pdf), 3);
    EXPECT_EQ(bills(), 4);
    w_->SST->SetTab(3);
    settle();
    EXPECT_EQ(print(-1, pdf), QStringList{"第1个标签中" + question});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // So does a reprint of several bills from the history, the bill shown kept.
    w_->SST->SetTab(2);
    settle();
    Grid& history = *MF().MSF[2];
    history.SetRow(history.FixedRows());
    history.SetRowSel(history.Rows() - 1);
    type("用途", "货款", "票据种类", true);
    EXPECT_EQ(print(20, pdf), QStringList{"第1张单据中" + question});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(text("用途"), "货款");
}
