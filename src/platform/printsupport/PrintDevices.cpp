// The print module: the system's printers, the QPrinter devices and the scheduler's jobs (see
// platform/PrintDevices.h).

#include "platform/PrintDevices.h"

#include <cups/cups.h>
#include <QPrinter>
#include <QPrinterInfo>
#include <type_traits>

#include "platform/printsupport/CupsJobs.h"

namespace bw {

namespace {

std::unique_ptr<QPrinter> open(const QString& name, bool pdf, QList<QPageSize>* sizes,
                               QString* why) {
    std::unique_ptr<QPrinter> dev;
    if (why) why->clear();
    if (pdf) {
        // Qt makes every device over the system's default printer first, asking the print
        // service; a PDF file asks nothing of it, so that a service that hangs cannot hold
        // it up: this thread's CUPS calls go nowhere while the device is made.
        const QByteArray server = cupsServer();
        cupsSetServer("/nonexistent/bellweft-no-scheduler");
        dev = std::make_unique<QPrinter>(QPrinter::HighResolution);
        cupsSetServer(server.constData());
        dev->setOutputFormat(QPrinter::PdfFormat);
        dev->setFullPage(true);
        dev->setPageSize(QPageSize(QPageSize::A4));
        dev->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        dev->setPageOrientation(QPageLayout::Portrait);
    } else {
        if (name.isEmpty()) return nullptr;
        // Qt's print support waits on the print service without a bound: it is asked only
        // once the service has just answered for the printer.
        QString problem;
        const PrinterStand stand = cups::AskPrinter(name, &problem);
        if (stand == PrinterStand::NoService && why) *why = problem;
        if (stand == PrinterStand::NoService || stand == PrinterStand::NotListed) return nullptr;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull()) return nullptr;
        if (sizes) *sizes = info.supportedPageSizes();
        dev = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    dev->setCreator(QStringLiteral("Bellweft"));
    return dev;
}

QStringList names() {
    QStringList list;
    cups::ListPrinters(&list, nullptr, nullptr, {});
    return list;
}

const PrintDevices kDevices = {
    names,
    cups::ListPrinters,
    open,
    cups::AskPrinter,
    [](QPrinter& device, const QString& name) { device.setDocName(name); },
    [](QPrinter& device, const QString& path) { device.setOutputFileName(path); },
    [](const QPrinter& device) { return device.printerState() == QPrinter::Error; },
    [](QPaintDevice* device) {
        if (auto* printer = dynamic_cast<QPrinter*>(device)) printer->abort();
    },
    cups::SubmitPdf,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PrintDevices* BwPrintDevices() {
    return &kDevices;
}

static_assert(std::is_same_v<decltype(&BwPrintDevices), PrintDevicesEntry>);

}  // namespace bw
