#include "printing/HandOverProgress.h"

#include "common/Indicator.h"
#include "platform/Printer.h"

namespace bw {

HandOverProgress::HandOverProgress(Printer& printer) : printer_(printer) {
    printer_.SetHandOverWatch([this] { return Watch(); });
}

HandOverProgress::~HandOverProgress() {
    printer_.SetHandOverWatch({});
    if (own_) CloseProgress();
}

bool HandOverProgress::Watch() {
    if (!opened_) {
        opened_ = true;
        // A batch the clerk already stopped has lost its window: the wait gets one anew, and
        // a stop asked before the wait does not give it up.
        if (ProgressRunning() && ProgressStopAsked()) CloseProgress();
        own_ = !ProgressRunning();
        if (own_)
            ShowProgress(QStringLiteral("正在把打印任务交给打印服务……"), 1, 0, Stoppable::Yes);
    }
    DrawProgressBar(ProgressCurrent());
    return ProgressStopAsked();
}

bool FinishDocWithProgress(Printer& printer) {
    HandOverProgress progress(printer);
    return printer.FinishDoc();
}

}  // namespace bw
