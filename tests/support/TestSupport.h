#pragma once
// Helpers shared by the tests: a data folder of the test's own and scripted dialog answers.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

#include "platform/Dialogs.h"

class QProcess;

namespace bw::test {

// Answers dialogs from a queue (front first); when the queue is empty every message box is
// answered with its default (OK, No, Cancel) and every other dialog is cancelled. All
// dialogs land in dlg::ShownLog(). Installing one clears the log; destroying it restores
// the default answerer of the test main.
class ScriptedAnswers {
public:
    ScriptedAnswers();
    ~ScriptedAnswers();
    ScriptedAnswers& operator<<(const QVariant& answer) {
        queue_->push_back(answer);
        return *this;
    }
    // The texts of the message boxes shown so far.
    QStringList messages() const;
    // The last message text, or "" when none was shown.
    QString lastMessage() const;

private:
    std::shared_ptr<std::deque<QVariant>> queue_;
};

// Installs the answerer that answers every dialog with its default (used by the test main).
void InstallDefaultAnswerer();

// A fresh data folder for one test; AppPath() points to it while the object lives.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A FIFO made at `path` where the program expects a file, for as long as the object lives.
// The program must never open it: an open for reading would wait for a writer for good. So
// that a test of that fails instead of hanging, the FIFO's other end is opened from a thread
// of its own once `boundSeconds` have passed (and again every tenth of a second after that)
// until the object goes; released() then says so.
class FifoInTheWay {
public:
    explicit FifoInTheWay(const QString& path, int boundSeconds = 30);
    ~FifoInTheWay();
    FifoInTheWay(const FifoInTheWay&) = delete;
    FifoInTheWay& operator=(const FifoInTheWay&) = delete;
    // True when the FIFO was there to be made.
    bool made() const { return made_; }
    // True when a wait on it had to be ended by opening its other end.
    bool released() const;

private:
    struct Guard;
    std::unique_ptr<Guard> guard_;
    bool made_ = false;
};

// The deadline of a test of a wait, so that a wait left without an end fails on its own clock
// and by its name rather than at the run's time-out. Made over the wait with the bound the
// test holds it to: should the object still live at three times that bound, a thread of its
// own runs `atExpiry` (to let go what the test stopped, such as a scheduler), says which test
// and which wait ran out, and ends the process with a failure.
class Deadline {
public:
    Deadline(qint64 boundMs, const QString& what, std::function<void()> atExpiry = {});
    ~Deadline();
    Deadline(Deadline&&) noexcept = default;
    Deadline& operator=(Deadline&&) = delete;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// A folder under the build tree where tests leave pictures and files for people to look at.
QString ArtifactDir();

// Writes `bytes` into the file at `path` in place of what it held; false when the file could
// not be opened or not all of them were written.
bool WriteFile(const QString& path, const QByteArray& bytes = {});
// What the file at `path` holds; empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// ---- Tests in a process of their own -------------------------------------------------------

// Starts this test program again in `child` with one (DISABLED_) test of its own
// ("Suite.DISABLED_Name") working in `folder`. With `under` (a command and its arguments) the
// command runs instead, with the test program's command line after its own arguments.
void StartChildTest(QProcess& child, const QString& testName, const QString& folder,
                    const QStringList& under = {});
// Runs it to its end: true when it ran that test, its checks passed and it exited normally
// with 0 (a crash at its exit fails); `output` receives what it printed.
bool RunChildTest(const QString& testName, const QString& folder, QString* output = nullptr,
                  const QStringList& under = {});
// In that child: the folder given by the parent ("" when not a child).
QString ChildFolder();
// The peak of this process's resident memory so far (VmHWM), in megabytes.
double PeakMegabytes();

// ---- A disk that fills up -----------------------------------------------------------------
//
// A real file system of the test's own, small, that a filler file fills at the moment the
// test chooses, so that writes meet what they meet on a full disk (ENOSPC). The test makes
// the disk and works in its folder; the code under test runs in a child process (the parent
// starts this test program again with one DISABLED_ test of its own), which fills the disk,
// checks what it sees and exits; the parent then checks what is on the disk. Tests run in
// parallel: each has a disk of its own.

// A tmpfs of `bytes` (and `files` files and folders at most) mounted under a temporary folder
// of its own, unmounted and removed when the object goes, whatever the test did. Mounting
// needs root (as CI runs the tests): elsewhere mounted() is false and why() says why, for the
// test to skip.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes = 16 << 20, int files = 1000);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    QString why() const { return why_; }
    // The folder on the disk where the test works (empty at first).
    QString path() const;
    QString file(const QString& name) const { return path() + u'/' + name; }
    // Where FillTheDisk puts its filler: on the disk, outside path().
    QString fillerPath() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

// Runs the named test ("Suite.DISABLED_Name") in a child process working in `disk`'s folder,
// where FillTheDisk leaves `room` bytes free (rounded up to the disk's blocks of 4 kB). True when
// the child ran that test and its checks passed; `output` receives what it printed.
bool RunFullDiskChild(const QString& testName, const SmallDisk& disk, qint64 room,
                      QString* output = nullptr);
// In that child: fills the disk, leaving the room the parent gave free. False when not such
// a child, or the disk could not be filled.
bool FillTheDisk();
// In that child: the filler goes again (to check what was written).
void FreeTheDisk();

}  // namespace bw::test
