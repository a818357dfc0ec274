#pragma once
// The printing tests that go through a real spooler: the private CUPS scheduler that
// tests/services/cups.sh starts for the test run keeps every job of its capture queue as a
// file, and has a queue that refuses jobs and one that is paused (Spooler). The tests that stop
// or end a scheduler have one of their own (Faults), with a clock of the window's gaps, Esc on
// the progress window, and a try to take the printer from under its wait.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "BreakingScheduler.h"
#include "PrintTestSupport.h"
#include "PrivateScheduler.h"
#include "common/Database.h"
#include "common/Globals.h"
#include "common/Indicator.h"
#include "printing/PrintRequests.h"
#include "printing/SelPrinter.h"
#include "records/History.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

namespace bw::test {

// What the file holds as text, trimmed; "" when it cannot be read.
QString ReadText(const QString& path);
// The captured job whose title is `title`, once the capture backend has put its data in
// place (it renames each file into place whole); "" when none came within `seconds`.
QString WaitForJob(const QString& dir, const QString& title, int seconds);
// What the scheduler says of its queues and jobs and the end of its error log, for a job
// that did not arrive.
std::string SchedulerReport(const QString& dir);

// A cheque format of its own paper, named anew for each test so that its jobs are told apart
// in the capture folder the tests share.
class Spooler : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        const QString error = qEnvironmentVariable("BW_CUPS_ERROR");
        if (!error.isEmpty())
            FAIL() << "the private CUPS scheduler for the tests is not running: "
                   << error.toStdString();
        queue = qEnvironmentVariable("BW_CUPS_QUEUE");
        dir = qEnvironmentVariable("BW_CUPS_CAPTURE_DIR");
        if (queue.isEmpty() || dir.isEmpty())
            GTEST_SKIP() << "no spooler in this run; ./test.sh starts one (tests/services/cups.sh)";
        ASSERT_TRUE(PrinterNames().contains(queue)) << "the capture queue is not listed by Qt";
        NewChequeFormat();
    }
    // A cheque format of its own paper and name, shown, its one box filled; the jobs of each
    // such format are told apart in the capture folder the tests share.
    void NewChequeFormat() {
        // Tests started side by side may start in the same millisecond.
        format = QStringLiteral("支票%1_%2_%3")
                     .arg(QDateTime::currentMSecsSinceEpoch())
                     .arg(QCoreApplication::applicationPid())
                     .arg(++formats_);
        NewFormat(format, 241, 93);
        AddBox({.kind = 0, .caption = "收款人", .x = 20, .y = 30, .w = 80});
        Show();
        SetBoxValue(Text(1), "SPOOLED");
        MF().mSetPaper->setChecked(true);
    }
    // Once the printer dialog is up: picks the queue, the copies typed, and presses OK.
    static void Choose(const QString& name, const QString& copies = QStringLiteral("1")) {
        InDialog([name, copies](SelPrinter* d) {
            d->COMB->setCurrentText(name);
            d->TT->setText(copies);
            d->COM_Click(0);
        });
    }
    int Bills() { return LastBillNumber(format); }
    // A queue of the test's own, its jobs kept with the capture queue's; "" when the scheduler
    // would not add it.
    QString AddQueue(const QString& name) {
        return Lpadmin({"-p", name, "-E", "-v", "bwcapture:" + dir, "-m", "raw"}) &&
                       PrinterNames().contains(name)
                   ? name
                   : QString();
    }
    static bool RemoveQueue(const QString& name) {
        return Lpadmin({"-x", name}) && !PrinterNames().contains(name);
    }
    // A queue of the test's own that takes the label pages before `page` (as HS1 counts) and
    // is set to refuse jobs (reason "维修中") as that page is shown, as an administrator stops a
    // queue in the middle of a command; "" when the scheduler would not add it. The queue is
    // stopped once the jobs it took are done, whose end would replace the reason.
    QString QueueRefusingFromPage(int page) {
        // Tests started side by side may start in the same millisecond.
        const QString name = AddQueue(QStringLiteral("bellweft-refusing-from-%1-%2-%3")
                                          .arg(page)
                                          .arg(QDateTime::currentMSecsSinceEpoch())
                                          .arg(QCoreApplication::applicationPid()));
        if (name.isEmpty()) return name;
        added_ << name;
        QObject::connect(MF().HS1, &QScrollBar::valueChanged, &watches_, [name, page](int shown) {
            if (shown != page) return;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 60'000 && !Lpstat({"-o", name}).isEmpty()) QThread::msleep(50);
            QProcess::execute("cupsreject", {"-r", "维修中", name});
        });
        return name;
    }
    void TearDown() override {
        for (const QString& name : added_) Lpadmin({"-x", name});
        LabelFixture::TearDown();
    }
    // What lpstat says, given half a minute.
    static QString Lpstat(const QStringList& arguments) {
        QProcess lpstat;
        lpstat.start("lpstat", arguments);
        lpstat.waitForFinished(30'000);
        return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
    }
    // The scheduler's administration tool, given half a minute.
    static bool Lpadmin(const QStringList& arguments) {
        QProcess lpadmin;
        lpadmin.start("lpadmin", arguments);
        return lpadmin.waitForFinished(30'000) && lpadmin.exitStatus() == QProcess::NormalExit &&
               lpadmin.exitCode() == 0;
    }
    // The jobs titled with the format's name whose data reached the capture folder (or
    // `capture`), by their numbers (the order the scheduler took them in).
    std::map<int, QString> Jobs(const QString& capture = QString()) const {
        std::map<int, QString> jobs;
        const QDir folder(capture.isEmpty() ? dir : capture);
        for (const QString& t : folder.entryList({"job-*.title"}, QDir::Files)) {
            const QString stem = folder.filePath(t.chopped(int(qstrlen(".title"))));
            if (ReadText(stem + ".title") == format && QFile::exists(stem + ".data"))
                jobs[t.mid(4).chopped(int(qstrlen(".title"))).toInt()] = stem + ".data";
        }
        return jobs;
    }
    void Batch(const QStringList& names) {
        std::vector<QStringList> records;
        for (const QString& name : names) records.push_back({name});
        FillBatch({1}, records);
    }
    // A bill and then a batch of two on the queue: neither goes out nor stays in the history,
    // and each time the clerk is told `told`.
    void NothingRecorded(const QString& name, const QString& told) {
        ScriptedAnswers answers;
        Choose(name);
        EXPECT_FALSE(PrintBill(true, true));
        EXPECT_TRUE(answers.lastMessage().startsWith(told + "，单据没有打印，也没有记入历史记录"))
            << answers.lastMessage().toStdString();
        EXPECT_EQ(Bills(), 0);

        Batch({"甲", "乙"});
        Choose(name);
        PrintBatchBills();
        EXPECT_EQ(answers.lastMessage(), told + "，本批单据没有打印，也没有记入历史记录！");
        EXPECT_EQ(Bills(), 0);
        EXPECT_EQ(WaitForJob(dir, format, 0), "");
    }

    QString queue, dir, format;

private:
    QStringList added_;
    QObject watches_;
    int formats_ = 0;
};

// ---- A scheduler that stops or ends during the hand-over ---------------------------------

// The longest time the window thread went without serving its events, from the moment the
// fault struck (Strike(), from any thread) to Stop(); a timer looks every 20 ms.
class EventGaps {
public:
    EventGaps() {
        clock_.start();
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }
    void Strike() { struck_ = clock_.elapsed(); }
    bool Struck() const { return struck_ >= 0; }
    qint64 SinceStrike() const { return Struck() ? clock_.elapsed() - struck_ : 0; }
    qint64 Stop() {
        Look();
        timer_.stop();
        return longest_;
    }

private:
    void Look() {
        const qint64 now = clock_.elapsed(), from = struck_;
        if (from >= 0) longest_ = std::max(longest_, now - std::max(last_, from));
        last_ = now;
    }
    QElapsedTimer clock_;
    QTimer timer_;
    std::atomic<qint64> struck_{-1};
    qint64 last_ = 0, longest_ = 0;
};

// Esc on the progress window once the fault has struck `afterMs` ago; Pressed() tells what
// the window's caption was then.
class EscOnProgress {
public:
    EscOnProgress(const EventGaps& gaps, int afterMs) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, &gaps, afterMs] {
            Indicator* window = ProgressWindow();
            if (!window || !window->isVisible() || gaps.SinceStrike() < afterMs) return;
            caption_ = window->LBL->text();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &esc);
            timer_.stop();
        });
        timer_.start();
    }
    QString Pressed() const { return caption_; }

