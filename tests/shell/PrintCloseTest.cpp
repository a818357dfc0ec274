// The main window closed while a print waits on a print service that has stopped: the wait is
// given up as Esc gives it up, the clerk is told by the rule, and the program ends within 2 s of
// the close, its event loop served as the real program's is. The program runs in a child
// process of its own on the test's data folder, printing on the test's own scheduler, which the
// stand-in in front of libcups (tests/printing/CupsShim.h) stops at the entry of a call; the
// history it leaves is read afterwards.

#include <signal.h>
#include <time.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>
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

// Where the child stops the scheduler: a call of libcups, its IPP operation (0: any) and the
// how-manieth of its kind after the printer is chosen (or, `atOk`, from 确定 of the printer
// choice on, whose test of the printer then waits); whether it prints a batch; whether the
// document has gone whole there (its bills then stay recorded).
struct Point {
    const char* name;
    const char* function;
    int operation;
    int nth;
    bool batch;
    bool sentWhole;
    bool atOk = false;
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
};

}  // namespace

// The child: the program on the child's folder prints the bill shown (or a batch of two
// slips) on the queue, the scheduler stopped at the point the parent named; 1 s into the
// wait the main window is closed. The program's event loop runs until the window is gone.
TEST(PrintCloseChild, DISABLED_ClosesTheWindowDuringAWait) {
    const QStringList at = qEnvironmentVariable("BW_CLOSE_AT").split(QLatin1Char(':'));
    ASSERT_EQ(at.size(), 5);
    const bool batch = at[3] == "batch";
    const bool atOk = at[4] == "ok";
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
    const auto arm = [&] {
        strike = std::make_unique<test::StrikeAt>(at[0].toStdString(), at[1].toInt(), at[2].toInt(),
                                                  [&] {
                                                      struck = MonotonicMs();
                                                      ::kill(scheduler, SIGSTOP);
                                                  });
    };
    test::InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(qEnvironmentVariable("BW_CLOSE_QUEUE"));
        if (atOk) arm();
        d->COM_Click(0);
        if (!atOk) arm();
    });
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (struck == 0 || MonotonicMs() - struck < 1000) return;
        closer.stop();
        std::printf("bw-closed-at %lld\n", static_cast<long long>(MonotonicMs()));
        std::fflush(stdout);
        w->close();
    });
    closer.start();
    QTimer::singleShot(0, w, [w, batch] { w->COM_Click(batch ? 1 : 0); });
    QApplication::exec();
    EXPECT_TRUE(strike && strike->Struck());
    for (const QString& message : answers.messages())
        std::printf("bw-told %s\n", message.toUtf8().constData());
    std::fflush(stdout);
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
    qputenv("BW_CUPS_WAIT_SECONDS", "30");
    qputenv("BW_CLOSE_AT", QStringLiteral("%1:%2:%3:%4:%5")
                               .arg(point.function)
                               .arg(point.operation)
                               .arg(point.nth)
                               .arg(point.batch ? "batch" : "bill")
                               .arg(point.atOk ? "ok" : "print")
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
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_LT(endedMs - closed.captured(1).toLongLong(), 2000);

    // Told by the rule: bills that may have printed stay recorded and are named; others not.
    const QString told = QRegularExpression("bw-told ([^\n]*)").match(output).captured(1);
    if (point.atOk) {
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
