#pragma once
// What the printer (Printer.h) asks of Qt's print support and of the system's print
// scheduler (CUPS): the system's printers, the QPrinter devices over them, and the jobs handed
// to the scheduler. The print module answers, so that those libraries load only when a
// printer is first needed.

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

struct PrintDevices {
    // The system's printers in its order, and its default one ("" when none), each asked with
    // a bounded wait.
    QStringList (*names)();
    QString (*defaultName)();
    // The same at once, false when the scheduler could not be reached or did not answer in
    // time, `why` then saying which ("无法连接打印服务", "打印服务没有应答").
    bool (*listPrinters)(QStringList* names, QString* defaultName, QString* why);
    // A device for the system printer of that name (null when there is none), or with `pdf`
    // a PDF file device: A4 portrait, no margins, the whole page drawable.
    std::unique_ptr<QPrinter> (*open)(const QString& name, bool pdf);
    // The printer's state (QPrinter::PrinterState), -1 when the system has no such printer.
    int (*state)(const QString& name);
    // The paper sizes the system printer offers.
    QList<QPageSize> (*paperSizes)(const QString& name);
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
    // Why the system printer, known but stopped, cannot take a job, naming it: paused or
    // stopped, with the administrator's reason when given. "" when it is not stopped.
    QString (*stoppedText)(const QString& name);
    // Why a printer the system does not list cannot be used when the print service itself
    // cannot be reached or does not answer, naming the printer; "" when the service answers.
    QString (*serviceProblem)(const QString& name);
};

// The print module's answers, loading it on first use; a program without it stops here.
const PrintDevices& Devices();

// The module's entry, looked up by this name.
using PrintDevicesEntry = const PrintDevices* (*)();
inline constexpr char kPrintDevicesSymbol[] = "BwPrintDevices";

}  // namespace bw
