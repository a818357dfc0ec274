/*
 * Implements the test helpers: dialog answerers that draw from a shared queue or fall back to
 * per-style defaults, a temporary AppPath, file reads and writes, and reruns of this same test
 * binary filtered to one test. FifoInTheWay and Deadline each keep a heap block shared with a
 * background thread, which waits on a condition variable until the destructor sets `over`,
 * notifies and joins. Environment variables carry the working folder, the free room and the filler
 * path from parent to child. The full-disk helpers mount a tmpfs in the parent and fill it from
 * the child, first with fallocate and then with writes.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/AppFolder.h"

#ifndef BW_TEST_BINARY_DIR
// Used when the build gives no directory, so artifacts go under the current directory.
#define BW_TEST_BINARY_DIR "."
#endif

namespace bw::test {

namespace {
// Only message boxes get an answer, chosen from the low three bits of their style: OkOnly gives
// Ok, YesNo gives No, anything else Cancel; other dialog kinds get a null QVariant.
QVariant defaultAnswer(const dlg::Shown& s) {
    if (s.kind == dlg::Shown::Message) {
        switch (s.style & 7) {
            case dlg::OkOnly:
                return int(dlg::Ok);
            case dlg::YesNo:
                return int(dlg::No);
            default:
                return int(dlg::Cancel);
        }
    }
    return QVariant();
}
}  // namespace

void InstallDefaultAnswerer() {
    dlg::SetAnswerer(defaultAnswer);
}

// The answerer captures its own copy of the shared pointer, not `this`, so the queue stays alive
// for as long as dlg keeps the lambda.
ScriptedAnswers::ScriptedAnswers() : queue_(std::make_shared<std::deque<QVariant>>()) {
    dlg::ClearShown();
    auto q = queue_;
    dlg::SetAnswerer([q](const dlg::Shown& s) -> QVariant {
        // Dialogs shown after the script runs out get the same answers as under the test main.
        if (q->empty()) return defaultAnswer(s);
        QVariant a = q->front();
        q->pop_front();
        return a;
    });
}

// Restores the default answerer, not the one that was installed before, so nested ScriptedAnswers
// do not restore the outer queue.
ScriptedAnswers::~ScriptedAnswers() {
    InstallDefaultAnswerer();
}

// Lives on the heap and is reached by the thread through a raw pointer; the destructor joins the
// thread before guard_ is freed.
struct FifoInTheWay::Guard {
    QByteArray path;
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    std::atomic<bool> released{false};
    std::thread thread;
};

FifoInTheWay::FifoInTheWay(const QString& path, int boundSeconds) : guard_(new Guard) {
    guard_->path = QFile::encodeName(path);
    // mkfifo fails when something already sits at the path; then no thread starts and the
    // destructor neither joins nor unlinks.
    made_ = ::mkfifo(guard_->path.constData(), 0600) == 0;
    if (!made_) return;
    Guard* g = guard_.get();
    g->thread = std::thread([g, boundSeconds] {
        std::unique_lock<std::mutex> lock(g->mutex);
        // Returns true when the destructor set `over` within the bound; the thread then ends
        // without ever opening the FIFO.
        if (g->done.wait_for(lock, std::chrono::seconds(boundSeconds), [g] { return g->over; }))
            return;
        // Read-write opens at once and counts as a writer for whoever waits to read.
        while (!g->done.wait_for(lock, std::chrono::milliseconds(100), [g] { return g->over; })) {
            // O_NONBLOCK keeps this open from waiting itself; `released` becomes true on the first
            // open that succeeds.
            const int fd = ::open(g->path.constData(), O_RDWR | O_NONBLOCK);
            if (fd >= 0) {
                g->released = true;
                ::close(fd);
            }
        }
    });
}

// `over` is set under the mutex so the thread cannot miss it between checking the predicate and
// starting to wait; the join comes before unlink so no open races the removal.
FifoInTheWay::~FifoInTheWay() {
    if (!made_) return;
    {
        std::lock_guard<std::mutex> lock(guard_->mutex);
        guard_->over = true;
    }
    guard_->done.notify_all();
    guard_->thread.join();
    ::unlink(guard_->path.constData());
}

bool FifoInTheWay::released() const {
    return guard_->released;
}

struct Deadline::Watch {
    std::mutex mutex;
    std::condition_variable done;
    bool over = false;
    std::thread thread;
};

Deadline::Deadline(qint64 boundMs, const QString& what, std::function<void()> atExpiry)
    : watch_(new Watch) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // current_test_info() is null outside a running test; the label is then only `what`, otherwise
    // "Suite.Name: what".
    std::string said = test ? std::string(test->test_suite_name()) + '.' + test->name() : "";
    said += (said.empty() ? "" : ": ") + what.toStdString();
    Watch* w = watch_.get();
    // The label and callback move into the lambda, so the thread owns them for its whole life.
    w->thread = std::thread([w, boundMs, said = std::move(said), atExpiry = std::move(atExpiry)] {
        std::unique_lock<std::mutex> lock(w->mutex);
        // With boundMs 2000 the thread waits 6000 ms before it fails the run.
        if (w->done.wait_for(lock, std::chrono::milliseconds(3 * boundMs), [w] { return w->over; }))
            return;
        if (atExpiry) atExpiry();
        // Flushing stdout first puts the test's own output ahead of the failure line.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "\n[  FAILED  ] %s: still waiting at %lld ms, three times its bound of %lld "
                     "ms; the test program ends here\n",
                     said.c_str(), static_cast<long long>(3 * boundMs),
                     static_cast<long long>(boundMs));
        std::fflush(stderr);
        // _Exit skips atexit handlers and static destructors, so a hung thread elsewhere cannot
        // hold up the exit.
        std::_Exit(EXIT_FAILURE);
    });
}

Deadline::~Deadline() {
    // A moved-from Deadline has a null watch_ and has no thread to stop.
    if (!watch_) return;
    {
        std::lock_guard<std::mutex> lock(watch_->mutex);
        watch_->over = true;
    }
    watch_->done.notify_all();
    watch_->thread.join();
}

// Reads the global log, which the ScriptedAnswers constructor cleared, so it lists every message
// since then.
QStringList ScriptedAnswers::messages() const {
    QStringList out;
    for (const auto& s : dlg::ShownLog())
        if (s.kind == dlg::Shown::Message) out << s.text;
    return out;
}

QString ScriptedAnswers::lastMessage() const {
    QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

// previous_ is read before SetAppPath; the destructor restores it before dir_ deletes the folder.
TempDataFolder::TempDataFolder() : previous_(AppPath()) {
    SetAppPath(dir_.path());
}
TempDataFolder::~TempDataFolder() {
    SetAppPath(previous_);
}

QString ArtifactDir() {
    QString d = QStringLiteral(BW_TEST_BINARY_DIR) + QStringLiteral("/artifacts");
    QDir().mkpath(d);
    return d;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate leaves no tail of longer old content; with the default empty bytes the file is
    // emptied.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {
const char* const kFolderVar = "BW_CHILD_FOLDER";
const char* const kRoomVar = "BW_CHILD_ROOM";
const char* const kFillerVar = "BW_CHILD_FILLER";

void startChild(QProcess& child, const QString& testName, const QString& folder,
                const QStringList& under, const QProcessEnvironment& more) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVar), folder);
    // Room and filler inherited from this process are removed so only `more` can give a child
    // them.
    env.remove(QString::fromLatin1(kRoomVar));
    env.remove(QString::fromLatin1(kFillerVar));
    env.insert(more);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this binary; the flag lets a DISABLED_ test run, and the filter selects exactly that
    // one.
    const QStringList command{QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_also_run_disabled_tests"),
                              QStringLiteral("--gtest_filter=") + testName};
    // With `under` = {"tool", "-x"} the child runs "tool -x <binary>
    // --gtest_also_run_disabled_tests --gtest_filter=...".
    if (under.isEmpty())
        child.start(command.first(), command.mid(1));
    else
        child.start(under.first(), under.mid(1) + command);
}

bool runChild(const QString& testName, const QString& folder, QString* output,
              const QStringList& under, const QProcessEnvironment& more) {
    QProcess child;
    startChild(child, testName, folder, under, more);
    // Two minutes at most; on a time-out `finished` is false and the run counts as failed.
    const bool finished = child.waitForFinished(120000);
    const QString out = QString::fromUtf8(child.readAll());
    if (output) *output = out;
    // Requiring "1 test" passed makes a filter that matched no test fail; output is merged stdout
    // and stderr.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           out.contains(QLatin1String("[  PASSED  ] 1 test"));
}

// The bytes free for an ordinary user on the file system holding `path`, or -1.
qint64 freeBytes(const QByteArray& path, qint64* block = nullptr) {
    // f_bavail leaves out blocks reserved for root; `block` receives the fragment size.
    struct statvfs fs {};
    if (::statvfs(path.constData(), &fs) != 0) return -1;
    if (block) *block = qint64(fs.f_frsize);
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}
}  // namespace

void StartChildTest(QProcess& child, const QString& testName, const QString& folder,
                    const QStringList& under) {
    startChild(child, testName, folder, under, {});
}

bool RunChildTest(const QString& testName, const QString& folder, QString* output,
                  const QStringList& under) {
    return runChild(testName, folder, output, under, {});
}

QString ChildFolder() {
    return qEnvironmentVariable(kFolderVar);
}

double PeakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

SmallDisk::SmallDisk(qint64 bytes, int files) {
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder for the disk");
        return;
    }
    const QByteArray point = QFile::encodeName(dir_.filePath(QStringLiteral("disk")));
    if (::mkdir(point.constData(), 0700) != 0) {
        why_ = QStringLiteral("no folder to mount the disk on");
        return;
    }
    // With the defaults this is "size=16777216,nr_inodes=1000".
    const QByteArray options =
        "size=" + QByteArray::number(bytes) + ",nr_inodes=" + QByteArray::number(files);
    if (::mount("bellweft-test", point.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        const int error = errno;
        why_ = QStringLiteral(
                   "a small file system cannot be mounted here (%1): the full-disk "
                   "tests need root, as CI runs them")
                   .arg(QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    // Set before mkpath, so a failed mkpath still leaves the disk mounted (with why_ set) and the
    // destructor unmounts it.
    mounted_ = true;
    if (!QDir().mkpath(path())) why_ = QStringLiteral("no folder on the disk");
}

SmallDisk::~SmallDisk() {
    if (!mounted_) return;
    const QByteArray point = QFile::encodeName(dir_.filePath(QStringLiteral("disk")));
    // A process still at work in it (a child left running) does not keep it mounted.
    if (::umount2(point.constData(), 0) != 0) ::umount2(point.constData(), MNT_DETACH);
}

// The work folder and the filler both sit in the disk's root, so deleting the filler never touches
// the folder.
QString SmallDisk::path() const {
    return dir_.filePath(QStringLiteral("disk/folder"));
}

QString SmallDisk::fillerPath() const {
    return dir_.filePath(QStringLiteral("disk/filler"));
}

bool RunFullDiskChild(const QString& testName, const SmallDisk& disk, qint64 room,
                      QString* output) {
    QProcessEnvironment more;
    // Room and filler reach only this child; startChild removed any inherited values.
    more.insert(QString::fromLatin1(kRoomVar), QString::number(room));
    more.insert(QString::fromLatin1(kFillerVar), disk.fillerPath());
    return runChild(testName, disk.path(), output, {}, more);
}

bool FillTheDisk() {
    bool ok = false;
    const qint64 room = qEnvironmentVariable(kRoomVar).toLongLong(&ok);
    const QByteArray filler = QFile::encodeName(qEnvironmentVariable(kFillerVar));
    // False when run outside a full-disk child, where the variables are missing.
    if (!ok || room < 0 || filler.isEmpty()) return false;
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    qint64 block = 0;
    const qint64 free = freeBytes(filler, &block);
    // Rounds room up to whole blocks: room 5000 with 4096-byte blocks keeps 8192.
    const qint64 keep = block > 0 ? (room + block - 1) / block * block : room;
    // fallocate grows the file from its current end by the excess; the write loop below covers
    // whatever it did not allocate.
    if (free > keep) {
        struct stat st {};
        ::fstat(fd, &st);
        ::fallocate(fd, 0, st.st_size, free - keep);
    }
    // A file system that allocates no room ahead is filled by writing.
    const QByteArray zeros(int(std::max<qint64>(block, 4096)), '\0');
    // Each write is capped at the bytes still above `keep`; a write of 0 or an error such as
    // ENOSPC ends the loop.
    for (qint64 left = freeBytes(filler); left > keep; left = freeBytes(filler))
        if (::write(fd, zeros.constData(), size_t(std::min<qint64>(left - keep, zeros.size()))) <=
            0)
            break;
    ::close(fd);
    // True when free space reached `keep` or less, however it was filled.
    return freeBytes(filler) <= keep;
}

void FreeTheDisk() {
    const QByteArray filler = QFile::encodeName(qEnvironmentVariable(kFillerVar));
    // Unlinking releases the filler's blocks so the child can check what it wrote.
    if (!filler.isEmpty()) ::unlink(filler.constData());
}

}  // namespace bw::test
