// The requests and words the print module's talks share (see CupsRequests.h).

#include "platform/printsupport/CupsRequests.h"

#include <QStringList>

#include "platform/printsupport/SchedulerLink.h"

namespace bw::cups {

std::pair<QByteArray, QByteArray> SchedulerName(const QString& printer) {
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    // Without a slash the whole text is the name and the instance is empty; "Office/duplex" splits
    // at the first slash into "Office" and "duplex".
    if (slash < 0) return {printer.toUtf8(), QByteArray()};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

QString Named(const QString& printer) {
    return QStringLiteral("打印机“") + printer + QStringLiteral("”");
}

QString WithMessage(const QString& text, const QString& message) {
    return message.isEmpty() ? text : text + QStringLiteral("（") + message + QStringLiteral("）");
}

QString Silence(const Link& link, const QString& brokeOff) {
    // Cancellation is checked first because StillWaiting also sets GaveUp on a cancelled wait, and
    // that wait should read as given up, not as unanswered.
    if (link.Cancelled()) return kGivenUp;
    return link.GaveUp() ? kNoAnswer : brokeOff;
}

QByteArray PrinterUri(const QByteArray& name) {
    char uri[HTTP_MAX_URI];
    // The scheduler is always addressed as localhost on the calling thread's IPP port, whatever
    // server the link connected to.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.constData());
    return QByteArray(uri);
}

QByteArray PrinterResource(const QByteArray& name) {
    return "/printers/" + name;
}

bool Succeeded(ipp_status_t status) {
    // Any status numbered below the redirection one counts as success, the plain ok and its
    // variants alike.
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

ipp_t* Ask(Link& link, ipp_t* request, const char* resource) {
    // Ask owns `request`, so it is deleted here because cupsDoRequest never sees it.
    if (!link.Open() || link.Cancelled()) {
        ippDelete(request);
        return nullptr;
    }
    // Restarts the link's clock so the bound counts from this request, not from the connect or an
    // earlier request on the same link.
    link.Step();
    ipp_t* response = cupsDoRequest(link.Http(), request, resource);
    // A reply that came with any HTTP status but OK is dropped, and the caller gets null just as
    // for no answer.
    if (response && httpGetStatus(link.Http()) == HTTP_STATUS_OK) return response;
    ippDelete(response);
    return nullptr;
}

ipp_t* AskPrinterAttributes(Link& link, const QByteArray& name,
                            const std::vector<const char*>& attributes) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(attributes.size()), nullptr, attributes.data());
    return Ask(link, request);
}

QString AdministratorWords(ipp_t* response) {
    const char* text =
        ippGetString(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    const QString message = QString::fromUtf8(text ? text : "").trimmed();
    // The message is trimmed and compared without case, so " paused " also counts as the
    // scheduler's default and yields an empty string.
    static const QStringList defaults = {QStringLiteral("Paused"), QStringLiteral("Rejecting Jobs"),
                                         QStringLiteral("Accepting Jobs"),
                                         QStringLiteral("Stopped")};
    return defaults.contains(message, Qt::CaseInsensitive) ? QString() : message;
}

}  // namespace bw::cups
