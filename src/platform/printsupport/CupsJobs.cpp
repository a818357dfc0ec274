// The print module's jobs through the CUPS scheduler (see CupsJobs.h).

#include "platform/printsupport/CupsJobs.h"

#include <cups/cups.h>

#include <QFile>
#include <QStringList>
#include <utility>

namespace bw::cups {

namespace {

// The scheduler's name of a printer listed as "name" or "name/instance", and its instance.
std::pair<QByteArray, QByteArray> SchedulerName(const QString& printer) {
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    if (slash < 0) return {printer.toUtf8(), QByteArray()};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

QString Named(const QString& printer) {
    return QStringLiteral("打印机“") + printer + QStringLiteral("”");
}

// The words the administrator gave with the printer's state (cupsreject -r, cupsdisable -r);
// "" when none, or only the scheduler's own default words.
QString StateMessage(const QByteArray& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const char* text =
        ippGetString(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    const QString message = QString::fromUtf8(text ? text : "").trimmed();
    ippDelete(response);
    static const QStringList defaults = {QStringLiteral("Paused"), QStringLiteral("Rejecting Jobs"),
                                         QStringLiteral("Accepting Jobs"),
                                         QStringLiteral("Stopped")};
    return defaults.contains(message, Qt::CaseInsensitive) ? QString() : message;
}

QString WithMessage(const QString& text, const QString& message) {
    return message.isEmpty() ? text : text + QStringLiteral("（") + message + QStringLiteral("）");
}

bool SchedulerReachable() {
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (!http) return false;
    httpClose(http);
    return true;
}

// Why a job the scheduler answered with `status` (and its own text `raw`) was not taken.
QString FailureText(const QString& printer, ipp_status_t status, const QString& raw) {
    const QByteArray name = SchedulerName(printer).first;
    const QString refused = Named(printer) + QStringLiteral("拒绝了打印任务：");
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return refused +
                   WithMessage(QStringLiteral("打印机已设为不接受打印任务"), StateMessage(name));
        case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
            return refused + QStringLiteral("打印机已停用");
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return refused + QStringLiteral("打印服务中已没有这台打印机");
        case IPP_STATUS_ERROR_FORBIDDEN:
        case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
        case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
            return refused + QStringLiteral("没有在这台打印机上打印的权限");
        case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
            return refused + QStringLiteral("打印机不接受PDF文档");
        case IPP_STATUS_ERROR_REQUEST_ENTITY:
            return refused + QStringLiteral("打印文档太大");
        case IPP_STATUS_ERROR_BUSY:
        case IPP_STATUS_ERROR_TEMPORARY:
        case IPP_STATUS_ERROR_TOO_MANY_JOBS:
            return refused + QStringLiteral("打印服务正忙，请稍后再打印");
        default:
            break;
    }
    // No answer at all: the connection failed or broke off (libcups reports it as an internal
    // error with the system's text), or the hand-over ended without a job.
    if (status < IPP_STATUS_ERROR_BAD_REQUEST || status == IPP_STATUS_ERROR_INTERNAL ||
        status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        return QStringLiteral("打印任务没有交到") + Named(printer) + QStringLiteral("：") +
               (SchedulerReachable() ? QStringLiteral("打印服务在接收任务时中断")
                                     : QStringLiteral("无法连接打印服务"));
    }
    const QString said = raw.isEmpty() ? QString::fromUtf8(ippErrorString(status)) : raw;
    return refused + QStringLiteral("打印服务答复“") + said + QStringLiteral("”");
}

bool Succeeded(ipp_status_t status) {
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Sends the document of the job created: true once the scheduler has it whole.
bool SendDocument(const QByteArray& name, int job, QFile& file, const QByteArray& title) {
    http_status_t sent = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job,
                                           title.constData(), CUPS_FORMAT_PDF, 1);
    QByteArray chunk;
    while (sent == HTTP_STATUS_CONTINUE && !(chunk = file.read(64 * 1024)).isEmpty())
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size()));
    if (sent != HTTP_STATUS_CONTINUE || file.error() != QFile::NoError) return false;
    return Succeeded(cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()));
}

}  // namespace

int SubmitPdf(const QString& printer, const QString& path, const QString& title,
              const JobOptions& options, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("打印任务没有交到") + Named(printer) +
                   QStringLiteral("：打印文件读不出（") + file.errorString() + QStringLiteral("）");
        return 0;
    }
    const QByteArray name = SchedulerName(printer).first;
    const QByteArray jobTitle = title.toUtf8();
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &list);
    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), count, list);
    cupsFreeOptions(count, list);
    if (job > 0 && !SendDocument(name, job, file, jobTitle)) {
        // The scheduler's answer first: cancelling asks it again.
        const ipp_status_t status = cupsLastError();
        const QString raw = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        if (why) *why = FailureText(printer, status, raw);
        return 0;
    }
    if (job > 0) return job;
    if (why) *why = FailureText(printer, cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
    return 0;
}

QString StoppedText(const QString& printer) {
    const auto [name, instance] = SchedulerName(printer);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) return QString();
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    const bool stopped = state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED;
    const bool paused = reasons && QByteArray(reasons).split(',').contains("paused");
    cupsFreeDests(1, dest);
    if (!stopped) return QString();
    return WithMessage(
        Named(printer) + (paused ? QStringLiteral("已暂停打印") : QStringLiteral("已停止工作")),
        StateMessage(name));
}

}  // namespace bw::cups
