// The print commands end to end: the printer dialog, copies, the history record, the batch
// as one document, and what happens when an amount does not fit or the printer fails.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>

#include "PrintTestSupport.h"
#include "barcode/BarcodeStandard.h"
#include "common/Database.h"
#include "common/Globals.h"
#include "common/Params.h"
#include "platform/Grid.h"
#include "platform/SqlEngine.h"
#include "printing/PrintRequests.h"
#include "printing/SelPrinter.h"
#include "records/History.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/TextBox.h"

using namespace bw;
using namespace bw::test;

namespace {

class Requests : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        NewFormat("进账单", 200, 100);
        nameId = AddBox({.kind = 0, .caption = "户名", .x = 20, .y = 30, .w = 60});
        amountId = AddBox({.kind = 0, .caption = "金额", .x = 100, .y = 30, .w = 30, .cash = 5});
        Show();
        SaveRegValue("BWF", "Validate", "Printer", "");
    }
    QString Artifact(const QString& name) { return QDir(ArtifactDir()).filePath(name); }
    int Bills() { return LastBillNumber(format_); }
    QString HistoryValue(int bill, qint64 id) {
        return ValueWhere("历史", "Fmt=? AND ID=? AND CID=?", "Con", {format_, bill, id})
            .toString();
    }
    // The batch grid with one record per name: column 1 feeds box 1, column 2 box 2.
    void Batch(const QStringList& names, const QStringList& amounts) {
        std::vector<QStringList> records;
        for (int i = 0; i < names.size(); ++i) records.push_back({names[i], amounts.value(i)});
        FillBatch({1, 2}, records);
    }
    qint64 nameId = 0, amountId = 0;
};

TEST_F(Requests, ABillPrintsItsCopiesAndIsRecordedUnderTheNextNumber) {
    SetBoxValue(Text(1), "张三");
    SetBoxValue(Text(2), "12.5");
    // Cancelling the printer choice prints and records nothing.
    InDialog([](SelPrinter* d) { d->COM_Click(1); });
    bool recorded = true;
    EXPECT_FALSE(PrintBill(true, true, &recorded));
    EXPECT_FALSE(recorded);
    EXPECT_EQ(Bills(), 0);

    const QString file = Artifact("request-two-copies.pdf");
    QFile::remove(file);
    ChoosePdf(file, "2");
    ASSERT_TRUE(PrintBill(true, true, &recorded));
    EXPECT_TRUE(recorded);
    EXPECT_EQ(PrintCopies, 2);
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
    EXPECT_EQ(GetRegValue("BWF", "Validate", "Printer", ""), kPdfPrinterName);
    EXPECT_EQ(Bills(), 1);
    EXPECT_EQ(HistoryValue(1, nameId), "张三");
    EXPECT_EQ(HistoryValue(1, amountId), Text(2)->Text());

    // The next bill gets the next number; without recording nothing is added.
    ChoosePdf(Artifact("request-second.pdf"));
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_EQ(Bills(), 2);
    ChoosePdf(Artifact("request-third.pdf"));
    ASSERT_TRUE(PrintBill(true, false, &recorded));
    EXPECT_FALSE(recorded);
    EXPECT_EQ(Bills(), 2);
}

TEST_F(Requests, AnAmountTooLongForItsCellsIsNeitherPrintedNorRecorded) {
    SetBoxValue(Text(1), "张三");
    SetBoxValue(Text(2), "1234.5");  // six digits for five cells
    ScriptedAnswers answers;
    bool dialogShown = false;
    InDialog([&](SelPrinter* d) {
        dialogShown = true;
        d->COM_Click(1);
    });
    EXPECT_FALSE(PrintBill(true, true));
    QCoreApplication::processEvents();  // the dialog action finds no dialog
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(answers.lastMessage().contains("超出了5个数字格"))
        << answers.lastMessage().toStdString();
    EXPECT_TRUE(answers.lastMessage().contains("金额"));
    EXPECT_EQ(Bills(), 0);

    // Five digits fit; only the currency sign has no cell and is left off.
    SetBoxValue(Text(2), "234.5");
    const QString file = Artifact("amount-fits.pdf");
    ChoosePdf(file);
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_EQ(Bills(), 1);
    const auto pages = ReadPdf(file);
    EXPECT_EQ(FindWord(pages, "￥"), nullptr);
    EXPECT_NE(FindWord(pages, "0"), nullptr);
}

