// The main window closed while a print waits on a print service that has stopped: the wait is
// given up as Esc gives it up, the clerk is told by the rule, and the program ends within 2 s of
// the close, its event loop served as the real program's is. And Qt's look at a printer given
// up (the bound ran out), its answer let go just before the program's end, during it or after
// it would have taken Qt down: the program ends within a second, well and with its lock file
// removed, every time. The program runs in a child
// process of its own on the test's data folder, printing on the test's own scheduler, which the
// stand-in in front of libcups (tests/printing/CupsShim.h) stops at the entry of a call; the
// history it leaves is read afterwards.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CupsShim.h"
#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "PrivateScheduler.h"
#include "platform/Grid.h"
#include "printing/SelPrinter.h"
#include "shell/Startup.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

qint64 MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// When the child lets Qt's look at the printer, held off the window's thread and given up, have
// its answer: not at all (the scheduler stopped at the point instead), just before the window
// closes, as the application is about to quit, or once the application object is gone.
enum class LetGo { NoLook, BeforeTheClose, AsItQuits, AfterQtsEnd };

// Where the child stops the scheduler: a call of libcups, its IPP operation (0: any) and the
// how-manieth of its kind after the printer is chosen (or, `atOk`, from 确定 of the printer
// choice on, whose test of the printer then waits); whether it prints a batch; whether the
// document has gone whole there (its bills then stay recorded); when a look held is let go.
struct Point {
    const char* name;
    const char* function;
    int operation;
    int nth;
    bool batch;
    bool sentWhole;
    bool atOk = false;
    LetGo letGo = LetGo::NoLook;
};

void PrintTo(const Point& point, std::ostream* out) {
    *out << point.name;
}

const Point kPoints[] = {
    {"FirstQuestion_Bill", "cupsDoRequest", 0x000B, 1, false, false},
    {"CreateJob_Bill", "cupsDoRequest", 0x0005, 1, false, false},
    {"GetResponse_Bill", "cupsGetResponse", 0, 1, false, true},
    {"FirstQuestion_Batch", "cupsDoRequest", 0x000B, 1, true, false},
    {"CreateJob_Batch", "cupsDoRequest", 0x0005, 1, true, false},
    {"GetResponse_Batch", "cupsGetResponse", 0, 1, true, true},
    {"TheChoicesTestAtOk_Bill", "cupsDoRequest", 0x000B, 1, false, false, true},
    {"LookLetGoBeforeTheClose_Bill", "cupsGetNamedDest", 0, 1, false, false, false,
     LetGo::BeforeTheClose},
    {"LookLetGoAsItQuits_Bill", "cupsGetNamedDest", 0, 1, false, false, false, LetGo::AsItQuits},
    {"LookLetGoAfterQtsEnd_Bill", "cupsGetNamedDest", 0, 1, false, false, false,
     LetGo::AfterQtsEnd},
};

// The child's hold on Qt's looks, never destroyed: a look may be let go at the process's exit.
test::HoldOffTheWindow* looks = nullptr;

}  // namespace

// The child: the program on the child's folder prints the bill shown (or a batch of two
// slips) on the queue, the scheduler stopped at the point the parent named; 1 s into the
// wait the main window is closed. The program's event loop runs until the window is gone.
// With a look to let go, Qt's looks at the printer are held off the window's thread instead,
// the print returns once the bound gives its look up, and the window is closed then; the
// program ends as the real one does (EndProgram).
TEST(PrintCloseChild, DISABLED_ClosesTheWindowDuringAWait) {
    const QStringList at = qEnvironmentVariable("BW_CLOSE_AT").split(QLatin1Char(':'));
    ASSERT_EQ(at.size(), 6);
    const bool batch = at[3] == "batch";
    const bool atOk = at[4] == "ok";
    const auto letGo = LetGo(at[5].toInt());
    const pid_t scheduler = pid_t(qEnvironmentVariableIntValue("BW_CLOSE_SCHEDULER_PID"));
    const QString csv = QDir(test::ChildFolder()).filePath("slips.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("用途,小写\r\n货款1,1\r\n货款2,2\r\n");
    }
    MainWindow* w =
        Main({"bellweft", "--data-dir", test::ChildFolder()}) ? TheMainWindow() : nullptr;
    ASSERT_NE(w, nullptr);
    if (batch) test::importSlips(w, csv);
    test::ScriptedAnswers answers;
    std::unique_ptr<test::StrikeAt> strike;
    std::atomic<qint64> struck{0};
    const auto closeNow = [w] {
        std::printf("bw-closed-at %lld\n", static_cast<long long>(MonotonicMs()));
        std::fflush(stdout);
        w->close();
    };
    if (letGo != LetGo::NoLook) looks = new test::HoldOffTheWindow(at[0].toStdString());
    const auto arm = [&] {
        strike = std::make_unique<test::StrikeAt>(at[0].toStdString(), at[1].toInt(), at[2].toInt(),
                                                  [&] {
                                                      struck = MonotonicMs();
                                                      ::kill(scheduler, SIGSTOP);
                                                  });
    };
    test::InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(qEnvironmentVariable("BW_CLOSE_QUEUE"));
        if (looks) {
            d->COM_Click(0);
            return;
        }
        if (atOk) arm();
        d->COM_Click(0);
        if (!atOk) arm();
    });
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (struck == 0 || MonotonicMs() - struck < 1000) return;
        closer.stop();
        closeNow();
    });
    if (!looks) closer.start();
    if (letGo == LetGo::AsItQuits)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { looks->LetGo(); });
    if (letGo == LetGo::AfterQtsEnd)
        std::atexit([] {
            looks->LetGo();
            ::usleep(1'000'000);
        });
    QTimer::singleShot(0, w, [&] {
        w->COM_Click(batch ? 1 : 0);
        if (!looks) return;
        EXPECT_GE(looks->Held(), 1);
        if (letGo == LetGo::BeforeTheClose) looks->LetGo();
        closeNow();
    });
    QApplication::exec();
    EXPECT_TRUE(looks || (strike && strike->Struck()));
    for (const QString& message : answers.messages())
        std::printf("bw-told %s\n", message.toUtf8().constData());
    std::printf("bw-child-ok %d\n", ::testing::Test::HasFailure() ? 0 : 1);
    std::fflush(stdout);
    EndProgram(0);
}

