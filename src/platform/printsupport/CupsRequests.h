#pragma once
// What the print module's talks with the CUPS scheduler share: the scheduler's names of a
// printer, its plain IPP requests on a bounded link (SchedulerLink.h), and the words that tell
// the clerk what the scheduler did or did not do.

#include <cups/cups.h>

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace bw::cups {

class Link;

// The scheduler's name of a printer listed as "name" or "name/instance", and its instance.
std::pair<QByteArray, QByteArray> SchedulerName(const QString& printer);
// "打印机“X”".
QString Named(const QString& printer);
// "text（message）", or the text alone when there is no message.
QString WithMessage(const QString& text, const QString& message);

inline const QString kNoAnswer = QStringLiteral("打印服务没有应答");
inline const QString kUnreachable = QStringLiteral("无法连接打印服务");
inline const QString kGivenUp = QStringLiteral("已取消等待打印服务");

// The cause of a wait that ended without an answer on `link`: given up, no answer within the
// bound, or `brokeOff` (the connection broke).
QString Silence(const Link& link, const QString& brokeOff);

// The printer's URI and resource for the scheduler.
QByteArray PrinterUri(const QByteArray& name);
QByteArray PrinterResource(const QByteArray& name);

bool Succeeded(ipp_status_t status);

// Sends `request` (taken) for `resource` on the link and returns the scheduler's reply, or
// null when no answer came (none within the bound, the wait given up, the connection broke,
// an HTTP error: libcups's last error then says which). A link whose wait was cancelled sends
// nothing more.
ipp_t* Ask(Link& link, ipp_t* request, const char* resource = "/");

// The scheduler's reply to Get-Printer-Attributes for the printer `name`, with `attributes`.
ipp_t* AskPrinterAttributes(Link& link, const QByteArray& name,
                            const std::vector<const char*>& attributes);

// The words the administrator gave with the printer's state (cupsreject -r, cupsdisable -r)
// in `response`; "" when none, or only the scheduler's own default words.
QString AdministratorWords(ipp_t* response);

}  // namespace bw::cups
