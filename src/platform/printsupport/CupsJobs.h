#pragma once
// The print module's talk with the CUPS scheduler itself: a finished document handed over as
// one job with the scheduler's answer checked (Qt's print engine drops that answer), the
// printers it lists, and how a printer stands. Every wait for the scheduler is bounded
// (SchedulerLink.h: 25 seconds without an answer, BW_CUPS_WAIT_SECONDS in tests), and runs on
// a thread of its own while the calling thread serves its events. What the scheduler says is
// put in the clerk's words, naming the printer.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/PrintDevices.h"

namespace bw::cups {

// Hands the PDF file `path` to the system printer `printer` ("name" or "name/instance" as
// the system lists it) as one job titled `title` with `options`, the calling thread serving
// its events meanwhile and asking `giveUp` (when given) every 50 ms: true gives the wait up.
// Taken once the scheduler answered the job's end and, asked for the job, has it with its
// document. NotTaken when it refused the job, could not be reached, broke off or did not
// answer before the document was whole (a job it made is cancelled): nothing of it prints.
// Unknown when the document was sent whole but no answer came (the job may still print).
// `why` names the printer and the cause whenever the job is not Taken.
HandOver SubmitPdf(const QString& printer, const QString& path, const QString& title,
                   const JobOptions& options, const std::function<bool()>& giveUp, QString* why);

// The printers the scheduler lists, in libcups's order, with the instances the lpoptions files
// add ("name/instance"), and the default one (the environment's, the lpoptions files', else the
// scheduler's), within the bound, the calling thread serving its events meanwhile and asking
// `giveUp` (when given) every 50 ms. False when it could not be reached, did not answer or the wait
// was given up: `why` says which.
bool ListPrinters(QStringList* names, QString* defaultName, QString* why,
                  const std::function<bool()>& giveUp);

// How the scheduler stands on the system printer `printer`, asked within the bound while the
// calling thread serves its events, asking `giveUp` (when given) every 50 ms: true gives the
// wait up. `why`, naming the printer: paused ("已暂停打印") or otherwise stopped ("已停止工作")
// with the administrator's reason when there is one, or the service's own trouble
// ("打印机“X”不能打印：无法连接打印服务", "…：打印服务没有应答", "…：已取消等待打印服务");
// "" otherwise.
PrinterStand AskPrinter(const QString& printer, QString* why,
                        const std::function<bool()>& giveUp = {});

}  // namespace bw::cups