TEST_F(Requests, APrinterThatCannotTakeTheJobLeavesNoHistory) {
    SetBoxValue(Text(1), "张三");
    // The connection test in the dialog: a PDF file in a folder that takes no file, named with
    // the system's cause.
    ScriptedAnswers answers;
    InDialog([](SelPrinter* d) {
        d->COMB->setCurrentText(kPdfPrinterName);
        d->PdfFile->setText("/proc/none.pdf");
        d->COM_Click(0);
    });
    EXPECT_FALSE(PrintBill(true, true));
    EXPECT_EQ(answers.lastMessage(), "PDF文件夹“/proc”不能写入（文件或文件夹不存在）！");
    EXPECT_EQ(Bills(), 0);

    // A job that cannot start (inside a batch, without the dialog).
    CurrentPrinter().SetOutputFile("/proc/bellweft/none.pdf");
    EXPECT_FALSE(PrintBill(false, true));
    EXPECT_TRUE(answers.lastMessage().contains("没有记入历史记录"));
    EXPECT_EQ(Bills(), 0);

    // A printer that goes away before the document is ended.
    RecordingPrinter& rec = InstallRecordingPrinter();
    rec.readyFor = 2;  // the dialog's test and the start of the job
    InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(rec.DeviceName());
        d->COM_Click(0);
    });
    EXPECT_FALSE(PrintBill(true, true));
    EXPECT_EQ(rec.Record().pages.size(), 1u);  // drawn, but never delivered
    EXPECT_EQ(Bills(), 0);
}

TEST_F(Requests, ABatchIsOneDocumentWithEveryCopyAndEveryBillRecorded) {
    Batch({"甲", "乙", "丙", "丁", "戊"}, {"1", "2", "3", "4", "5"});
    MF().HS->setRange(1, 5);
    MF().HS->setValue(3);
    const QString file = Artifact("batch-five.pdf");
    QFile::remove(file);
    ChoosePdf(file, "2");
    PrintBatchBills();
    EXPECT_EQ(PdfPageCount(file), 10);
    const auto pages = ReadPdf(file);
    ASSERT_EQ(pages.size(), 10u);
    EXPECT_NE(FindWord(pages, "甲", 1), nullptr);
    EXPECT_NE(FindWord(pages, "甲", 2), nullptr);
    EXPECT_NE(FindWord(pages, "戊", 10), nullptr);
    EXPECT_EQ(Bills(), 5);
    EXPECT_EQ(HistoryValue(4, nameId), "丁");
    // The record shown before the batch is shown again.
    EXPECT_EQ(Text(1)->Text(), "丙");
    EXPECT_EQ(MF().R_Num[1]->text(), "3");
}

TEST_F(Requests, ABatchStopsAtAnAmountThatDoesNotFitAndKeepsWhatWasPrinted) {
    Batch({"甲", "乙", "丙"}, {"1", "2", "1234.5"});
    ScriptedAnswers answers;
    const QString file = Artifact("batch-stops.pdf");
    ChoosePdf(file);
    PrintBatchBills();
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_EQ(Bills(), 2);
    EXPECT_TRUE(answers.lastMessage().contains("超出了"));

    // The same batch unrecorded: the same paper, no word of the history.
    QFile::remove(file);
    ChoosePdf(file);
    PrintBatchBills(false);
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_EQ(Bills(), 2);
    EXPECT_TRUE(answers.lastMessage().contains("此前的2张单据已经打印。"))
        << answers.lastMessage().toStdString();
    EXPECT_FALSE(answers.lastMessage().contains("历史记录")) << answers.lastMessage().toStdString();
}

