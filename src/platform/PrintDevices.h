#pragma once
// What the printer (Printer.h) asks of Qt's print support and of the system's print
// scheduler (CUPS): the system's printers, the QPrinter devices over them, and the jobs handed
// to the scheduler. The print module answers, so that those libraries load only when a
// printer is first needed. Every question to the scheduler is asked on a thread of its own
// with a bounded wait while the calling thread serves its events; Qt's print support, whose
// waits cannot be bounded, is called only once the scheduler has just answered for the
// printer.

#include <QByteArray>
#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPrinter;

namespace bw {

// A job's options for the scheduler, as name and value ("media", "Custom.241x93mm").
using JobOptions = std::vector<std::pair<QByteArray, QByteArray>>;

// What became of a job handed to the scheduler.
enum class HandOver {
    Taken,     // it has the job with its document
    NotTaken,  // it refused, could not be reached or broke off before the document was whole:
               // nothing of it prints
    Unknown    // the document went whole but no answer came: the job may still print
};

// How the print service answers for a system printer.
enum class PrinterStand {
    Ready,      // it has the printer, able to take a job
    Stopped,    // it has the printer, paused or stopped
    NotListed,  // it answered that it has no such printer
    NoService   // it could not be reached, did not answer or the wait was given up
};

struct PrintDevices {
    // The system's printers in its order, asked with a bounded wait.
    QStringList (*names)();
    // The printers and the default one ("" when none) at once, false when the scheduler could not
    // be reached or did not answer in time, `why` then saying which ("无法连接打印服务",
    // "打印服务没有应答"); `giveUp`, when given, is asked every 50 ms, and its true answer ends the
    // wait ("已取消等待打印服务").
    bool (*listPrinters)(QStringList* names, QString* defaultName, QString* why,
                         const std::function<bool()>& giveUp);
    // A device for the system printer of that name, or with `pdf` a PDF file device: A4
    // portrait, no margins, the whole page drawable. A system printer's paper sizes go to
    // `sizes`. Null when the print service answered that it has no such printer (`why` "") or
    // gave no answer within the bound, also to Qt's look at the printer (`why` naming the
    // printer and the service's trouble, "打印机“X”不能打印：…"). `giveUp`, when given, is asked
    // every 50 ms while the service is waited for; its true answer gives the wait up.
    std::unique_ptr<QPrinter> (*open)(const QString& name, bool pdf, QList<QPageSize>* sizes,
                                      QString* why, const std::function<bool()>& giveUp);
    // How the system printer stands. `why` receives, naming the printer, why it cannot take a
    // job: paused ("已暂停打印") or stopped ("已停止工作") with the administrator's reason when
    // given, or the print service's own trouble ("打印机“X”不能打印：打印服务没有应答").
    // `giveUp` as for `open`.
    PrinterStand (*stand)(const QString& name, QString* why, const std::function<bool()>& giveUp);
    void (*setDocName)(QPrinter& device, const QString& name);
    void (*setOutputFile)(QPrinter& device, const QString& path);
    // True when the device reports an error.
    bool (*inError)(const QPrinter& device);
    // Abandons the document being printed when the device is a printer.
    void (*abort)(QPaintDevice* device);
    // Hands the PDF file `path` to the system printer `name` as one job titled `title`, every
    // wait for the scheduler bounded and the calling thread serving its events meanwhile;
    // `giveUp`, when given, is asked every 50 ms and its true answer gives the wait up.
    // Unless Taken, `why` names the printer and the cause in the clerk's words.
    HandOver (*submitPdf)(const QString& name, const QString& path, const QString& title,
                          const JobOptions& options, const std::function<bool()>& giveUp,
                          QString* why);
    // For the program's end: waits up to `ms` for Qt's looks at a printer that `open` gave up
    // and that still run on their own threads, and begins none from now on (`open` then gives
    // the look up at once). False when one still runs, inside the print service's library:
    // whatever of Qt it uses must then stay as it is until the process is gone.
    bool (*settle)(int ms);
};

// The print module's answers, loading it on first use; a program without it stops here.
const PrintDevices& Devices();
// Whether the print module is loaded: without it nothing of Qt's print support has run.
bool DevicesLoaded();

// The module's entry, looked up by this name.
using PrintDevicesEntry = const PrintDevices* (*)();
inline constexpr char kPrintDevicesSymbol[] = "BwPrintDevices";

}  // namespace bw