private:
    QTimer timer_;
    QString caption_;
};

class Faults : public Spooler {
protected:
    void SetUp() override {
        Spooler::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(own.Error(), "");
        // A stopped process of this run's process group is woken (SIGHUP, SIGCONT) once the
        // group is left orphaned: the scheduler a test stops has a session of its own.
        ASSERT_NE(getsid(pid_t(own.Pid())), getsid(0));
        qputenv("BW_CUPS_WAIT_SECONDS", "2");
    }
    void TearDown() override {
        qunsetenv("BW_CUPS_WAIT_SECONDS");
        Spooler::TearDown();
    }
    // A bill printed on the own scheduler's queue through a proxy that does `fault` at `at`.
    bool PrintWith(BreakingScheduler::At at, std::function<void()> fault) {
        BreakingScheduler proxy(own.Socket(), at, std::move(fault));
        EXPECT_TRUE(proxy.Listening());
        Choose(own.Queue());
        const bool printed = PrintBill(true, true);
        EXPECT_EQ(proxy.Broken(), 1);
        return printed;
    }
    // The deadline over a print or question of the test that waits on the own scheduler,
    // `boundMs` being what the test lets it take (see Deadline); the scheduler is let go on
    // at its expiry, so that it ends with the test program.
    Deadline Within(qint64 boundMs, const QString& what) const {
        return Deadline(boundMs, what, [scheduler = &own] { scheduler->Signal(SIGCONT); });
    }
    QString Unknown(const QString& cause) const {
        return "打印任务已交给打印机“" + own.Queue() + "”，但" + cause + "，不知道它是否收到了，";
    }
    // While the printer waits on the scheduler (from 300 ms after the fault struck), the window
    // is asked to begin another document on it and to switch to the PDF file printer; both must
    // be refused, so that nothing takes the printer from under its wait. What a print refused
    // there does on its way out (names its document, sets its page, drops its document) leaves
    // the document under way as it is.
    class Meddling {
    public:
        explicit Meddling(const EventGaps& gaps) {
            timer_.setInterval(50);
            QObject::connect(&timer_, &QTimer::timeout, [this, &gaps] {
                if (asked_ || gaps.SinceStrike() < 300) return;
                asked_ = true;
                Printer& printer = CurrentPrinter();
                printer.SetDocName(QStringLiteral("另一份"));
                printer.SetOrientation(kLandscape);
                started_ = printer.StartDoc();
                printer.KillDoc();
                switched_ = SelectPrinter(kPdfPrinterName);
            });
            timer_.start();
        }
        void ExpectRefused() const {
            EXPECT_TRUE(asked_);
            EXPECT_FALSE(started_);
            EXPECT_FALSE(switched_);
        }

    private:
        QTimer timer_;
        bool asked_ = false, started_ = true, switched_ = true;
    };

    PrivateScheduler own;
};

}  // namespace bw::test
