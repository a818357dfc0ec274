#pragma once
// The progress window over a wait on the print service. A system printer's hand-over, its
// questions of how the printer stands while it prints, and the first look for the current
// printer wait for the scheduler (each wait bounded) while the window thread serves its events;
// such a wait shows the progress window once it has lasted, and Esc or the window's close
// button gives it up. A batch whose window is open, and not yet asked to stop, keeps its own
// window for that; otherwise a window of the wait's own opens ("正在把打印任务交给打印服务……",
// "正在查询打印机……"), and closes with the object.

#include <QString>
#include <functional>

namespace bw {

class Printer;

// One wait's window: Watch is the wait's `giveUp`.
class ServiceWaitProgress {
public:
    explicit ServiceWaitProgress(const QString& caption);
    ~ServiceWaitProgress();
    ServiceWaitProgress(const ServiceWaitProgress&) = delete;
    ServiceWaitProgress& operator=(const ServiceWaitProgress&) = delete;

    // Asked while the scheduler is waited for: shows the window at the first call, its own
    // window under `caption` when given (else the one it was made with); true when the clerk
    // gave the wait up.
    bool Watch(const QString& caption = QString());
    // True once Watch has answered true.
    bool GaveUp() const { return gaveUp_; }

private:
    QString caption_;
    bool opened_ = false;  // the wait has shown a window
    bool own_ = false;     // that window is this object's own
    bool gaveUp_ = false;
};

// The window over every wait of the printer for the print service while it lives (the
// hand-over of its documents, the questions Ready and Gone ask), unless one is over them
// already.
class HandOverProgress {
public:
    explicit HandOverProgress(Printer& printer);
    ~HandOverProgress();
    HandOverProgress(const HandOverProgress&) = delete;
    HandOverProgress& operator=(const HandOverProgress&) = delete;

private:
    Printer& printer_;
    bool watching_ = false;
    ServiceWaitProgress wait_;
};

// Printer::FinishDoc with a HandOverProgress over it: for the print commands whose documents
// record no bill (history reprints, label pages, the calibration sheet).
bool FinishDocWithProgress(Printer& printer);

// CurrentPrinter, its first look for the system's default printer under the window
// "正在查询打印机……". Given up by the clerk, on that window or where `giveUp` (when given)
// answers true, `gaveUp` is set and the printer is the PDF file printer, as when the service
// gives no answer.
Printer& CurrentPrinterWithProgress(bool* gaveUp = nullptr,
                                    const std::function<bool()>& giveUp = {});

}  // namespace bw
