// Long operations as a clerk meets them on the main window: Esc on the progress window
// stops a batch print (bills, history reprints, label pages) after the bill being printed,
// those before delivered, recorded and counted in the message; an import keeps its window
// and runs to its end; and closing the main window during a batch stops it the same way,
// the window closing once the batch has ended, or, during the history's show-all, once every
// bill shows, its progress window kept till then.

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <memory>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "common/Indicator.h"
#include "platform/Grid.h"
#include "platform/Settings.h"
#include "records/BatchRows.h"
#include "records/HistoryGrid.h"
#include "records/ui/InputMap.h"
#include "shell/TabStrip.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

class LongOperations : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        w_ = start();
        ASSERT_NE(w_, nullptr);
        SetProgressShowDelay(0);  // the window shows at once, to be pressed
        // A clock a second further at each reading: every step lets window messages through,
        // so that the test's act comes at the very step it waits for, however fast the
        // machine.
        SetProgressClock([now = qint64(0)]() mutable { return now += 1000; });
        for (int n = FirstBoxIndex(kTextBox); n <= LastBoxIndex(kTextBox) && !plain_; ++n)
            if (BoxDataType(GetBoxByIndex(n)) == 0) plain_ = n;
        ASSERT_GT(plain_, 0);
    }
    void TearDown() override {
        act_.reset();
        SetProgressClock({});
        test::MainWindowTest::TearDown();
    }
    void importRecords(int n) { test::MainWindowTest::importRecords(n, plain_); }
    // At the first step that lets window messages through while the progress window shows
    // `caption` and `due` holds, `act` runs on it, once.
    void whenProgress(const QString& caption, std::function<bool()> due,
                      std::function<void(Indicator*)> act) {
        act_ = std::make_unique<QTimer>();
        QTimer* t = act_.get();
        QObject::connect(t, &QTimer::timeout, t, [t, caption, due, act] {
            Indicator* w = ProgressWindow();
            if (!w || !w->isVisible() || w->LBL->text() != caption || !due()) return;
            t->stop();
            act(w);
        });
        act_->start(0);
    }
    void escAfter(const QString& caption, int steps) {
        whenProgress(
            caption, [steps] { return ProgressCurrent() >= steps; },
            [](Indicator* w) { QTest::keyClick(w, Qt::Key_Escape); });
    }
    static QString pdfIn(const QString& name) {
        const QString pdf = test::ArtifactDir() + "/" + name;
        QFile::remove(pdf);
        return pdf;
    }

    MainWindow* w_ = nullptr;
    int plain_ = 0;
    std::unique_ptr<QTimer> act_;
};

}  // namespace

TEST_F(LongOperations, EscStopsABatchAfterTheBillPrintedButAnImportRunsToItsEnd) {
    // Esc while the import runs: the window stays, every record arrives.
    bool stayed = false;
    whenProgress(
        "正在读取EXCEL数据……", [] { return true; },
        [&stayed](Indicator* w) {
            QTest::keyClick(w, Qt::Key_Escape);
            stayed = ProgressWindow() == w && w->isVisible() && !ProgressStopAsked();
        });
    importRecords(300);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(BatchRecordCount(*MF().MSF[1]), 300);

    // The batch print: the bills before Esc are on paper and in the history, and no more.
    const QString bills = pdfIn("batch_stopped_by_esc.pdf");
    test::ChoosePdf(bills);
    const int printed = 40;
    escAfter("正在打印单据……", printed);
    {
        test::ScriptedAnswers answers;
        w_->COM_Click(1);
        ASSERT_EQ(test::PdfPageCount(bills), printed);
        EXPECT_EQ(answers.lastMessage().toStdString(),
                  "本批打印停在第40张单据，第41至第300张单据（共260张）没有打印！"
                  "此前的40张单据已经打印并记入历史记录。");
    }
    EXPECT_EQ(historyBills(), printed);
    EXPECT_NE(test::FindWord(test::ReadPdf(bills), "客户40", printed), nullptr);
    EXPECT_TRUE(w_->COM[1]->isEnabled());
    EXPECT_FALSE(ProgressRunning());

    // Reprinting the recorded bills stops the same way, recording nothing again; here with
    // one bill left.
    w_->SST->SetTab(2);
    settle();
    Grid& history = *MF().MSF[2];
    history.SetRow(history.FixedRows());
    history.SetRowSel(history.Rows() - 1);
    const int chosen = history.Rows() - history.FixedRows();  // as many as the page shows
    ASSERT_GT(chosen, 10);
    const QString reprints = pdfIn("reprint_stopped_by_esc.pdf");
    test::ChoosePdf(reprints);
    escAfter("正在打印...", chosen - 1);
    {
        test::ScriptedAnswers answers;
        w_->COM[20]->click();
        ASSERT_EQ(test::PdfPageCount(reprints), chosen - 1);
        EXPECT_EQ(answers.lastMessage().toStdString(),
                  QString("本批打印停在第%1张单据，第%2张单据没有打印！此前的%1张单据已经打印。")
                      .arg(chosen - 1)
                      .arg(chosen)
                      .toStdString());
    }
    EXPECT_EQ(historyBills(), printed);

    // A label a page, from the first page: the pages before Esc are printed.
    w_->SST->SetTab(3);
    settle();
    MainForm& mf = MF();
    mf.TNum[0]->setText("1");
    mf.TNum[1]->setText("1");
    ASSERT_EQ(mf.HS1->maximum(), 299);
    const QString labels = pdfIn("labels_stopped_by_esc.pdf");
    test::ChoosePdf(labels);
    escAfter("正在打印标签……", 5);
    {
        test::ScriptedAnswers answers;
        mf.CB[15]->click();
        ASSERT_EQ(test::PdfPageCount(labels), 5);
        EXPECT_EQ(answers.lastMessage().toStdString(),
                  "本批打印停在第5页标签，第6至第300页标签（共295页）没有打印！"
                  "此前的5页标签已经打印。");
    }
    EXPECT_FALSE(ProgressRunning());
}

