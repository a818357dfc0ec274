// The print module: the system's printers, the QPrinter devices and the scheduler's jobs (see
// platform/PrintDevices.h).

#include "platform/PrintDevices.h"

#include <cups/cups.h>
#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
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

// The looks of Qt's at a printer still under way, and whether the program ends. Never
// destroyed: a look given up may outlive the program's statics.
struct Looks {
    std::mutex mutex;
    std::condition_variable none;
    int underWay = 0;
    bool ending = false;

    static Looks& Of() {
        static Looks* looks = new Looks;
        return *looks;
    }
    // Counts a look in; false once the program ends.
    bool Begin() {
        const std::lock_guard<std::mutex> lock(mutex);
        if (ending) return false;
        ++underWay;
        return true;
    }
    void End() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            --underWay;
        }
        none.notify_all();
    }
    bool Ending() {
        const std::lock_guard<std::mutex> lock(mutex);
        return ending;
    }
    bool Settle(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        ending = true;
        return none.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)),
                             [this] { return underWay == 0; });
    }
};

// Qt's device over a system printer, made on a thread of its own: Qt's print support looks the
// printer up (cupsGetNamedDest, cupsGetPPD) on connections of its own, without a bound. The
// thread may outlive the wait; what it makes then is dropped there, and it is counted among
// the looks under way until all of Qt it used is gone, so that the program's end waits for it
// (or does not take Qt down under it).
struct QtLook {
    std::mutex mutex;
    bool abandoned = false;
    std::unique_ptr<QPrinter> device;
    QList<QPageSize> sizes;

    // Counted in by the caller (Looks::Begin); counted out here, last.
    void Make(const QString& name, const cups::Scheduler& to) {
        struct Out {
            ~Out() { Looks::Of().End(); }
        } out;
        cups::UseScheduler(to);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        std::unique_ptr<QPrinter> made;
        QList<QPageSize> paper;
        // Given up as the program ends, the look makes nothing more.
        if (!info.isNull() && !(GivenUp() && Looks::Of().Ending())) {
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
        sizes = std::move(paper);
    }
    bool GivenUp() {
        const std::lock_guard<std::mutex> lock(mutex);
        return abandoned;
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
    if (!Looks::Of().Begin()) {
        *why = cups::Named(name) + QStringLiteral("不能打印：") + cups::kGivenUp;
        return nullptr;
    }
    auto look = std::make_shared<QtLook>();
    const cups::Scheduler to = cups::Scheduler::OfThisThread();
    bool gaveUp = false;
    const bool ended = cups::RunAsideWithin([look, name, to] { look->Make(name, to); }, giveUp,
                                            cups::ServiceWaitMs(), cups::kQuietQuestionMs, &gaveUp);
    // What the look holds goes with this thread: a device made just as the wait ended is
    // dropped here, not on the look's thread once it is no longer counted.
    std::unique_ptr<QPrinter> device;
    QList<QPageSize> paper;
    {
        const std::lock_guard<std::mutex> lock(look->mutex);
        look->abandoned = !ended;
        device = std::move(look->device);
        paper = std::move(look->sizes);
    }
    if (!ended) {
        *why = cups::Named(name) + QStringLiteral("不能打印：") +
               (gaveUp ? cups::kGivenUp : cups::kNoAnswer);
        return nullptr;
    }
    if (sizes) *sizes = std::move(paper);
    return device;
}

// Waits up to `ms` for Qt's looks still under way, and lets none begin from now on.
bool settle(int ms) {
    return Looks::Of().Settle(ms);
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
    settle,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PrintDevices* BwPrintDevices() {
    return &kDevices;
}

static_assert(std::is_same_v<decltype(&BwPrintDevices), PrintDevicesEntry>);

}  // namespace bw
