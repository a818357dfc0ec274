#pragma once
// The print module's talk with the CUPS scheduler itself: a finished document handed over as
// one job with the scheduler's answer checked (Qt's print engine drops that answer), and how
// a printer stands when it cannot take a job. What the scheduler says is put in the clerk's
// words, naming the printer.

#include <QString>

#include "platform/PrintDevices.h"

namespace bw::cups {

// Hands the PDF file `path` to the system printer `printer` ("name" or "name/instance" as
// the system lists it) as one job titled `title` with `options`. The job's number; 0 when the
// scheduler did not take it, `why` then saying so: the printer refused it and for what reason,
// or the scheduler could not be reached or broke off the hand-over. A job the scheduler made
// but did not receive whole is cancelled.
int SubmitPdf(const QString& printer, const QString& path, const QString& title,
              const JobOptions& options, QString* why);

// Why the system printer cannot take a job as it stands, naming it: paused ("已暂停打印") or
// otherwise stopped ("已停止工作"), with the reason the administrator gave when there is
// one. "" when the scheduler does not know it or it is not stopped.
QString StoppedText(const QString& printer);

}  // namespace bw::cups