TEST_F(Requests, ABatchWithoutRecordsOrWithoutAPrinterDoesNothing) {
    // A grid that never received a batch (one blank row under one header row) and a batch
    // whose records were all removed.
    const std::vector<std::function<void()>> noBatch = {
        [] {
            Grid& g = *MF().MSF[1];
            g.SetFixedRows(0);
            g.SetRows(2);
            g.SetCols(2);
            g.SetFixedRows(1);
        },
        [this] { Batch({}, {}); },
    };
    for (const auto& setUp : noBatch) {
        setUp();
        ScriptedAnswers answers;
        bool asked = false;
        InDialog([&](SelPrinter* d) {
            asked = true;
            d->COM_Click(1);
        });
        PrintBatchBills();
        QCoreApplication::processEvents();
        EXPECT_FALSE(asked);
        EXPECT_EQ(answers.messages(), QStringList{kNoBatchMessage});
        EXPECT_EQ(Bills(), 0);
    }

    Batch({"甲"}, {"1"});
    InDialog([](SelPrinter* d) { d->COM_Click(1); });
    PrintBatchBills();
    EXPECT_EQ(Bills(), 0);
}

TEST_F(Requests, ABatchThatNeverReachesThePrinterLeavesNoHistory) {
    Batch({"甲", "乙"}, {"1", "2"});
    RecordingPrinter& rec = InstallRecordingPrinter();
    rec.readyFor = 2;  // gone when the document ends
    ScriptedAnswers answers;
    InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(rec.DeviceName());
        d->COM_Click(0);
    });
    PrintBatchBills();
    EXPECT_EQ(rec.Record().pages.size(), 2u);
    EXPECT_EQ(Bills(), 0);
    EXPECT_TRUE(answers.lastMessage().contains("本批单据没有打印"))
        << answers.lastMessage().toStdString();
}

// A bill with an amount in capitals and a barcode box without a caption of its own.
class Refused : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        NewFormat("条码单", 200, 100);
        AddBox({.kind = 0, .caption = "户名", .x = 20, .y = 10, .w = 40});
        AddBox({.kind = 0, .caption = "大写", .x = 20, .y = 25, .w = 120, .cash = 103});
        AddBox({.kind = 2, .caption = "", .x = 20, .y = 40, .w = 60, .h = 25});
        Show();
        saved_ = BarcodeStandard();
    }
    void TearDown() override {
        BarcodeStandard() = saved_;
        LabelFixture::TearDown();
    }
    int Bills() { return LastBillNumber(format_); }
    int saved_ = 0;
};

TEST_F(Refused, ABarcodeThatWouldNotCarryItsTextIsNeitherPrintedNorRecorded) {
    const QString tail =
        "，单据没有打印，也没有记入历史记录！\r\n请改正条码的内容或格式的条码标准后再打印。";
    const struct {
        int standard;
        QString text;
        QString refusal;  // "" when it prints
    } cases[] = {
        {kEAN13, "6901234567890", "第1个图像框的条码“6901234567890”的校验位不对，校验位应为2"},
        {kEAN13, "690123456789", ""},
        // Nor the drawing's own message: nothing is drawn.
        {kCode39, "bw-12.5",
         "第1个图像框的条码“bw-12.5”含有39码不能印的字符“.”，39码只能印数字、英文字母和- % $ *"},
        {kCode39, "bw-12", ""},
        {kQRCode, QString(1000, QChar(0x4E2D)),
         "第1个图像框的条码“" + QString(30, QChar(0x4E2D)) +
             "……”太长（3000个字节），二维码容纳不下"},
    };
    const QString file = QDir(ArtifactDir()).filePath("refused.pdf");
    int bills = 0;
    for (const auto& c : cases) {
        BarcodeStandard() = c.standard;
        SetBoxValue(Picture(1), c.text);
        ScriptedAnswers answers;
        QFile::remove(file);
        ChoosePdf(file);
        EXPECT_EQ(PrintBill(true, true), c.refusal.isEmpty());
        QCoreApplication::processEvents();  // a refused bill never asks for the printer
        EXPECT_EQ(answers.messages().join("|"), c.refusal.isEmpty() ? "" : c.refusal + tail);
        EXPECT_EQ(QFileInfo::exists(file), c.refusal.isEmpty()) << c.text.toStdString();
        if (c.refusal.isEmpty()) ++bills;
        EXPECT_EQ(Bills(), bills) << c.text.toStdString();
    }
}

