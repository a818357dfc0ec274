// The scheduler faulted at the very call the program makes while it prints: the stand-in in
// front of libcups (CupsShim.h) stops or ends the test's own scheduler at the entry of a
// chosen call, the nth of its kind, whatever thread makes it. At every call of a bill's and a
// batch's print the wait ends within the bound (or 1 s after Esc) while the window serves its
// events; the clerk is told by the rule (recorded only when the document went whole), and
// nothing more is sent once the scheduler goes on. Qt's first look at a printer is held off
// the window's thread; a document the scheduler never started is not recorded. Every wait of
// the printer choice ends at once on the clerk's 取消, Esc or close, and so does a connection
// to a host that never answers.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPushButton>
#include <QThread>
#include <csignal>
#include <string>
#include <vector>

#include "CupsShim.h"
#include "SpoolerFixture.h"
#include "platform/PrintDevices.h"
#include "printing/LabelSettings.h"
#include "store/TextBox.h"

using namespace bw;
using namespace bw::test;

namespace {

qint64 MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The calls made from `from` on that entered after `ms` (CLOCK_MONOTONIC), by name.
QStringList CallsAfter(std::size_t from, qint64 ms) {
    QStringList names;
    for (const BwCupsCall& call : CallsFrom(from))
        if (call.ms > ms) names << QString::fromLatin1(call.function);
    return names;
}

// What arrives at the queue once the scheduler goes on.
enum class Arrives { Nothing, TheJob, MaybeTheJob };

// One point of the print where the scheduler stops.
struct Stop {
    const char* name;
    const char* function;
    int operation;
    int nth;
    bool sentWhole;  // the document has gone whole by then: it may print
    bool question;   // a question of how the printer stands (else the hand-over's)
    // A document sent whole before the scheduler said to go on with it (stopped at its start)
    // is dropped by the scheduler once it finds the connection gone; one it was reading prints.
    Arrives after;
};

const Stop kStops[] = {
    {"ConnectOfTheFirstQuestion", "httpConnect2", 0, 1, false, true, Arrives::Nothing},
    {"FirstQuestion", "cupsDoRequest", IPP_OP_GET_PRINTER_ATTRIBUTES, 1, false, true,
     Arrives::Nothing},
    {"QuestionBeforeTheHandOver", "cupsDoRequest", IPP_OP_GET_PRINTER_ATTRIBUTES, 2, false, true,
     Arrives::Nothing},
    {"CreateJob", "cupsDoRequest", IPP_OP_CREATE_JOB, 1, false, false, Arrives::Nothing},
    {"StartDocument", "cupsStartDocument", 0, 1, true, false, Arrives::MaybeTheJob},
    {"WriteRequestData", "cupsWriteRequestData", 0, 1, true, false, Arrives::TheJob},
    {"GetResponse", "cupsGetResponse", 0, 1, true, false, Arrives::TheJob},
    {"AskForTheJob", "cupsDoRequest", IPP_OP_GET_JOB_ATTRIBUTES, 1, true, false, Arrives::TheJob},
};

class StoppedAt : public Faults {
protected:
    void SetUp() override {
        Faults::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cupsSetServer(own.Socket().toUtf8().constData());
    }
    void TearDown() override {
        own.Signal(SIGCONT);
        cupsSetServer(nullptr);
        Faults::TearDown();
    }
    // Prints the bill shown (or, with `batch`, a batch of two) on the own queue, the scheduler
    // stopped at `stop` once the choice is made; the time from the stop to the print's end.
    qint64 PrintStoppedAt(const Stop& stop, bool batch, EventGaps& gaps) {
        std::unique_ptr<StrikeAt> strike;
        InDialog([&](SelPrinter* d) {
            d->COMB->setCurrentText(own.Queue());
            d->TT->setText("1");
            d->COM_Click(0);
            strike = std::make_unique<StrikeAt>(stop.function, stop.operation, stop.nth, [&] {
                gaps.Strike();
                own.Signal(SIGSTOP);
            });
        });
        if (batch) {
            Batch({"甲", "乙"});
            PrintBatchBills();
        } else {
            EXPECT_FALSE(PrintBill(true, true));
        }
        EXPECT_TRUE(strike && strike->Struck()) << stop.name;
        return gaps.SinceStrike();
    }
    // What the clerk is told when the print stopped at `stop` for `cause`.
    QString Told(const Stop& stop, bool batch, const QString& cause) const {
        const QString printer = "打印机“" + own.Queue() + "”";
        if (stop.sentWhole) {
            const QString kept = batch
                                     ? "第1至第2号单据（共2张）可能没有打印出来。它们已记入历史记录"
                                     : "第1号单据可能没有打印出来。它已记入历史记录";
            return Unknown(stop.operation == IPP_OP_GET_JOB_ATTRIBUTES ? "打印服务没有应答"
                                                                       : cause) +
                   kept + "，编号不会再用；如果没有打印出来，可以在历史记录中重新打印！";
        }
        return (stop.question ? printer + "不能打印：" : "打印任务没有交到" + printer + "：") +
               cause +
               (batch ? "，本批单据没有打印，也没有记入历史记录！"
                      : "，单据没有打印，也没有记入历史记录！");
    }
    // Once the scheduler goes on: a document that went whole prints, nothing else arrives.
    void ExpectOnceItGoesOn(const Stop& stop) {
        own.Signal(SIGCONT);
        if (stop.after == Arrives::TheJob)
            EXPECT_FALSE(WaitForJob(own.CaptureDir(), format, 60).isEmpty());
        else if (stop.after == Arrives::Nothing)
            EXPECT_EQ(WaitForJob(own.CaptureDir(), format, 3), "");
        else
            QThread::msleep(2000);
        EXPECT_LE(Jobs(own.CaptureDir()).size(), 1u);
    }
};

// A bill, or a batch of two, printed with the scheduler stopped at each call in turn, each
// print on a format of its own so that its jobs and bills are told apart from the others'.
class EveryCall : public StoppedAt, public ::testing::WithParamInterface<bool> {};

// The bound ends the wait: the print returns within it and 2 s more, the window serving its
// events, and no call follows once the scheduler goes on.
TEST_P(EveryCall, TheWaitEndsWithinTheBound) {
    const bool batch = GetParam();
    qputenv("BW_CUPS_WAIT_SECONDS", "3");
    for (const Stop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        NewChequeFormat();
        ScriptedAnswers answers;
        EventGaps gaps;
        const std::size_t before = CallsSoFar();
        qint64 took = 0;
        {
            const Deadline deadline =
                Within(3000 + 2000, QString("the print stopped at ") + stop.name);
            took = PrintStoppedAt(stop, batch, gaps);
        }
        const qint64 ended = MonotonicMs();
        EXPECT_LT(took, 3000 + 2000);
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_EQ(answers.lastMessage(), Told(stop, batch, "打印服务没有应答"));
        EXPECT_EQ(Bills(), stop.sentWhole ? (batch ? 2 : 1) : 0);
        EXPECT_FALSE(ProgressRunning());
        ExpectOnceItGoesOn(stop);
        EXPECT_EQ(CallsAfter(before, ended), QStringList());
    }
}

// Esc 2 s into the wait ends it within 1 s; nothing is asked or sent after it.
TEST_P(EveryCall, EscEndsTheWaitAtOnce) {
    const bool batch = GetParam();
    qputenv("BW_CUPS_WAIT_SECONDS", "30");
    for (const Stop& stop : kStops) {
        SCOPED_TRACE(stop.name);
        NewChequeFormat();
        ScriptedAnswers answers;
        EventGaps gaps;
        EscOnProgress esc(gaps, 2000);
        const std::size_t before = CallsSoFar();
        qint64 took = 0;
        {
            const Deadline deadline =
                Within(2000 + 1000, QString("the print stopped at ") + stop.name);
            took = PrintStoppedAt(stop, batch, gaps);
        }
        const qint64 ended = MonotonicMs();
        EXPECT_FALSE(esc.Pressed().isEmpty());
        EXPECT_GE(took, 2000);
        EXPECT_LT(took, 2000 + 1000);
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_EQ(answers.lastMessage(), Told(stop, batch, "已取消等待打印服务"));
        EXPECT_EQ(Bills(), stop.sentWhole ? (batch ? 2 : 1) : 0);
        EXPECT_FALSE(ProgressRunning());
        ExpectOnceItGoesOn(stop);
        EXPECT_EQ(CallsAfter(before, ended - 1000), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(BillAndBatch, EveryCall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Batch" : "Bill");
                         });

// The first print of a session on a system printer: Qt's look at it, stopped, neither holds
// the window nor the print past the bound; nothing is printed or recorded, and the window's
// thread makes no call of libcups that reaches the scheduler.
TEST_F(StoppedAt, QtsFirstLookAtThePrinterIsHeldOffTheWindow) {
    qputenv("BW_CUPS_WAIT_SECONDS", "3");
    ScriptedAnswers answers;
    EventGaps gaps;
    const std::size_t before = CallsSoFar();
    StrikeAt strike("cupsGetNamedDest", 0, 1, [&] {
        gaps.Strike();
        own.Signal(SIGSTOP);
    });
    Choose(own.Queue());
    {
        const Deadline deadline = Within(3000 + 2000, "the first print on the printer");
        EXPECT_FALSE(PrintBill(true, true));
    }
    EXPECT_TRUE(strike.Struck());
    EXPECT_LT(gaps.SinceStrike(), 3000 + 2000);
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_EQ(answers.messages(),
              QStringList{"打印机“" + own.Queue() + "”不能打印：打印服务没有应答！"});
    EXPECT_EQ(Bills(), 0);
    EXPECT_NE(CurrentPrinter().DeviceName(), own.Queue());
    for (const BwCupsCall& call : CallsFrom(before)) {
        if (call.windowThread) {
            EXPECT_STREQ(call.server, "/nonexistent/bellweft-no-scheduler") << call.function;
        }
    }
    // The look given up goes on once the scheduler does, and ends by itself.
    own.Signal(SIGCONT);
    QThread::msleep(500);
    EXPECT_EQ(WaitForJob(own.CaptureDir(), format, 2), "");
}

// The scheduler ends as Qt looks the printer up: the service is named, not the printer as
// gone.
TEST_F(StoppedAt, ASchedulerEndedAsQtLooksThePrinterUpIsTheServicesTrouble) {
    StrikeAt strike("cupsGetNamedDest", 0, 1, [&] {
        own.Signal(SIGKILL);
        own.WaitForEnd(10'000);
    });
    const Deadline deadline = Within(2000 + 2000, "the printer opened");
    QString why;
    EXPECT_FALSE(SelectPrinter(own.Queue(), &why));
    EXPECT_TRUE(strike.Struck());
    EXPECT_EQ(why, "打印机“" + own.Queue() + "”不能打印：无法连接打印服务");
}

// The scheduler ends as the document starts (it answers the start with an HTTP error): no
// byte of the document went, so nothing is recorded and the clerk is told it did not print,
// for a bill, a batch and a page of numbered labels.
TEST_F(StoppedAt, ADocumentTheSchedulerNeverStartedIsNotRecorded) {
    const QString told = "打印任务没有交到打印机“" + own.Queue() + "”：打印服务在接收任务时中断";
    const auto ended = [this] {
        own.Signal(SIGTERM);
        own.WaitForEnd(10'000);
    };
    ScriptedAnswers answers;
    {
        const Deadline deadline = Within(10'000 + 2000, "the bill");
        StrikeAt strike("cupsStartDocument", 0, 1, ended);
        Choose(own.Queue());
        EXPECT_FALSE(PrintBill(true, true));
        EXPECT_TRUE(strike.Struck());
        EXPECT_EQ(answers.lastMessage(), told + "，单据没有打印，也没有记入历史记录！");
        EXPECT_EQ(Bills(), 0);
    }
    for (const int kind : {1, 2}) {
        SCOPED_TRACE(kind == 1 ? "batch" : "label page");
        PrivateScheduler again;
        ASSERT_EQ(again.Error(), "");
        cupsSetServer(again.Socket().toUtf8().constData());
        StrikeAt strike("cupsStartDocument", 0, 1, [&again] {
            again.Signal(SIGTERM);
            again.WaitForEnd(10'000);
        });
        const Deadline deadline = Within(10'000 + 2000, kind == 1 ? "the batch" : "the label page");
        const QString toldAgain =
            "打印任务没有交到打印机“" + again.Queue() + "”：打印服务在接收任务时中断";
        if (kind == 1) {
            Batch({"甲", "乙"});
            Choose(again.Queue());
            PrintBatchBills();
            EXPECT_EQ(answers.lastMessage(),
                      toldAgain + "，本批单据没有打印，也没有记入历史记录！");
        } else {
            AddBox({.kind = 0, .caption = "编号", .x = 120, .y = 30, .w = 60, .cash = 122});
            Show();
            Text(2)->SetText("L-0001");
            BuildLabelPage();
            Batch({"甲", "乙"});
            SetSheet(2, 1, 200, 50);
            Choose(again.Queue());
            CB_Click(15);
            EXPECT_EQ(answers.lastMessage(),
                      toldAgain + "，第1页标签没有打印，也没有记入历史记录！");
            EXPECT_EQ(Text(2)->Text(), "L-0001");
        }
        EXPECT_TRUE(strike.Struck());
        EXPECT_EQ(Bills(), 0);
        cupsSetServer(own.Socket().toUtf8().constData());
    }
}

// While the printer waits on the scheduler, which answers (a wait put into the call, the
// scheduler running), the window is asked to begin another document on it and to switch to
// the PDF file printer: only the printer's own guard stops either, at a question and at the
// hand-over alike.
TEST_F(StoppedAt, NoOtherDocumentBeginsOnAPrinterThatWaits) {
    for (const Stop& stop : {kStops[1], kStops[6]}) {
        SCOPED_TRACE(stop.name);
        const Deadline deadline = Within(1500 + 2000, "the print");
        ScriptedAnswers answers;
        EventGaps gaps;
        const Meddling meanwhile(gaps);
        std::unique_ptr<StrikeAt> strike;
        InDialog([&](SelPrinter* d) {
            d->COMB->setCurrentText(own.Queue());
            d->COM_Click(0);
            strike = std::make_unique<StrikeAt>(stop.function, stop.operation, stop.nth, [&] {
                gaps.Strike();
                QThread::msleep(1500);
            });
        });
        EXPECT_TRUE(PrintBill(true, true)) << answers.lastMessage().toStdString();
        EXPECT_TRUE(strike && strike->Struck());
        meanwhile.ExpectRefused();
        EXPECT_EQ(CurrentPrinter().DeviceName(), own.Queue());
    }
    EXPECT_EQ(Bills(), 2);
    // Both went out under the bill's name.
    QElapsedTimer clock;
    clock.start();
    while (Jobs(own.CaptureDir()).size() < 2 && clock.elapsed() < 20'000) QThread::msleep(100);
    EXPECT_EQ(Jobs(own.CaptureDir()).size(), 2u);
}

// A batch waits for the scheduler's answer to its question before the hand-over (held 3 s,
// the scheduler running); 1 s in, the bill shown and then the label pages are printed on the
// same queue. Both prints are refused as the printer waits, and nothing of the batch is
// touched: once the answer comes the batch goes out whole, as one job, and is recorded;
// nothing else is printed.
TEST_F(StoppedAt, ASecondPrintRefusedDuringABatchsWaitLeavesTheBatchWhole) {
    ScriptedAnswers answers;
    EventGaps gaps;
    BuildLabelPage();
    Batch({"甲", "乙"});
    SetSheet(2, 1, 200, 50);
    std::unique_ptr<StrikeAt> strike;
    InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(own.Queue());
        d->COM_Click(0);
        const Stop& stop = kStops[2];
        strike = std::make_unique<StrikeAt>(stop.function, stop.operation, stop.nth, [&] {
            gaps.Strike();
            QThread::msleep(3000);
        });
    });
    int second = -1;
    QStringList toldThen;
    QTimer meanwhile;
    meanwhile.setInterval(50);
    QObject::connect(&meanwhile, &QTimer::timeout, [&] {
        if (!gaps.Struck() || gaps.SinceStrike() < 1000) return;
        meanwhile.stop();
        Choose(own.Queue());
        second = PrintBill(true, true) ? 1 : 0;
        Choose(own.Queue());
        CB_Click(15);
        toldThen = answers.messages();
    });
    meanwhile.start();
    QElapsedTimer clock;
    clock.start();
    PrintBatchBills();
    EXPECT_LT(clock.elapsed(), 3 * (3000 + 2000));
    EXPECT_TRUE(strike && strike->Struck());
    EXPECT_EQ(second, 0);
    const QString waits = "打印机“" + own.Queue() + "”正在等待打印服务的应答，请稍后再打印，";
    EXPECT_EQ(
        toldThen.join('\n').toStdString(),
        (waits + "单据没有打印，也没有记入历史记录！\n" + waits + "标签没有打印！").toStdString());
    EXPECT_EQ(answers.messages().join('\n').toStdString(), toldThen.join('\n').toStdString());
    EXPECT_EQ(Bills(), 2);
    EXPECT_FALSE(WaitForJob(own.CaptureDir(), format, 20).isEmpty());
    QThread::msleep(1000);
    EXPECT_EQ(Jobs(own.CaptureDir()).size(), 1u);
}

// The program quits while a question waits on a stopped service, so that no event loop runs
// any more: the wait is given up at once, and it does not spin meanwhile.
TEST_F(StoppedAt, AWaitAsTheProgramQuitsEndsWithoutSpinning) {
    qputenv("BW_CUPS_WAIT_SECONDS", "30");
    own.Signal(SIGSTOP);
    QCoreApplication::exit();
    const auto cpuMs = [] {
        rusage used{};
        getrusage(RUSAGE_SELF, &used);
        return qint64(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000 +
               (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1000;
    };
    const qint64 cpuBefore = cpuMs();
    QElapsedTimer clock;
    clock.start();
    const Deadline deadline = Within(3000, "the question");
    QString why;
    EXPECT_EQ(Devices().stand(own.Queue(), &why, {}), PrinterStand::NoService);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_LT(cpuMs() - cpuBefore, 300);
    EXPECT_EQ(why, "打印机“" + own.Queue() + "”不能打印：已取消等待打印服务");
}

// ---- The clerk's word during the printer choice's waits ----------------------------------

// One wait of the printer choice where the scheduler stops: the question about the printer
// picked, or one of those at 确定 (the list asked again, the scheduler's answer and Qt's look
// as the printer is opened, the test that the printer in use can take a job).
struct ChoiceStop {
    const char* name;
    const char* function;
    int operation;
    bool atOk;
    bool inUse;  // the queue is the printer in use already
};

const ChoiceStop kChoiceStops[] = {
    {"ThePickedPrintersQuestion", "cupsDoRequest", IPP_OP_GET_PRINTER_ATTRIBUTES, false, false},
    {"TheListAtOk", "cupsDoRequest", IPP_OP_CUPS_GET_PRINTERS, true, false},
    {"TheSchedulersAnswerAtOk", "cupsDoRequest", IPP_OP_GET_PRINTER_ATTRIBUTES, true, false},
    {"QtsFirstLookAtOk", "cupsGetNamedDest", 0, true, false},
    {"TheTestAtOk", "cupsDoRequest", IPP_OP_GET_PRINTER_ATTRIBUTES, true, true},
};

enum class ClerkSays { Cancel, Esc, Close };

// 取消, Esc or the window's close 2 s into each wait closes the choice within half a second
// (a wait that missed the word would end only at the bound of 6 s): nothing is said, printed or
// recorded, and nothing reaches the queue once the scheduler goes on.
TEST_F(StoppedAt, EveryWaitOfThePrinterChoiceEndsAtTheClerksWord) {
    qputenv("BW_CUPS_WAIT_SECONDS", "6");
    for (const ChoiceStop& stop : kChoiceStops) {
        for (const ClerkSays says : {ClerkSays::Cancel, ClerkSays::Esc, ClerkSays::Close}) {
            // The window's close, which works as 取消 does, once: at Qt's look.
            if (says == ClerkSays::Close && stop.function != std::string("cupsGetNamedDest"))
                continue;
            SCOPED_TRACE(std::string(stop.name) + (says == ClerkSays::Cancel ? " 取消"
                                                   : says == ClerkSays::Esc  ? " Esc"
                                                                             : " close"));
            // Else the printer is opened anew at 确定, with Qt's look at it as in a first print.
            ASSERT_TRUE(SelectPrinter(stop.inUse ? own.Queue() : kPdfPrinterName));
            ScriptedAnswers answers;
            EventGaps gaps;
            qint64 saidAt = -1, closedAt = -1;
            QTimer clerk;
            clerk.setInterval(20);
            QObject::connect(&clerk, &QTimer::timeout, [&] {
                SelPrinter* d = SelPrinter::Current();
                if (!d || !d->isVisible() || gaps.SinceStrike() < 2000) return;
                clerk.stop();
                QObject::connect(d, &QDialog::finished, [&] { closedAt = gaps.SinceStrike(); });
                saidAt = gaps.SinceStrike();
                if (says == ClerkSays::Cancel) {
                    d->COM[1]->click();
                } else if (says == ClerkSays::Esc) {
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(d, &esc);
                } else {
                    d->close();
                }
            });
            clerk.start();
            std::unique_ptr<StrikeAt> strike;
            InDialog([&](SelPrinter* d) {
                d->COMB->setCurrentText(stop.atOk ? own.Queue() : kPdfPrinterName);
                strike = std::make_unique<StrikeAt>(stop.function, stop.operation, 1, [&] {
                    gaps.Strike();
                    own.Signal(SIGSTOP);
                });
                if (stop.atOk)
                    d->COM_Click(0);
                else
                    d->COMB->setCurrentText(own.Queue());
            });
            EXPECT_FALSE(PrintBill(true, true));
            ASSERT_TRUE(strike && strike->Struck());
            EXPECT_GE(saidAt, 2000);
            EXPECT_GE(closedAt, saidAt);
            EXPECT_LT(closedAt - saidAt, 500);
            EXPECT_LT(gaps.Stop(), 1000);
            EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
            EXPECT_EQ(ChosenItem, "");
            EXPECT_FALSE(ProgressRunning());
            EXPECT_EQ(Bills(), 0);
            own.Signal(SIGCONT);
        }
    }
    EXPECT_EQ(WaitForJob(own.CaptureDir(), format, 2), "");
}

// A host on 127.0.0.1 that listens and never answers: it takes the connection and reads
// nothing, or, its queue of connections filled first, never completes a new one.
class SilentHost {
public:
    explicit SilentHost(bool full) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
            ::listen(fd_, full ? 0 : 16) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return;
        port_ = ntohs(at.sin_port);
        // Connections nobody accepts, until one is not completed.
        for (bool completed = full; completed && fillers_.size() < 64;) {
            const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (c < 0) break;
            fillers_.push_back(c);
            ::connect(c, reinterpret_cast<sockaddr*>(&at), sizeof at);
            pollfd out{c, POLLOUT, 0};
            completed = ::poll(&out, 1, 300) != 0;
            filled_ = !completed;
        }
        ready_ = !full || filled_;
    }
    ~SilentHost() {
        for (const int c : fillers_) ::close(c);
        if (fd_ >= 0) ::close(fd_);
    }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;
    bool Ready() const { return ready_; }
    QByteArray Server() const { return "127.0.0.1:" + QByteArray::number(port_); }

private:
    int fd_;
    int port_ = 0;
    bool filled_ = false, ready_ = false;
    std::vector<int> fillers_;
};

// The clerk gives up 2 s into a question to a remote scheduler whose host never answers: the
// wait ends within a second, in the connection itself when it is never completed.
TEST(SchedulerConnection, AGiveUpEndsTheWaitForAHostThatNeverAnswers) {
    qputenv("BW_CUPS_WAIT_SECONDS", "6");
    for (const bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "taken, never answered" : "never completed");
        SilentHost host(!completed);
        ASSERT_TRUE(host.Ready());
        cupsSetServer(host.Server().constData());
        const std::size_t before = CallsSoFar();
        QElapsedTimer clock;
        clock.start();
        QString why;
        const PrinterStand stand =
            Devices().stand("远方", &why, [&clock] { return clock.elapsed() >= 2000; });
        const qint64 took = clock.elapsed();
        cupsSetServer(nullptr);
        EXPECT_EQ(stand, PrinterStand::NoService);
        EXPECT_LT(took, 2000 + 1000);
        EXPECT_EQ(why, "打印机“远方”不能打印：已取消等待打印服务");
        QStringList called;
        for (const BwCupsCall& call : CallsFrom(before))
            called << QString::fromLatin1(call.function) + "@" + QString::fromUtf8(call.server);
        EXPECT_EQ(called.value(0), "httpConnect2@127.0.0.1");
        EXPECT_EQ(called.size() > 1, completed) << called.join(", ").toStdString();
    }
    qunsetenv("BW_CUPS_WAIT_SECONDS");
}

}  // namespace
