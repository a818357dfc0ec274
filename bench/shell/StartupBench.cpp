// From the program's entry to the first painted main window, with a format of 200 boxes
// (text boxes with contents, check boxes, QR codes, lines and labels) as the last format:
// in this process, and as whole processes (start_process) beside a bare QMainWindow process
// that paints once (bare_window_process), their times and peak memory printed as ratios; the
// start also with an empty settings folder, as a clerk's first start finds it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>

#include "common/Common.h"
#include "common/Database.h"
#include "common/Schema.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "store/Canvas.h"
#include "store/MainForm.h"

#include "BenchFolder.h"
#include "ChildProcess.h"
#include "MedianReporter.h"

using namespace bw;

namespace {

const QString kFormat = QStringLiteral("二百框");

void makeFormat() {
    Transaction t;
    ExecuteSql(
        "INSERT INTO Fmt(Fmt, LBL, W, H, X, Y, Color, Mem) VALUES(?, ?, 297, 210, 10, 10, 15360, "
        "'False|False|1|0|0|0|1|False|False|￥|False|False||False|False|2|')",
        {kFormat, kWholeFormatLabel});
    for (int i = 0; i < 200; ++i) {
        // 150 text boxes, 20 check boxes, 10 QR codes, 10 lines, 10 labels.
        const int kind = i < 150 ? 0 : (i < 170 ? 1 : (i < 180 ? 2 : (i < 190 ? 3 : 4)));
        const double x = 20 + (i % 10) * 27, y = 6 + (i / 10) * 10;
        const double w = kind == 3 ? x + 20 : (kind == 2 ? 9 : 20);
        const double h = kind == 3 ? y : (kind == 2 ? 9 : 6);
        const double cash =
            kind == 0 ? (i % 5 == 0 ? 11 : (i % 7 == 0 ? 103 : 0)) : (kind == 3 ? 1 : 0);
        ExecuteSql(
            "INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, fName, fSize, Clas, Cash, RCtl, SumID, "
            "SumID1, "
            "RCtl1) VALUES(?, ?, 1, ?, ?, ?, ?, '宋体', 9, ?, ?, 0, 0, 0, 0)",
            {kFormat, QStringLiteral("框%1").arg(i), x, y, w, h, kind, cash});
        const QVariant id =
            ValueWhere("Fmt", "Fmt=? AND LBL=?", "ID", {kFormat, QStringLiteral("框%1").arg(i)});
        if (kind <= 2)
            ExecuteSql("INSERT INTO 默认(Fmt, ID, Con) VALUES(?, ?, ?)",
                       {kFormat, id,
                        kind == 1 ? QStringLiteral("1") : QStringLiteral("%1").arg(1000 + i * 37)});
    }
    ExecuteSql("UPDATE Fmt SET LBL=? WHERE Fmt=''", {kFormat});
    t.Commit();
}

// Notes the first paint of the main window's canvas.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, e);
    }
};

QStringList arguments;
std::string dataFolder, settingsFolder, emptySettingsFolder;

// One whole process from its spawn to its end at the first paint; its peak memory as a
// counter (kilobytes).
void runProcess(benchmark::State& state, const std::vector<std::string>& argv) {
    // The in-process start above keeps the data folder's lock and file open.
    ReleaseInstanceLock();
    CloseDatabase();
    long peak = 0;
    for (auto _ : state) {
        const bench::ChildRun run = bench::RunChild(argv);
        if (!run.ok) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakRssKb);
    }
    state.counters["peak_kB"] = static_cast<double>(peak);
}