TEST_F(Refused, ABatchStopsAtTheRecordWhoseBarcodeOrCapitalsAreRefused) {
    BarcodeStandard() = kEAN13;
    FillBatch({1, 2, 2001}, {{"甲", "1", "690123456789"},
                             {"乙", "2", "6901234567892"},
                             {"丙", "3", "6901234567890"},
                             {"丁", "4", "1"}});
    ScriptedAnswers answers;
    const QString file = QDir(ArtifactDir()).filePath("refused-batch.pdf");
    ChoosePdf(file);
    PrintBatchBills();
    EXPECT_EQ(PdfPageCount(file), 2);
    EXPECT_EQ(Bills(), 2);
    EXPECT_EQ(answers.lastMessage(),
              "第1个图像框的条码“6901234567890”的校验位不对，校验位应为2，本批打印停在第3张单据，"
              "第3至第4张单据（共2张）没有打印，也没有记入历史记录！此前的2张单据已经打印并记入"
              "历史记录。\r\n请改正条码的内容或格式的条码标准后再打印。");

    // Capitals that cannot be written, in the first record: nothing goes out.
    MF().MSF[1]->SetTextMatrix(2, 2, "12345678901234");
    QFile::remove(file);
    ChoosePdf(file);
    PrintBatchBills();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Bills(), 2);
    EXPECT_TRUE(
        answers.lastMessage().startsWith("“大写”的金额“12345678901234”太大，写不成大写，本批"))
        << answers.lastMessage().toStdString();
}

// ---- A full disk and a full database --------------------------------------------------

// Holds the database file at its present number of pages and fills them with history rows
// shaped like the next one the bill writes (same format, same box, a value no longer than
// the bill's): that row then finds no room.
void FillTheDatabase(const QString& format, qint64 box) {
    auto c = Db();
    ASSERT_TRUE(c);
    sql::Recordset pages = c->Query("PRAGMA page_count");
    ASSERT_TRUE(c->Exec("PRAGMA max_page_count = " + pages.Text(pages.Field(0).name)));
    int id = 1000;
    for (const QString& value : {QString("填充的单据内容"), QString("x")})
        while (id < 200000 && ExecuteSql("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, ?, ?, ?)",
                                         {id, format, box, value}))
            ++id;
    ASSERT_LT(id, 200000);
}

TEST_F(Requests, DISABLED_ChildPrintsOnAFullDisk) {
    ASSERT_FALSE(ChildFolder().isEmpty());
    SetBoxValue(Text(1), "张三");
    SetBoxValue(Text(2), "12.5");
    const QString file = QDir(ChildFolder()).filePath("bill.pdf");
    ScriptedAnswers answers;
    ChoosePdf(file, "3");
    ASSERT_TRUE(FillTheDisk());
    const bool printed = PrintBill(true, true);
    FreeTheDisk();
    EXPECT_FALSE(printed);
    EXPECT_EQ(Bills(), 0);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(answers.lastMessage(),
              "PDF文件“" + file + "”没有写成（磁盘空间已满），单据没有打印，也没有记入历史记录！");
}

TEST_F(Requests, APdfCutOffByAFullDiskIsRemovedAndTheBillIsNotRecorded) {
    // The PDF of three copies needs more than 4 kB: the disk is full after 4 kB.
    // An older file of that name stays as it was.
    SmallDisk full;
    if (!full.mounted()) GTEST_SKIP() << full.why().toStdString();
    ASSERT_TRUE(test::WriteFile(full.file("bill.pdf"), "the bill printed yesterday"));
    QString output;
    EXPECT_TRUE(RunFullDiskChild("Requests.DISABLED_ChildPrintsOnAFullDisk", full, 4096, &output))
        << output.toStdString();
    EXPECT_EQ(QDir(full.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bill.pdf"});
    EXPECT_EQ(test::ReadFile(full.file("bill.pdf")), "the bill printed yesterday");

    // With room the same print gives one whole file and nothing beside it.
    QTemporaryDir room;
    const QString file = QDir(room.path()).filePath("bill.pdf");
    SetBoxValue(Text(1), "张三");
    ChoosePdf(file, "3");
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_EQ(PdfPageCount(file), 3);
    EXPECT_EQ(QDir(room.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"bill.pdf"});
    EXPECT_EQ(Bills(), 1);
}

// The clerk's "bill.pdf" is a symbolic link to a file elsewhere: the print goes to that file,
// written beside it, and the link stays.
TEST_F(Requests, APdfPrintedOntoALinkWritesTheFileItLeadsTo) {
    QTemporaryDir here, elsewhere;
    const QString real = elsewhere.filePath("shared.pdf"), link = here.filePath("bill.pdf");
    ASSERT_TRUE(test::WriteFile(real, "the bill printed yesterday"));
    ASSERT_TRUE(QFile::link(real, link));
    SetBoxValue(Text(1), "张三");
    ChoosePdf(link, "2");
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(PdfPageCount(real), 2);
    EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"bill.pdf"});
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"shared.pdf"});
}

