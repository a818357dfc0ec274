/*
 * Shows a progress window while the print service is waited for. ServiceWaitProgress opens it at
 * its first Watch: it reuses a batch window that is running and not stopped, otherwise it opens
 * one of its own, and it remembers a give-up once seen. HandOverProgress puts such a watch on a
 * printer for as long as it lives, unless one is already on it.
 */
#include "printing/HandOverProgress.h"

#include "common/Indicator.h"
#include "platform/Printer.h"

namespace bw {

ServiceWaitProgress::ServiceWaitProgress(const QString& caption) : caption_(caption) {}

ServiceWaitProgress::~ServiceWaitProgress() {
    // Only a window this object opened is closed; a batch's window stays.
    if (own_) CloseProgress();
}

bool ServiceWaitProgress::Watch(const QString& caption) {
    const QString& shown = caption.isEmpty() ? caption_ : caption;
    if (!opened_) {
        opened_ = true;
        // A batch the clerk already stopped has lost its window: the wait gets one anew, and
        // a stop asked before the wait does not give it up.
        if (ProgressRunning() && ProgressStopAsked()) CloseProgress();
        own_ = !ProgressRunning();
        if (own_) ShowProgress(shown, 1, 0, Stoppable::Yes);
    } else if (own_ && ProgressWindow() && ProgressWindow()->LBL->text() != shown) {
        ProgressWindow()->LBL->setText(shown);
    }
    DrawProgressBar(ProgressCurrent());
    // Once true, it stays true even if the window's stop request is later cleared.
    gaveUp_ = gaveUp_ || ProgressStopAsked();
    return gaveUp_;
}

HandOverProgress::HandOverProgress(Printer& printer)
    : printer_(printer), wait_(QStringLiteral("正在把打印任务交给打印服务……")) {
    // An outer watcher keeps its place; watching_ stays false, so the destructor leaves that watch
    // alone.
    if (printer_.Watched()) return;
    watching_ = true;
    printer_.SetHandOverWatch([this] {
        return wait_.Watch(printer_.HandingOver() ? QStringLiteral("正在把打印任务交给打印服务……")
                                                  : QStringLiteral("正在查询打印机……"));
    });
}

HandOverProgress::~HandOverProgress() {
    if (watching_) printer_.SetHandOverWatch({});
}

bool FinishDocWithProgress(Printer& printer) {
    HandOverProgress progress(printer);
    return printer.FinishDoc();
}

Printer& CurrentPrinterWithProgress(bool* gaveUp, const std::function<bool()>& giveUp) {
    ServiceWaitProgress wait(QStringLiteral("正在查询打印机……"));
    // An empty giveUp counts as "not given up".
    const auto given = [&giveUp] { return giveUp && giveUp(); };
    Printer& printer = CurrentPrinter([&] { return wait.Watch() || given(); });
    if (gaveUp) *gaveUp = wait.GaveUp() || given();
    return printer;
}

}  // namespace bw