void BM_StartProcess(benchmark::State& state) {
    runProcess(state, {bench::OwnFolder() + "/start_process", dataFolder, settingsFolder});
}
BENCHMARK(BM_StartProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

void BM_BareWindowProcess(benchmark::State& state) {
    runProcess(state, {bench::OwnFolder() + "/bare_window_process"});
}
BENCHMARK(BM_BareWindowProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

// For reference: the bare window showing one line of Chinese text.
void BM_BareWindowWithTextProcess(benchmark::State& state) {
    runProcess(state, {bench::OwnFolder() + "/bare_window_process", "--text"});
}
BENCHMARK(BM_BareWindowWithTextProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

// For reference: the bare window painting the first window's texts and lines itself.
void BM_BareWindowWithBillProcess(benchmark::State& state) {
    runProcess(state, {bench::OwnFolder() + "/bare_window_process", "--bill"});
}
BENCHMARK(BM_BareWindowWithBillProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5);

// The start and the bare window painting the bill one right after the other (which comes
// first alternates), so that both meet the machine alike: a process's start swings by a third
// with what else the machine does. Each pair gives its ratio, the table their median. The
// start is given `settings`: a folder, or with `empty` a folder made anew and empty before
// each start.
void startBesideBillWindow(benchmark::State& state, const std::string& settings, bool empty) {
    ReleaseInstanceLock();
    CloseDatabase();
    static int pairs = 0;
    for (auto _ : state) {
        double ms[2] = {};  // the start, the bare window
        for (const int which : {pairs % 2, 1 - pairs % 2}) {
            if (which == 0 && empty) {
                const QString folder = QString::fromStdString(settings);
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
            }
            const bench::ChildRun run =
                which == 0
                    ? bench::RunChild({bench::OwnFolder() + "/start_process", dataFolder, settings})
                    : bench::RunChild({bench::OwnFolder() + "/bare_window_process", "--bill"});
            if (!run.ok) {
                state.SkipWithError("the process failed");
                return;
            }
            ms[which] = run.seconds * 1000;
        }
        ++pairs;
        state.SetIterationTime((ms[0] + ms[1]) / 1000);
        state.counters["start"] = ms[0];
        state.counters["bare"] = ms[1];
        state.counters["ratio"] = ms[0] / ms[1];
    }
}

// With the settings of the starts before it: the printer font sizes kept.
void BM_StartBesideBillWindow(benchmark::State& state) {
    startBesideBillWindow(state, settingsFolder, false);
}
BENCHMARK(BM_StartBesideBillWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25);

// With an empty settings folder: a clerk's first start.
void BM_FirstStartBesideBillWindow(benchmark::State& state) {
    startBesideBillWindow(state, emptySettingsFolder, true);
}
BENCHMARK(BM_FirstStartBesideBillWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(25);

// The program's start in this process, from its entry to the window's first paint; the
// window closed after the events the paint left have been served. Its milliseconds, or -1
// when the window did not open.
double startHere() {
    CloseDatabase();
    ReleaseInstanceLock();
    FirstPaint watcher;
    QElapsedTimer clock;
    clock.start();
    if (!Main(arguments) || !TheMainWindow()) return -1;
    MF().PG->installEventFilter(&watcher);
    while (!watcher.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    MF().PG->removeEventFilter(&watcher);
    QApplication::processEvents();
    TheMainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return ms;
}

void BM_StartToFirstPaintedWindow(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = startHere();
        if (ms < 0) {
            state.SkipWithError("the main window did not open");
            return;
        }
        state.SetIterationTime(ms / 1000);
    }
}
BENCHMARK(BM_StartToFirstPaintedWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenAndLocalTime();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::KeepIfAsked(dir);
    SetSettingsFolder(dir.filePath("settings"));
    SetAppPath(dir.filePath("data"));
    dlg::SetAnswerer([](const dlg::Shown&) { return QVariant(); });
    SetPauseMillisPerPass(0);
    if (!EnsureDatabase()) return 1;
    makeFormat();
    CloseDatabase();
    arguments = {QStringLiteral("bellweft"), QStringLiteral("--data-dir"), dir.filePath("data")};
    dataFolder = dir.filePath("data").toStdString();
    settingsFolder = dir.filePath("settings").toStdString();
    emptySettingsFolder = dir.filePath("empty-settings").toStdString();
    // The printer font sizes a start finds, kept for the starts after it once it has painted
    // (a start process ends at its first paint).
    if (startHere() < 0) return 1;
    std::vector<char*> args;
    bench::InitializeInterleaved(argc, argv, args);
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nratio (project / anchor, medians)\n");
    reporter.PairedRatio("start to first paint vs bare window painting the bill (ms)",
                         "BM_StartBesideBillWindow", "start", "bare", "ratio", 1.5);
    reporter.PairedRatio("the same, a first start: empty settings folder (ms)",
                         "BM_FirstStartBesideBillWindow", "start", "bare", "ratio", 1.5);
    reporter.Ratio("the same, medians of separate runs (ms)", "BM_StartProcess",
                   "BM_BareWindowWithBillProcess", 0);
    reporter.CounterRatio("peak memory of that start (kB)", "BM_StartProcess",
                          "BM_BareWindowWithBillProcess", "peak_kB", 1.2);
    reporter.Ratio("start vs bare empty window (ms)", "BM_StartProcess", "BM_BareWindowProcess", 0);
    reporter.CounterRatio("its memory vs that window (kB)", "BM_StartProcess",
                          "BM_BareWindowProcess", "peak_kB", 0);
    reporter.Ratio("bare window painting the bill vs empty (ms)", "BM_BareWindowWithBillProcess",
                   "BM_BareWindowProcess", 0);
    reporter.CounterRatio("its memory (kB)", "BM_BareWindowWithBillProcess", "BM_BareWindowProcess",
                          "peak_kB", 0);
    benchmark::Shutdown();
    ReleaseInstanceLock();
    CloseDatabase();
    return 0;
}
