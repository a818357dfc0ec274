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
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPrinter;

namespace bw {

// A job's options for the scheduler, as name and value ("media", "Custom.241x93mm").
using JobOptions = std::vector<std::pair<QByteArray, QByteArray>>;

struct PrintDevices {
    // The system's printers in its order, and its default one ("" when none).
    QStringList (*names)();
    QString (*defaultName)();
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
    // Hands the PDF file `path` to the system printer `name` as one job titled `title`. The
    // job's number; 0 when the scheduler did not take it, `why` then naming the printer and
    // the scheduler's reason in the clerk's words.
    int (*submitPdf)(const QString& name, const QString& path, const QString& title,
                     const JobOptions& options, QString* why);
    // Why the system printer, known but stopped, cannot take a job, naming it: paused or
    // stopped, with the administrator's reason when given. "" when it is not stopped.
    QString (*stoppedText)(const QString& name);
};

// The print module's answers, loading it on first use; a program without it stops here.
const PrintDevices& Devices();

// The module's entry, looked up by this name.
using PrintDevicesEntry = const PrintDevices* (*)();
inline constexpr char kPrintDevicesSymbol[] = "BwPrintDevices";

}  // namespace bw
