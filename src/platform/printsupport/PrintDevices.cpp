// The print module: the system's printers, the QPrinter devices and the scheduler's jobs (see
// platform/PrintDevices.h).

#include "platform/PrintDevices.h"

#include <cups/cups.h>
#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/printsupport/CupsJobs.h"
#include "platform/printsupport/CupsRequests.h"
#include "platform/printsupport/SchedulerLink.h"

namespace bw {

namespace {

// Runs `work` with this thread's CUPS calls going nowhere: what Qt asks of the print service
// meanwhile fails at once instead of waiting on it.
template <class Work>
void WithoutScheduler(Work work) {
    const QByteArray server = cupsServer();
    cupsSetServer("/nonexistent/bellweft-no-scheduler");
    work();
    cupsSetServer(server.constData());
}

// Qt's device over a system printer, made on a thread of its own: Qt's print support looks the
// printer up (cupsGetNamedDest, cupsGetPPD) on connections of its own, without a bound. The
// thread may outlive the wait; what it makes then is dropped there.
struct QtLook {
    std::mutex mutex;
    bool abandoned = false;
    std::unique_ptr<QPrinter> device;
    QList<QPageSize> sizes;

    void Make(const QString& name, const cups::Scheduler& to) {
        cups::UseScheduler(to);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        std::unique_ptr<QPrinter> made;
        QList<QPageSize> paper;
        if (!info.isNull()) {
            paper = info.supportedPageSizes();
            made = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
        const std::lock_guard<std::mutex> lock(mutex);
        if (abandoned) {
            // Past the program's end there is no Qt left to take it down.
            if (!QCoreApplication::instance()) (void)made.release();
            return;
        }
        device = std::move(made);
        sizes = paper;
    }
};

// Qt's device over the system printer `name`, looked up within the bound while this thread
// serves its events. Null with `why` "" when Qt found no such printer, or with `why` naming the
// service's silence or the wait given up.
std::unique_ptr<QPrinter> LookWithQt(const QString& name, QList<QPageSize>* sizes, QString* why,
                                     const std::function<bool()>& giveUp) {
    // Qt's print support is loaded on this thread first (its plugin object lives here), asking
    // nothing of the service.
    static const bool loaded = [] {
        WithoutScheduler([] { (void)QPrinterInfo::defaultPrinterName(); });
        return true;
    }();
    (void)loaded;
    auto look = std::make_shared<QtLook>();
    const cups::Scheduler to = cups::Scheduler::OfThisThread();
    bool gaveUp = false;
    const bool ended = cups::RunAsideWithin([look, name, to] { look->Make(name, to); }, giveUp,
                                            cups::ServiceWaitMs(), cups::kQuietQuestionMs, &gaveUp);
    const std::lock_guard<std::mutex> lock(look->mutex);
    if (!ended) {
        look->abandoned = true;
        *why = cups::Named(name) + QStringLiteral("不能打印：") +
               (gaveUp ? cups::kGivenUp : cups::kNoAnswer);
        return nullptr;
    }
    if (sizes) *sizes = look->sizes;
    return std::move(look->device);
}

std::unique_ptr<QPrinter> open(const QString& name, bool pdf, QList<QPageSize>* sizes, QString* why,
                               const std::function<bool()>& giveUp) {
    std::unique_ptr<QPrinter> dev;
    QString problem;
    if (pdf) {
        // Qt makes every device over the system's default printer first, asking the print
        // service; a PDF file asks nothing of it, so that a service that hangs cannot hold
        // it up.
        WithoutScheduler([&dev] { dev = std::make_unique<QPrinter>(QPrinter::HighResolution); });
        dev->setOutputFormat(QPrinter::PdfFormat);
        dev->setFullPage(true);
        dev->setPageSize(QPageSize(QPageSize::A4));
        dev->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        dev->setPageOrientation(QPageLayout::Portrait);
    } else {
        if (name.isEmpty()) return nullptr;
        // The scheduler is asked first, so that a printer it does not have is told as such.
        const PrinterStand stand = cups::AskPrinter(name, &problem, giveUp);
        if (stand == PrinterStand::NotListed) problem.clear();
        if (stand == PrinterStand::NoService || stand == PrinterStand::NotListed) {
            if (why) *why = problem;
            return nullptr;
        }
        problem.clear();
        dev = LookWithQt(name, sizes, &problem, giveUp);
        if (!dev && problem.isEmpty()) {
            // Qt found no printer where the scheduler had one just now: asked again, it says
            // whether the printer left or the service itself broke off (it ended, say).
            switch (cups::AskPrinter(name, &problem, giveUp)) {
                case PrinterStand::NotListed:
                    problem.clear();
                    break;
                case PrinterStand::NoService:
                    break;
                default:
                    problem = cups::Named(name) + QStringLiteral("不能打印：打印服务在应答时中断");
            }
        }
        if (why) *why = problem;
        if (!dev) return nullptr;
    }
    if (why) why->clear();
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
