// The data file held by another program (a backup, a database tool): what the clerk asks for
// either happens or is told, with the cause in the clerk's words, and the window shows what
// the file holds; a bill goes to the printer only when its record can be written, and a hold
// across the move on of the running number puts no number on paper twice.

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <optional>

#include "CupsShim.h"
#include "HeldFile.h"
#include "MainWindowFixture.h"
#include "ReadyFormatsFixture.h"
#include "common/Database.h"
#include "common/GridFunctions.h"
#include "common/TextFiles.h"
#include "library/FormatFile.h"
#include "platform/Grid.h"
#include "printing/SelPrinter.h"
#include "records/HistoryGrid.h"
#include "shell/TabStrip.h"
#include "store/BackgroundPicture.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"

using namespace bw;
using test::ReadyFormats;

namespace {

const QString kHeld = "另一个程序正在使用数据文件，请关闭它后再试";

using Holder = test::HeldFile;

class HeldDataFile : public test::MainWindowTest {
protected:
    void SetUp() override {
        if (!test::HeldFile::Available()) GTEST_SKIP() << "no sqlite3 command-line tool";
        test::MainWindowTest::SetUp();
        w_ = start();
        ASSERT_NE(w_, nullptr);
        format_ = MF().CurrentFormat();
        const qint64 box = FormatInputBoxes(format_).value(0).id;
        Transaction t;
        for (int bill = 1; bill <= 5; ++bill)
            ExecuteSql("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, ?, ?, ?)",
                       {bill, format_, box, QString("单据%1").arg(bill)});
        ASSERT_TRUE(t.Commit());
        // A clerk waits a few seconds for the lock; the test a moment, a few seconds in all
        // for everything it asks while the file is held.
        Db()->SetBusyTimeout(150);
        deadline_.emplace(5000, "what is asked while the file is held");
    }
    Grid& grid() { return *MF().MSF[2]; }
    int shownBills() { return grid().Rows() - grid().FixedRows(); }
    int storedBills() {
        Recordset rs;
        OpenRecordset(rs, "SELECT DISTINCT ID FROM 历史 WHERE Fmt=?", {format_});
        return rs.RecordCount();
    }
    void showHistory() {
        w_->SST->SetTab(0);
        w_->SST->SetTab(2);
        settle();
    }
    MainWindow* w_ = nullptr;
    QString format_;
    std::optional<test::Deadline> deadline_;
};

TEST_F(HeldDataFile, NothingIsHalfDoneAndTheClerkIsToldWhileAnotherProgramHoldsIt) {
    showHistory();
    ASSERT_EQ(shownBills(), 5);
    Holder holder;
    ASSERT_TRUE(holder.Take(DatabasePath()));

    // Deleting bills: told, and the page keeps them, as the file does.
    {
        test::ScriptedAnswers answers;
        answers << int(dlg::Yes);
        grid().SetRow(grid().FixedRows());
        grid().SetRowSel(grid().Rows() - 1);
        w_->COM[21]->click();
        EXPECT_EQ(answers.messages(),
                  (QStringList{"您确定要删除第1至第5行？",
                               "第1至第5行的单据没有删除（" + kHeld + "），历史记录未作改动！"}));
        EXPECT_EQ(shownBills(), 5);
    }

    // Reading the page (a bill was recorded meanwhile): told; its export writes nothing.
    const QString csv = test::ArtifactDir() + "/history_held.csv";
    QFile::remove(csv);
    {
        test::ScriptedAnswers answers;
        grid().SetTag("");
        showHistory();
        EXPECT_EQ(shownBills(), 0);
        answers << csv;
        w_->COM[23]->click();
        EXPECT_EQ(answers.messages(),
                  (QStringList{"历史记录没有读出（" + kHeld + "），请稍后重新打开历史记录页！",
                               "表格的数据没有读出（" + kHeld + "），不能导出！"}));
        EXPECT_FALSE(QFileInfo::exists(csv));
    }

    // Saving the format as another: told, naming it; nothing of it is made.
    const QString copy = "进账单（另存）";
    {
        test::ScriptedAnswers answers;
        test::answerChooser(copy);
        TheMainWindow()->m_FCom[32]->trigger();
        EXPECT_EQ(answers.messages().value(answers.messages().size() - 1),
                  "格式“" + copy + "”没有保存（" + kHeld + "），原有数据未作改动！");
        for (const QString& m : answers.messages()) {
            EXPECT_FALSE(m.contains("database", Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_FALSE(m.contains("lock", Qt::CaseInsensitive)) << m.toStdString();
        }
        EXPECT_EQ(MF().CurrentFormat(), format_);
    }

    holder.Release();
    EXPECT_EQ(storedBills(), 5);
    EXPECT_EQ(ValueWhere("Fmt", "Fmt=?", "Fmt", {copy}).toString(), "");
    EXPECT_FALSE(QFileInfo::exists(BackgroundPicturePath(copy)));
    // The next showing reads the page again, and it exports.
    test::ScriptedAnswers answers;
    showHistory();
    EXPECT_EQ(shownBills(), 5);
    EXPECT_EQ(GridReadFailure(grid()), "");
    answers << csv;
    w_->COM[23]->click();
    EXPECT_TRUE(QFileInfo::exists(csv));
    EXPECT_TRUE(answers.messages().isEmpty());
}

}  // namespace

namespace {

TEST_F(HeldDataFile, AFormatSaveAndAFormatFileImportNameTheCause) {
    const QString file = folder_.file("导入.vfm");
    ASSERT_EQ(WriteTextFile(FormatFileText(format_), file), 1);
    Holder holder;
    ASSERT_TRUE(holder.Take(DatabasePath()));
    {
        test::ScriptedAnswers answers;
        TheMainWindow()->m_FCom[31]->trigger();
        EXPECT_EQ(answers.messages(), QStringList{"格式“" + format_ + "”保存失败（" + kHeld +
                                                  "），原有格式未作改动！"});
    }
    {
        test::ScriptedAnswers answers;
        EXPECT_FALSE(ImportFormatFile(file));
        EXPECT_EQ(answers.messages(), QStringList{"格式“导入”导入失败（" + kHeld + "）！"});
    }
    holder.Release();
    EXPECT_EQ(ValueWhere("Fmt", "Fmt=?", "Fmt", {"导入"}).toString(), "");
}

}  // namespace

TEST_F(ReadyFormats, ABillGoesToThePrinterOnlyWhenItsRecordCanBeWritten) {
    if (!test::HeldFile::Available()) GTEST_SKIP() << "no sqlite3 command-line tool";
    importBatch("用途,小写\r\n货款一,100\r\n货款二,200\r\n");
    MF().mClearAfterPrint->setChecked(true);
    const QString first = text("编号");
    ASSERT_EQ(first, "BW-JZD-20130411-0001");
    // A clerk waits a few seconds for the file; the test a moment.
    Db()->SetBusyTimeout(150);
    const QString held = "（另一个程序正在使用数据文件，请关闭它后再试）！";
    const QString dir = test::ArtifactDir();
    {
        test::HeldFile holder;
        ASSERT_TRUE(holder.Take(DatabasePath()));
        const test::Deadline deadline(5000, "the bill and the batch while the file is held");
        EXPECT_EQ(print(0, dir + "/held_bill.pdf"),
                  QStringList{"单据没有打印，也没有记入历史记录" + held});
        EXPECT_FALSE(QFileInfo::exists(dir + "/held_bill.pdf"));
        EXPECT_EQ(text("编号"), first);  // the bill stays, to be printed again
        EXPECT_EQ(print(1, dir + "/held_batch.pdf"),
                  QStringList{"本批单据没有打印，也没有记入历史记录" + held});
        EXPECT_FALSE(QFileInfo::exists(dir + "/held_batch.pdf"));
    }
    EXPECT_EQ(bills(), 0);

    // Free again: the bill goes out with its number, and each bill after takes the next one.
    QStringList onPaper;
    const QRegularExpression number("BW-JZD-\\d{8}-\\d{4}");
    for (const auto& [command, pdf] :
         {std::pair{0, dir + "/freed_bill.pdf"}, std::pair{1, dir + "/freed_batch.pdf"},
          std::pair{0, dir + "/freed_next.pdf"}}) {
        EXPECT_EQ(print(command, pdf), QStringList{});
        for (const QString& page : pageTexts(pdf)) onPaper << number.match(page).captured();
    }
    QStringList expected;
    for (int n = 1; n <= 4; ++n) expected << runningNumber(n);
    EXPECT_EQ(onPaper, expected);
    EXPECT_EQ(recorded("编号"), expected);
}

// Another program takes the data file for 6 or 12 s from the moment the print service is
// asked about a job (a bill, a label page, a batch), so that the number cannot move on after
// it; then two more bills, each printed again while the clerk is told the file is held: no
// number reaches the paper twice or is recorded for two bills, every page carries its number,
// whether the bill is cleared after printing or not.
TEST_F(ReadyFormats, AFileHeldAcrossTheMoveOnPutsNoNumberOnPaperTwice) {
    const QString queue = qEnvironmentVariable("BW_CUPS_QUEUE");
    const QString jobs = qEnvironmentVariable("BW_CUPS_CAPTURE_DIR");
    if (queue.isEmpty() || jobs.isEmpty() || !test::HeldFile::Available())
        GTEST_SKIP() << "no spooler (tests/services/cups.sh) or no sqlite3 command-line tool";
    // The slip under a name of its own, which titles its jobs among the other tests' jobs.
    QString format = QString("进账单%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(SaveFormatAs(format));
    SelectFormat(format);
    ASSERT_EQ(MF().CurrentFormat(), format);
    importBatch("全称,小写\r\n客户一,100\r\n客户二,200\r\n", {"全称", "小写"});
    const QRegularExpression number("BW-JZD-20130411-\\d{4,}");
    QStringList onPaper;
    // The numbers of each page of a PDF file, `each` of them on every page.
    const auto numbersOf = [&](const QString& pdf, int each) {
        const QStringList pages = pageTexts(pdf);
        EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
        for (const QString& page : pages) {
            QStringList found;
            for (auto m = number.globalMatch(page); m.hasNext();) found << m.next().captured();
            EXPECT_EQ(found.size(), each) << page.toStdString();
            onPaper << found;
        }
    };
    // The captured jobs of the format, oldest first, once there are `count` of them.
    const auto jobsOf = [&](int count) {
        QElapsedTimer clock;
        clock.start();
        QMap<int, QString> found;
        while (found.size() < count && clock.elapsed() < 30'000) {
            QThread::msleep(100);
            QCoreApplication::processEvents();
            for (const QString& t : QDir(jobs).entryList({"job-*.title"}, QDir::Files)) {
                const QString stem = QDir(jobs).filePath(t.chopped(6));
                QFile title(stem + ".title");
                if (title.open(QIODevice::ReadOnly) &&
                    QString::fromUtf8(title.readAll()).trimmed() == format &&
                    QFile::exists(stem + ".data"))
                    found.insert(t.mid(4).chopped(6).toInt(), stem + ".data");
            }
        }
        return found.values();
    };
    const QString told =
        "单据没有打印，也没有记入历史记录（另一个程序正在使用数据文件，请关闭它后再试）！";
    struct Case {
        int command;  // 0 the bill shown, 1 the batch, -1 the label page
        bool cleared;
        int seconds;
    };
    const Case cases[] = {{0, false, 6}, {-1, true, 12}, {1, false, 12},
                          {0, true, 12}, {-1, false, 6}, {1, true, 6}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("command %1, cleared %2, held %3 s")
                         .arg(c.command)
                         .arg(c.cleared)
                         .arg(c.seconds)
                         .toStdString());
        ++n;
        MF().mClearAfterPrint->setChecked(c.cleared);
        if (c.command < 0) labelSheet("2", "1", "200", "48.4");
        const QString flags = folder_.file(QString("hold%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(flags));
        std::atomic<bool> holding{false};
        {
            test::StrikeAt strike("cupsDoRequest", 0x0009, 1, [&] {
                holding = test::HeldFile::HoldFor(DatabasePath(), c.seconds, flags);
            });
            test::ScriptedAnswers answers;
            test::InDialog([queue](SelPrinter* d) {
                d->COMB->setCurrentText(queue);
                d->COM_Click(0);
            });
            if (c.command < 0)
                MF().CB[14]->click();
            else
                w_->COM_Click(c.command);
            settle();
            EXPECT_TRUE(strike.Struck() && holding);
            EXPECT_EQ(answers.messages(), QStringList{});
        }
        const QStringList captured = jobsOf(n);
        ASSERT_EQ(captured.size(), n);
        numbersOf(captured.back(), c.command < 0 ? 2 : 1);
        w_->SST->SetTab(0);
        settle();
        QElapsedTimer clock;
        clock.start();
        for (int k = 1; k <= 2; ++k) {
            const QString pdf =
                test::ArtifactDir() + QString("/held_move_on_%1_%2.pdf").arg(n).arg(k);
            QStringList messages;
            while ((messages = print(0, pdf)) == QStringList{told} &&
                   clock.elapsed() < 3000 * c.seconds) {
            }
            EXPECT_EQ(messages, QStringList{});
            numbersOf(pdf, 1);
        }
        while (!QFile::exists(flags + "/released") && clock.elapsed() < 3000 * c.seconds)
            QThread::msleep(50);
    }
    QStringList printed = onPaper;
    printed.sort();
    EXPECT_EQ(printed.removeDuplicates(), 0) << onPaper.join(" ").toStdString();
    QStringList numbers = recorded("编号");
    numbers.sort();
    EXPECT_EQ(numbers, printed);
}