namespace {

class PrintClose : public test::MainWindowTest, public ::testing::WithParamInterface<Point> {};

}  // namespace

TEST_P(PrintClose, TheProgramEndsSoonAfterItsWindowClosesDuringAWait) {
    const Point& point = GetParam();
    test::PrivateScheduler own;
    ASSERT_EQ(own.Error(), "");
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", own.Socket().toUtf8());
    const bool look = point.letGo != LetGo::NoLook;
    qputenv("BW_CUPS_WAIT_SECONDS", look ? "1" : "30");
    qputenv("BW_CLOSE_AT", QStringLiteral("%1:%2:%3:%4:%5:%6")
                               .arg(point.function)
                               .arg(point.operation)
                               .arg(point.nth)
                               .arg(point.batch ? "batch" : "bill")
                               .arg(point.atOk ? "ok" : "print")
                               .arg(int(point.letGo))
                               .toUtf8());
    qputenv("BW_CLOSE_SCHEDULER_PID", QByteArray::number(own.Pid()));
    qputenv("BW_CLOSE_QUEUE", own.Queue().toUtf8());
    QProcess child;
    test::StartChildTest(child, "PrintCloseChild.DISABLED_ClosesTheWindowDuringAWait",
                         folder_.path());
    for (const char* name :
         {"BW_CUPS_WAIT_SECONDS", "BW_CLOSE_AT", "BW_CLOSE_SCHEDULER_PID", "BW_CLOSE_QUEUE"})
        qunsetenv(name);
    if (server.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    // The program starts and prints up to the stop within a minute; once its window closes, it
    // has 2 s to end, and fails at three times that.
    const QRegularExpression closedAt("bw-closed-at (\\d+)\n");
    QString output;
    const QDeadlineTimer starting(60'000);
    while (!closedAt.match(output).hasMatch() && child.state() != QProcess::NotRunning &&
           !starting.hasExpired()) {
        child.waitForReadyRead(50);
        output += QString::fromUtf8(child.readAll());
    }
    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(3 * 2000);
    const qint64 endedMs = MonotonicMs();
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    output += QString::fromUtf8(child.readAll());
    own.Signal(SIGCONT);
    const QRegularExpressionMatch closed = closedAt.match(output);
    ASSERT_TRUE(closed.hasMatch()) << "the window was not closed within a minute\n"
                                   << output.toStdString();
    ASSERT_TRUE(ended) << "the program had not ended 6 s after its window closed\n"
                       << output.toStdString();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("bw-child-ok 1")) << output.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder_.path()).filePath("BWF.lock")));
    EXPECT_LT(endedMs - closed.captured(1).toLongLong(), look ? 1000 : 2000);

    // Told by the rule: bills that may have printed stay recorded and are named; others not.
    const QString told = QRegularExpression("bw-told ([^\n]*)").match(output).captured(1);
    if (look) {
        EXPECT_EQ(told, "打印机“" + own.Queue() + "”不能打印：打印服务没有应答！");
    } else if (point.atOk) {
        // The choice given up, nothing printed: the clerk may be told so, no more.
        EXPECT_TRUE(told.isEmpty() || told.contains(QString("已取消等待打印服务")))
            << told.toStdString();
    } else if (point.sentWhole) {
        EXPECT_TRUE(told.contains(QString("可能没有打印出来"))) << told.toStdString();
    } else {
        EXPECT_TRUE(told.contains(QString("已取消等待打印服务")) &&
                    told.contains(QString("没有打印，也没有记入历史记录")))
            << told.toStdString();
    }
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(historyBills(), point.sentWhole ? (point.batch ? 2 : 1) : 0);
}

INSTANTIATE_TEST_SUITE_P(BillAndBatch, PrintClose, ::testing::ValuesIn(kPoints),
                         [](const ::testing::TestParamInfo<Point>& info) {
                             return std::string(info.param.name);
                         });
