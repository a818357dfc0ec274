#pragma once
// The printer every print path draws on: one current printer for the whole program, a
// drawing target over a QPrinter with its device name, paper size, orientation, new page and
// end of document. Besides the printers the system offers (CUPS on Linux) there is always
// the PDF file printer, which writes each print job into a PDF file, so that the program
// prints on a machine without a printer. A system printer's document is drawn into a spool
// file (a temporary of SafeFiles' kind in the data folder's Temp, so that one a kill leaves
// behind is removed by the next start) and handed to the scheduler as one job, whose answer
// is checked: a job the printer refuses has not gone out.
//
// Coordinates start at the corner of the printable area as the printer reports it; the PDF
// file printer has no margins, so there it is the paper's corner. Width() and Height() give
// the paper in twips in the current orientation.

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DrawTarget.h"

class QDateTime;
class QPrinter;

namespace bw {

// The name under which the PDF file printer is listed.
inline const QString kPdfPrinterName = QStringLiteral("PDF文件打印机");
// The folder of the data folder where the PDF file printer writes when no file was named.
inline const QString kPdfOutputFolder = QStringLiteral("Output");

// The printers in the order the system lists them, then the PDF file printer. The print
// service is asked with a bounded wait, the calling thread serving its events meanwhile and
// asking `giveUp` (when given) every 50 ms; when it cannot be reached, does not answer in time
// or the wait is given up, the list holds the PDF file printer alone and `why` says which
// ("无法连接打印服务", "打印服务没有应答", "已取消等待打印服务"); "" otherwise.
QStringList PrinterNames(QString* why = nullptr, const std::function<bool()>& giveUp = {});
// The system's default printer, or the PDF file printer when there is none or the print
// service gives no answer within the bound. `giveUp`, when given, is asked every 50 ms while
// the service is waited for; its true answer ends the wait as the service's silence does.
QString DefaultPrinterName(const std::function<bool()>& giveUp = {});
// What keeps the system printer `name` from taking a job as it stands, naming it: paused or
// stopped (with the reason its administrator gave), no longer known to the print service
// ("打印机“X”已不在打印服务中", `gone` then set), or not to be asked, the print service being
// out of reach or silent ("打印机“X”不能打印：打印服务没有应答"). "" when it can take one, and
// for the PDF file printer. The service is asked with a bounded wait, the calling thread
// serving its events meanwhile.
QString PrinterStateText(const QString& name, bool* gone = nullptr,
                         const std::function<bool()>& giveUp = {});

// The program closes: every wait for the print service, under way or to come, gives up at once
// (as Esc gives a hand-over up) while this is set. The main window sets it when it is closed
// during such a wait, and clears it when the close is called off.
void SetProgramClosing(bool closing);
bool ProgramClosing();
// A wait for the print service is under way: a printer being opened, asked how it stands or
// handing a job over, the list of printers asked for.
bool ServiceWaitUnderWay();
// For the program's end, once its event loop has returned: waits up to `waitMs` for what Qt's
// print support still does on threads of its own for waits given up (a first look at a
// printer), and lets no more begin. False when some of it is still under way (held inside the
// print service's library): Qt must then not be taken down under it.
bool PrintSupportSettled(int waitMs);

// Printer orientation codes.
enum : int { kPortrait = 1, kLandscape = 2 };

namespace detail {
// Owns the device so that it is made before the drawing target over it.
struct PrinterDevice {
    std::unique_ptr<QPrinter> device;
};
}  // namespace detail

class Printer : private detail::PrinterDevice, public DrawTarget {
public:
    // A printer over a prepared device, listed under `name`, which hands each document over
    // as the device does.
    Printer(std::unique_ptr<QPrinter> device, const QString& name);
    ~Printer() override;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The printer of that name set up for printing: a system printer (its documents spooled
    // and handed to the scheduler), or the PDF file printer (A4 portrait, no margins). Null
    // when the system has no printer of that name, or when the print service could not be
    // asked (within the bound, the calling thread serving its events and asking `giveUp`, when
    // given, every 50 ms): `why` then names the printer and the cause ("打印机“X”不能打印：打印服务
    // 没有应答"), "" otherwise.
    static std::unique_ptr<Printer> Open(const QString& name, QString* why = nullptr,
                                         const std::function<bool()>& giveUp = {});

    QString DeviceName() const { return name_; }
    bool IsPdfFile() const;
    QPrinter& Device() { return *device; }

    // The PDF file printer's file for the next document; "" gives a new file in the output
    // folder of the data folder. The file the last document went to.
    QString OutputFile() const { return outputFile_; }
    void SetOutputFile(const QString& path) { outputFile_ = path; }
    QString LastOutputFile() const { return lastOutput_; }
    // A new file name in the output folder for a document of that name.
    static QString DefaultOutputFile(const QString& docName);
    // The name of that file for a document begun at `when`: the document's name made fit for
    // a file name, "_", the date and time, and from the second file of one second on "_" and
    // its number `n`, then ".pdf".
    static QString DefaultOutputName(const QString& docName, const QDateTime& when, int n = 1);

    // The name the spooler shows for the next document.
    void SetDocName(const QString& name);

    // Orientation (kPortrait, kLandscape) and paper of the page that starts next.
    int Orientation() const;
    void SetOrientation(int orientation);
    QPageSize PageSize() const;
    bool SetPageSize(const QPageSize& size);
    // The paper the printer came with (the PDF file printer: A4), whatever was set since.
    QPageSize OwnPageSize() const { return ownPaper_; }
    // The paper sizes the printer offers, in its own order: a system printer's as the print
    // service gave them when the printer was opened.
    QList<QPageSize> PaperSizes() const;

    // Whether the printer can take a job now, without printing anything: a system printer
    // must still be known to the system and not stopped (PrinterStateText); the PDF file
    // printer's folder must be writable. `why` receives the reason when not: the printer
    // named as paused, stopped or no longer in the print service, a print service that cannot
    // be reached or does not answer named with that cause, or the PDF folder named with the
    // system's cause ("PDF文件夹“…”不能写入（磁盘是只读的）").
    virtual bool Ready(QString* why = nullptr) const;
    // A system printer that the system no longer knows (deleted, or a network printer that went
    // away since it was opened), the print service answering.
    bool Gone() const;
    // The last Ready() found the system printer no longer known to the print service.
    bool WasGone() const { return wasGone_; }

    // Begins the document, or the page that NewPage left pending. False when the job cannot
    // start (the printer is gone, the PDF file cannot be written). The PDF file printer
    // writes the document under a temporary name beside the file it is meant for.
    bool StartDoc();
    // Ends the document and hands it to the printer. False when no document was begun or it
    // could not be delivered (the printer went away, the PDF file was not written). A PDF
    // file takes its name only once it is whole and on the disk; a cut-off one is removed.
    // Inside a command the PDF file printer keeps the document for the command's file.
    bool FinishDoc();
    // FinishDoc in two steps, so that what must be on the disk before a document goes out
    // (the record of the bills on it) can be written between them. SealDoc ends the drawing
    // and readies the document without handing it over: the PDF file printer writes the
    // whole file under its temporary name onto the disk, a system printer must still be
    // ready, and its spool file is written whole. False when the document cannot go out: it
    // is dropped, LastError says why where there is a reason of its own; true at once when it
    // is sealed already. Not for a document inside a command.
    bool SealDoc();
    // Hands the sealed document over: the PDF file takes its name, a system printer's job
    // goes to the scheduler with the document's name as its title and its paper as its media.
    // While the scheduler is waited for (each wait bounded), the window thread serves its
    // events. False when it did not go out (nothing sealed, the file could not take its name,
    // the scheduler refused the job, could not be reached or broke off), and also when the
    // job went whole but no answer came, so that it may yet print: DeliveryUnknown() then.
    // LastError says why where it can, naming the printer and the scheduler's reason.
    bool DeliverDoc();
    // The last DeliverDoc sent the job whole, and the scheduler never said whether it has it.
    bool DeliveryUnknown() const { return unknown_; }
    // A job is being handed to the scheduler: the window thread serves its events meanwhile,
    // and no other document may begin on this printer (StartDoc refuses, naming the cause),
    // nor may it stop being the current printer (SelectPrinter refuses).
    bool HandingOver() const { return handingOver_; }
    // The printer waits for the print service: it hands a job over, or asks how the printer
    // stands (Ready, Gone), the window thread serving its events. Meanwhile no document may
    // begin on it (StartDoc refuses, naming the cause), nor may it stop being the current
    // printer (SelectPrinter refuses).
    bool Busy() const { return handingOver_ || asking_ > 0; }
    // Why no other print may begin on the printer now, naming it: it hands a job over
    // ("打印机“X”正在把上一份打印任务交给打印服务，请稍后再打印") or waits for the print
    // service's answer ("打印机“X”正在等待打印服务的应答，请稍后再打印"). "" when not Busy().
    // While Busy(), whatever another print asks of the printer (it runs in the events the wait
    // serves) leaves the document under way as it is: StartDoc refuses, and SetDocName,
    // SetOrientation, SetPageSize and KillDoc change nothing.
    QString BusyText() const;
    // While set, asked every 50 ms while the printer waits for the print service for a print (a
    // job handed over, Ready and Gone: the window thread serving its events meanwhile); its
    // true answer gives the wait up. Set it for the span of a print command, as
    // Connection::SetTicker, or of one question asked for a dialog; an empty function clears it.
    void SetHandOverWatch(std::function<bool()> watch) { watch_ = std::move(watch); }
    const std::function<bool()>& HandOverWatch() const { return watch_; }
    bool Watched() const { return static_cast<bool>(watch_); }
    // Drops the document begun or sealed; the PDF file printer leaves no file behind.
    void KillDoc();
    // Why the last StartDoc, SealDoc, DeliverDoc, FinishDoc or EndCommand failed, naming the
    // file or the printer and the cause; "" when the printer gave no reason of its own (it is
    // not connected).
    QString LastError() const { return lastError_; }

    // One command the user gave that may end several documents (a reprint of several bills,
    // the copies and pages of a label sheet). On the PDF file printer every document ended
    // while it lasts is kept open as pages of one file: the next document begins on a new
    // page, and the file, still under its temporary name, takes its name only when
    // EndCommand ends the command. On a system printer every document stays a job of its
    // own. Commands may nest; only the outermost one counts. Use PrintCommand.
    void BeginCommand();
    // Ends the command: the file of the documents kept is finished as FinishDoc finishes a
    // document. A document begun and never ended is dropped (false). True when nothing was
    // kept (a system printer, nothing printed).
    bool EndCommand();
    // Ends the command without its file: the PDF file printer leaves nothing behind.
    void AbandonCommand();
    // After the file of a command could not be written: the 1-based number of the document
    // of the command where the writing stopped (the first not wholly on the disk), 0 when
    // every page reached the disk and only the file's end did not.
    int StoppedAtDocument() const { return stoppedAt_; }

private:
    QString name_;
    QPageSize ownPaper_;
    QList<QPageSize> paperSizes_;  // a system printer's, as the service gave them at Open
    mutable bool wasGone_ = false;
    QString outputFile_;
    QString lastOutput_;
    QString docName_;
    QString tempOutput_;   // the PDF file being written, until it takes its name or goes out
    bool spools_ = false;  // a system printer: documents spooled, handed to the scheduler
    QString lastError_;
    bool startingDoc_ = false;  // Ready() asked by StartDoc, which writes its own probe
    int commandDepth_ = 0;
    bool held_ = false;         // the command's last document ended, its file kept open
    bool sealed_ = false;       // SealDoc readied the document; DeliverDoc hands it over
    std::vector<int> docEnds_;  // the pages of the command's file after each document
    int stoppedAt_ = 0;
    bool unknown_ = false;         // the last job went whole without an answer
    bool handingOver_ = false;     // DeliverDoc waits for the scheduler
    mutable int asking_ = 0;       // Ready or Gone waits for the print service
    std::function<bool()> watch_;  // asked while the scheduler is waited for

    void DiscardTemporary();
};

// Brackets one command on a printer (see Printer::BeginCommand): End() finishes it; a
// command left without End() (an early return, a failure) is abandoned.
class PrintCommand {
public:
    explicit PrintCommand(Printer& printer) : printer_(printer) { printer_.BeginCommand(); }
    ~PrintCommand() {
        if (!ended_) printer_.AbandonCommand();
    }
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;
    bool End() {
        ended_ = true;
        return printer_.EndCommand();
    }

private:
    Printer& printer_;
    bool ended_ = false;
};

// The program's current printer; the system's default printer (or the PDF file printer) on
// first use, or when the print service gives no answer within the bound (the calling thread
// serving its events meanwhile). `giveUp` is asked during that first look as
// DefaultPrinterName asks it; once a printer is in place, nothing is asked.
Printer& CurrentPrinter(const std::function<bool()>& giveUp = {});
// Makes the named printer the current one; false, and the current one stays, when the
// system has no printer of that name, the print service could not be asked (`why` then
// naming the printer and the cause) or the current one is busy with the print service
// (`why` saying so). Naming the current printer keeps it as it is. `giveUp`, when given, is
// asked every 50 ms while the print service is waited for; its true answer gives the wait up
// ("已取消等待打印服务"), and the current one stays.
bool SelectPrinter(const QString& name, QString* why = nullptr,
                   const std::function<bool()>& giveUp = {});
// Puts a printer in place as the current one (tests install printers of their own).
void InstallPrinter(std::unique_ptr<Printer> printer);

}  // namespace bw