// A history larger than the room left on the disk: the batch's rows, which go at its end,
// find no room there, while its PDF of a few pages does. The database lies on the parent's
// disk, by a link in its place; the room (28 kB) takes the PDF (about 25 kB) but not the
// batch's rows with their journal.
TEST_F(Requests, DISABLED_ChildPrintsABatchOnAFullDisk) {
    ASSERT_FALSE(ChildFolder().isEmpty());
    {
        Transaction t;
        for (int id = 1; id <= 1200; ++id)
            ASSERT_TRUE(ExecuteSql("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, '旧格式', 1, ?)",
                                   {id, QString(1000, u'x')}));
        ASSERT_TRUE(t.Commit());
    }
    const QString db = DatabasePath(), onDisk = QDir(ChildFolder()).filePath("DATA.db");
    CloseDatabase();
    ASSERT_TRUE(QFile::rename(db, onDisk) || (QFile::copy(db, onDisk) && QFile::remove(db)));
    ASSERT_TRUE(QFile::link(onDisk, db));
    Batch({"甲", "乙", "丙"}, {"1", "2", "3"});
    ScriptedAnswers answers;
    ChoosePdf(QDir(ChildFolder()).filePath("batch.pdf"));
    ASSERT_TRUE(FillTheDisk());
    PrintBatchBills();
    FreeTheDisk();
    EXPECT_EQ(Bills(), 0);
    EXPECT_EQ(answers.messages(),
              QStringList{"本批单据没有打印，也没有记入历史记录（磁盘空间已满）！"});
}

