// A print cut off by a crash at the worst moment: the program killed the instant its document
// has gone out (stopped there by the debugger, then killed). Whatever is on paper then is in
// the history, and the next bill takes the next number, for a bill and for a batch. Killed as
// a system printer's document is about to be handed over, it leaves its spool file (the whole
// document) where the next start removes it.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Grid.h"
#include "platform/SafeFiles.h"
#include "printing/SelPrinter.h"
#include "shell/Startup.h"
#include "store/BoxAccessors.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

// The deposit slip's running numbers on each page of a PDF file.
QStringList numbersOnPaper(const QString& pdf) {
    static const QRegularExpression number("BW-JZD-\\d{8}-\\d{4}");
    QStringList numbers;
    for (const test::PdfPage& page : test::ReadPdf(pdf)) {
        QString text;
        for (const test::PdfWord& word : page.words) text += word.text;
        numbers << number.match(text).captured();
    }
    return numbers;
}

// The program on the child's data folder.
MainWindow* startInChild() {
    return Main({"bellweft", "--data-dir", test::ChildFolder()}) ? TheMainWindow() : nullptr;
}

// Prints to a PDF file in the child's folder by the main window's command (0 the bill shown,
// 1 the batch).
void printInChild(MainWindow* w, int command) {
    test::ChoosePdf(QDir(test::ChildFolder()).filePath("paper.pdf"));
    w->COM_Click(command);
}

}  // namespace

TEST(PrintCrashChild, DISABLED_PrintsTheBillShown) {
    MainWindow* w = startInChild();
    ASSERT_NE(w, nullptr);
    printInChild(w, 0);
}

TEST(PrintCrashChild, DISABLED_PrintsTheBillShownOnTheQueue) {
    MainWindow* w = startInChild();
    ASSERT_NE(w, nullptr);
    test::InDialog([](SelPrinter* d) {
        d->COMB->setCurrentText(qEnvironmentVariable("BW_CUPS_QUEUE"));
        d->COM_Click(0);
    });
    w->COM_Click(0);
}

TEST(PrintCrashChild, DISABLED_PrintsABatchOfTwentySlips) {
    const QString csv = QDir(test::ChildFolder()).filePath("slips.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("用途,小写\r\n");
        for (int i = 1; i <= 20; ++i) f.write(QString("货款%1,%1\r\n").arg(i).toUtf8());
    }
    MainWindow* w = startInChild();
    ASSERT_NE(w, nullptr);
    test::importSlips(w, csv);
    printInChild(w, 1);
}

namespace {

class PrintCrash : public test::MainWindowTest {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("gdb").isEmpty())
            GTEST_SKIP() << "no debugger to stop the program at the moment it is killed";
        test::MainWindowTest::SetUp();
    }
    // Runs the child under the debugger, which stops it as the document has gone out (or,
    // with `before`, as it is about to be handed over) and kills it there; true when it was
    // killed at that point.
    bool killedAsThePaperGoesOut(const QString& child, bool before = false) {
        QProcess p;
        QStringList gdb{"gdb", "-batch", "-nx", "-ex", "break bw::Printer::DeliverDoc",
                        "-ex", "run"};
        if (!before)
            gdb << "-ex"
                << "finish";
        test::StartChildTest(p, child, folder_.path(), gdb + QStringList{"-ex", "kill", "--args"});
        const bool ended = p.waitForFinished(180000);
        output_ = QString::fromUtf8(p.readAll());
        return ended &&
               output_.contains(before ? "Breakpoint 1, bw::Printer::DeliverDoc"
                                       : "Value returned is $1 = true") &&
               output_.contains(") killed]");
    }
    // The temporaries in the data folder's Temp.
    QStringList temporaries() const {
        return QDir(folder_.file("Temp"))
            .entryList({TemporaryFileName("*").replace("XXXXXX", "??????")},
                       QDir::Files | QDir::Hidden);
    }
    // The running numbers of the bills in the history, by bill number.
    static QStringList recordedNumbers() {
        Recordset rs;
        OpenRecordset(rs, "SELECT Con FROM 历史 WHERE Fmt=? AND CID=? ORDER BY ID",
                      {MF().CurrentFormat(), BoxRecordId(test::textBoxCaptioned("编号"))});
        QStringList values;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) values << rs.Text("Con");
        return values;
    }
    static QString slip(int n) { return QString("BW-JZD-20130411-%1").arg(n, 4, 10, QChar('0')); }
    QString output_;
};

}  // namespace

TEST_F(PrintCrash, WhatIsOnPaperWhenTheProgramIsKilledIsInTheHistory) {
    ASSERT_TRUE(killedAsThePaperGoesOut("PrintCrashChild.DISABLED_PrintsTheBillShown"))
        << output_.toStdString();
    const QString paper = folder_.file("paper.pdf");
    ASSERT_EQ(numbersOnPaper(paper), QStringList{slip(1)});

    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(recordedNumbers(), QStringList{slip(1)});
    EXPECT_EQ(test::textBoxCaptioned("编号")->Text(), slip(2));
    closeWindow();
    ReleaseInstanceLock();
    QFile::remove(paper);

    // A batch: every bill of its document, and the bill after it takes the next number.
    ASSERT_TRUE(killedAsThePaperGoesOut("PrintCrashChild.DISABLED_PrintsABatchOfTwentySlips"))
        << output_.toStdString();
    QStringList batch;
    for (int n = 2; n <= 21; ++n) batch << slip(n);
    ASSERT_EQ(numbersOnPaper(paper), batch);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(recordedNumbers(), QStringList{slip(1)} + batch);
    EXPECT_EQ(test::textBoxCaptioned("编号")->Text(), slip(22));
}

TEST_F(PrintCrash, ASpoolFileLeftByAKillIsRemovedByTheNextStart) {
    if (qEnvironmentVariable("BW_CUPS_QUEUE").isEmpty())
        GTEST_SKIP() << "no spooler in this run; ./test.sh starts one (tests/services/cups.sh)";
    ASSERT_TRUE(
        killedAsThePaperGoesOut("PrintCrashChild.DISABLED_PrintsTheBillShownOnTheQueue", true))
        << output_.toStdString();
    // The whole document, in the data folder's Temp, readable by its user alone.
    const QStringList left = temporaries();
    ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
    EXPECT_TRUE(left[0].startsWith(".bellweft-spool.")) << left[0].toStdString();
    const QString spool = folder_.file("Temp/" + left[0]);
    EXPECT_EQ(test::PdfPageCount(spool), 1);
    EXPECT_EQ(QFileInfo(spool).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadUser | QFileDevice::WriteUser);

    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(temporaries(), QStringList());
}
