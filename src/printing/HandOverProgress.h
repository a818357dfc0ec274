#pragma once
// The progress window over a job being handed to the print service. A system printer's
// hand-over waits for the scheduler (each wait bounded) while the window thread serves its
// events; while a HandOverProgress lives, such a wait shows the progress window once it has
// lasted 50 ms, and Esc or the window's close button gives it up. A batch whose window is
// open, and not yet asked to stop, keeps its own window for that; otherwise a window of its
// own ("正在把打印任务交给打印服务……") opens, and closes with this object.

namespace bw {

class Printer;

class HandOverProgress {
public:
    explicit HandOverProgress(Printer& printer);
    ~HandOverProgress();
    HandOverProgress(const HandOverProgress&) = delete;
    HandOverProgress& operator=(const HandOverProgress&) = delete;

private:
    // Asked while the scheduler is waited for: true when the clerk gave the wait up.
    bool Watch();

    Printer& printer_;
    bool opened_ = false;  // the wait has shown a window
    bool own_ = false;     // that window is this object's own
};

// Printer::FinishDoc with a HandOverProgress over it: for the print commands whose documents
// record no bill (history reprints, label pages, the calibration sheet).
bool FinishDocWithProgress(Printer& printer);

}  // namespace bw