TEST_F(LongOperations, ClosingTheMainWindowDuringABatchStopsItAndThenCloses) {
    WriteSetting("BWF", "Validate", "DefaultSoftSet", "");
    importRecords(300);
    ASSERT_EQ(BatchRecordCount(*MF().MSF[1]), 300);
    const QString bills = pdfIn("batch_stopped_by_closing.pdf");
    test::ChoosePdf(bills);
    QPointer<MainWindow> window = w_;
    bool stayedAtFirst = false;
    whenProgress(
        "正在打印单据……", [] { return ProgressCurrent() >= 20; },
        [&stayedAtFirst, window](Indicator*) {
            stayedAtFirst = !window->close() && window->isVisible();
        });
    test::ScriptedAnswers answers;
    w_->COM_Click(1);
    EXPECT_TRUE(stayedAtFirst);
    // It stops after the bill being printed as the window was closed.
    ASSERT_EQ(test::PdfPageCount(bills), 20);
    EXPECT_EQ(historyBills(), 20);
    EXPECT_TRUE(answers.lastMessage().startsWith("本批打印停在第20张单据"));
    // The window goes once the batch has ended, through its own closing: the options saved.
    EXPECT_EQ(ReadSetting("BWF", "Validate", "DefaultSoftSet", ""), "");
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window || !window->isVisible(); }));
    EXPECT_FALSE(ProgressRunning());
    EXPECT_NE(ReadSetting("BWF", "Validate", "DefaultSoftSet", ""), "");
}

TEST_F(LongOperations,
       ClosingTheMainWindowDuringShowAllKeepsTheProgressUntilTheBillsShowThenCloses) {
    WriteSetting("BWF", "Validate", "DefaultSoftSet", "");
    const QString format = MF().CurrentFormat();
    const QList<HistoryColumn> boxes = FormatInputBoxes(format);
    ASSERT_GE(boxes.size(), 3);
    const int bills = 3000;
    {
        Transaction t;
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(
                ExecuteSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < ?) INSERT INTO 历史(ID, Fmt, CID, Con) "
                           "SELECT i, ?, ?, '客户' || i FROM n",
                           {bills, format, boxes[k].id}));
        ASSERT_TRUE(t.Commit());
    }
    w_->SST->SetTab(2);
    settle();
    Grid& grid = *MF().MSF[2];
    ASSERT_TRUE(w_->COM[25]->isEnabled());

    // What the grid showed as each progress window went, and whether the main window stayed
    // through it.
    QPointer<MainWindow> window = w_;
    QStringList gone;
    QSet<Indicator*> watched;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        Indicator* p = ProgressWindow();
        if (!p || watched.contains(p)) return;
        watched << p;
        QObject::connect(p, &QObject::destroyed, &watch, [&gone, &grid, window] {
            gone << QString("%1 %2 %3")
                        .arg(grid.Visible() ? "shown" : "hidden")
                        .arg(grid.Rows() - grid.FixedRows())
                        .arg(window && window->isVisible() ? "open" : "closed");
        });
    });
    watch.start(0);
    bool stayed = false;
    whenProgress(
        "正在加载历史记录……", [] { return ProgressCurrent() >= 3000; },
        [&stayed, window](Indicator*) { stayed = !window->close() && window->isVisible(); });
    w_->COM[25]->click();
    watch.stop();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(gone.join("; ").toStdString(), QString("shown %1 open").arg(bills).toStdString());
    // The window goes once the bills show, through its own closing: the options saved.
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window || !window->isVisible(); }));
    EXPECT_FALSE(ProgressRunning());
    EXPECT_NE(ReadSetting("BWF", "Validate", "DefaultSoftSet", ""), "");
}

TEST_F(LongOperations, ClosingTheMainWindowWaitsForTheMessageAnOperationEndsWith) {
    QPointer<MainWindow> window = w_;
    ShowProgress("正在导入数据……", 3, 0);
    UpdateProgress(1);
    EXPECT_FALSE(window->close());
    CloseProgress();
    // The message the operation ends with, answered a while later.
    QDialog message;
    message.setModal(true);
    bool stayed = false;
    QTimer::singleShot(300, &message, [&] {
        stayed = window && window->isVisible();
        message.accept();
    });
    message.exec();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(QTest::qWaitFor([window] { return !window || !window->isVisible(); }));
}