TEST_F(Requests, ABatchWhoseRecordsFindNoRoomIsNotPrintedAtAll) {
    SmallDisk full(32 << 20);
    if (!full.mounted()) GTEST_SKIP() << full.why().toStdString();
    QString output;
    EXPECT_TRUE(RunFullDiskChild("Requests.DISABLED_ChildPrintsABatchOnAFullDisk", full, 28 * 1024,
                                 &output))
        << output.toStdString();
    EXPECT_EQ(QDir(full.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DATA.db"});
}

TEST_F(Requests, ABillTheHistoryCannotTakeIsNotPrinted) {
    FillTheDatabase(format_, nameId);
    const int bills = Bills();

    // One bill: neither on paper nor in the history, and the clerk is told why.
    SetBoxValue(Text(1), "张三");
    ScriptedAnswers answers;
    const QString file = Artifact("history-full.pdf");
    QFile::remove(file);
    ChoosePdf(file);
    EXPECT_FALSE(PrintBill(true, true));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Bills(), bills);
    EXPECT_EQ(answers.messages(),
              QStringList{"单据没有打印，也没有记入历史记录（磁盘空间已满）！"});

    // A batch whose first bill finds no room prints nothing, in one message.
    Batch({"甲", "乙", "丙"}, {"1", "2", "3"});
    ScriptedAnswers batchAnswers;
    const QString batch = Artifact("history-full-batch.pdf");
    QFile::remove(batch);
    ChoosePdf(batch);
    PrintBatchBills();
    EXPECT_FALSE(QFileInfo::exists(batch));
    EXPECT_EQ(Bills(), bills);
    EXPECT_EQ(batchAnswers.messages(),
              QStringList{"第1张单据不能记入历史记录（磁盘空间已满），本批打印停在第1张单据，"
                          "第1至第3张单据（共3张）没有打印，也没有记入历史记录！"});
}

TEST_F(Requests, ABatchStopsAtABillTheHistoryRefusesAndSendsThoseBefore) {
    // The file refuses the second bill's rows, and only those.
    ASSERT_TRUE(
        ExecuteSql("CREATE TRIGGER refuse BEFORE INSERT ON 历史 WHEN NEW.Con = '乙' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Batch({"甲", "乙", "丙"}, {"1", "2", "3"});
    ScriptedAnswers answers;
    const QString file = Artifact("history-refuses-second.pdf");
    ChoosePdf(file);
    PrintBatchBills();
    const auto pages = ReadPdf(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(FindWord(pages, "甲"), nullptr);
    EXPECT_EQ(Bills(), 1);
    EXPECT_EQ(HistoryValue(1, nameId), "甲");
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.lastMessage().startsWith("第2张单据不能记入历史记录（"))
        << answers.lastMessage().toStdString();
    EXPECT_TRUE(answers.lastMessage().endsWith(
        "本批打印停在第2张单据，第2至第3张单据（共2张）没有打印，也没有记入历史记录！"
        "此前的1张单据已经打印并记入历史记录。"))
        << answers.lastMessage().toStdString();
}

TEST_F(Requests, ABatchWhoseTransactionTheFileGivesUpPrintsNothing) {
    // As on a full disk, the file rolls the whole transaction back at the second bill: the
    // first bill's record goes with it, and so does its paper.
    ASSERT_TRUE(
        ExecuteSql("CREATE TRIGGER refuse BEFORE INSERT ON 历史 WHEN NEW.Con = '乙' "
                   "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END"));
    Batch({"甲", "乙", "丙"}, {"1", "2", "3"});
    ScriptedAnswers answers;
    const QString file = Artifact("history-gives-up.pdf");
    QFile::remove(file);
    ChoosePdf(file);
    PrintBatchBills();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Bills(), 0);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.lastMessage().startsWith("本批单据没有打印，也没有记入历史记录（"))
        << answers.lastMessage().toStdString();

    // The next bill takes the first number.
    SetBoxValue(Text(1), "丁");
    ChoosePdf(file);
    EXPECT_TRUE(PrintBill(true, true));
    EXPECT_EQ(HistoryValue(1, nameId), "丁");
}

TEST_F(Requests, ADocumentThatCannotTakeItsNameTakesItsBillsBackOutOfTheHistory) {
    // The PDF is whole and the bills recorded before it takes its name, which a folder made
    // under that name once the printer was chosen refuses: the records go again.
    QTemporaryDir room;
    const QString taken = room.filePath("bill.pdf");
    const auto chooseThenTake = [&] {
        InDialog([taken](SelPrinter* d) {
            d->COMB->setCurrentText(kPdfPrinterName);
            d->PdfFile->setText(taken);
            d->COM_Click(0);
            QDir().mkpath(taken + "/inside");
        });
    };
    SetBoxValue(Text(1), "张三");
    ScriptedAnswers answers;
    chooseThenTake();
    EXPECT_FALSE(PrintBill(true, true));
    EXPECT_EQ(Bills(), 0);
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.lastMessage().startsWith("PDF文件“" + taken + "”没有写成（目标是文件夹）"))
        << answers.lastMessage().toStdString();
    EXPECT_TRUE(answers.lastMessage().endsWith("，单据没有打印，也没有记入历史记录！"));

    QDir(taken).removeRecursively();
    Batch({"甲", "乙"}, {"1", "2"});
    chooseThenTake();
    PrintBatchBills();
    EXPECT_EQ(Bills(), 0);
    EXPECT_TRUE(answers.lastMessage().endsWith("，本批单据没有打印，也没有记入历史记录！"))
        << answers.lastMessage().toStdString();
    EXPECT_EQ(QDir(room.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // The next bill, with its name free, takes the first number.
    QDir(taken).removeRecursively();
    ChoosePdf(taken);
    EXPECT_TRUE(PrintBill(true, true));
    EXPECT_EQ(Bills(), 1);
}

}  // namespace
