// The print module's jobs through the CUPS scheduler (see CupsJobs.h).

#include "platform/printsupport/CupsJobs.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/SystemErrors.h"
#include "platform/printsupport/SchedulerLink.h"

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

QString NotHanded(const QString& printer, const QString& cause) {
    return QStringLiteral("打印任务没有交到") + Named(printer) + QStringLiteral("：") + cause;
}

const QString kNoAnswer = QStringLiteral("打印服务没有应答");
const QString kUnreachable = QStringLiteral("无法连接打印服务");
const QString kBrokeOff = QStringLiteral("打印服务在接收任务时中断");
const QString kGivenUp = QStringLiteral("已取消等待打印服务");
const QString kGone = QStringLiteral("打印服务中已没有这台打印机");

// The cause of a wait that ended without an answer on `link`.
QString Silence(const Link& link) {
    if (link.Cancelled()) return kGivenUp;
    return link.GaveUp() ? kNoAnswer : kBrokeOff;
}

QByteArray PrinterUri(const QByteArray& name) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", name.constData());
    return QByteArray(uri);
}

// The reply to `request` on the link (which takes it), or null when no answer came.
ipp_t* Ask(Link& link, ipp_t* request) {
    link.Step();
    ipp_t* response = cupsDoRequest(link.Http(), request, "/");
    if (response && httpGetStatus(link.Http()) == HTTP_STATUS_OK) return response;
    ippDelete(response);
    return nullptr;
}

// The words the administrator gave with the printer's state (cupsreject -r, cupsdisable -r)
// in `response`; "" when none, or only the scheduler's own default words.
QString AdministratorWords(ipp_t* response) {
    const char* text =
        ippGetString(ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT), 0, nullptr);
    const QString message = QString::fromUtf8(text ? text : "").trimmed();
    static const QStringList defaults = {QStringLiteral("Paused"), QStringLiteral("Rejecting Jobs"),
                                         QStringLiteral("Accepting Jobs"),
                                         QStringLiteral("Stopped")};
    return defaults.contains(message, Qt::CaseInsensitive) ? QString() : message;
}

// The scheduler's reply to Get-Printer-Attributes for the printer `name`, with `attributes`.
ipp_t* AskPrinterAttributes(Link& link, const QByteArray& name,
                            const std::vector<const char*>& attributes) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(attributes.size()), nullptr, attributes.data());
    return Ask(link, request);
}

QString StateMessage(Link& link, const QByteArray& name) {
    ipp_t* response = AskPrinterAttributes(link, name, {"printer-state-message"});
    const QString message = AdministratorWords(response);
    ippDelete(response);
    return message;
}

// Whether the scheduler answers that it no longer has the printer.
bool PrinterGone(const Scheduler& to, const QByteArray& name) {
    Link link(to);
    if (!link.Open()) return false;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    link.Step();
    ipp_t* response = cupsDoRequest(link.Http(), request, "/");
    const bool gone = response && (ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND ||
                                   ippGetStatusCode(response) == IPP_STATUS_ERROR_GONE);
    ippDelete(response);
    return gone;
}

QString WithMessage(const QString& text, const QString& message) {
    return message.isEmpty() ? text : text + QStringLiteral("（") + message + QStringLiteral("）");
}

bool Succeeded(ipp_status_t status) {
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Why the scheduler, which answered with `status` (its own text `raw`), did not take the job.
QString RefusalText(Link& link, const QString& printer, ipp_status_t status, const QString& raw) {
    const QByteArray name = SchedulerName(printer).first;
    const QString refused = Named(printer) + QStringLiteral("拒绝了打印任务：");
    switch (status) {
        case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
            return refused + WithMessage(QStringLiteral("打印机已设为不接受打印任务"),
                                         StateMessage(link, name));
        case IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED:
            return refused + QStringLiteral("打印机已停用");
        case IPP_STATUS_ERROR_NOT_FOUND:
        case IPP_STATUS_ERROR_GONE:
            return refused + kGone;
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
    const QString said = raw.isEmpty() ? QString::fromUtf8(ippErrorString(status)) : raw;
    return refused + QStringLiteral("打印服务答复“") + said + QStringLiteral("”");
}

// What the scheduler says of a job it was handed.
enum class JobStand {
    WithDocument,     // it has the job whole: pending, printing or done
    WithoutDocument,  // it has the job but not its document
    Ended,            // cancelled or aborted
    Unknown,          // it does not know the job (a finished job may be purged)
    NoAnswer
};

JobStand AskJob(Link& link, int job) {
    if (!link.Open() || link.Cancelled()) return JobStand::NoAnswer;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/jobs/%d", job);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    static const char* const wanted[] = {"job-state", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  wanted);
    ipp_t* response = Ask(link, request);
    if (!response) return JobStand::NoAnswer;
    const ipp_status_t status = ippGetStatusCode(response);
    const int state = ippGetInteger(ippFindAttribute(response, "job-state", IPP_TAG_ENUM), 0);
    const int documents =
        ippGetInteger(ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER), 0);
    ippDelete(response);
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return JobStand::Unknown;
    if (!Succeeded(status)) return JobStand::NoAnswer;
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) return JobStand::Ended;
    if (documents > 0 || state == IPP_JSTATE_PROCESSING || state == IPP_JSTATE_COMPLETED)
        return JobStand::WithDocument;
    return JobStand::WithoutDocument;
}

// Cancels a job the scheduler made but did not get whole. Not after a wait given up: a
// scheduler that does not answer would not answer this either, and a job without its
// document never prints.
void CancelJob(const Scheduler& to, const QByteArray& name, int job, const Link& after) {
    if (after.GaveUp()) return;
    Link link(to, nullptr, std::min(ServiceWaitMs(), 2000));
    if (link.Open()) cupsCancelJob2(link.Http(), name.constData(), job, 0);
}

struct Outcome {
    HandOver result = HandOver::NotTaken;
    QString why;
};

// Sends the spool file `fd` as the job's one document, up to its last byte; the reply to it
// is read by the caller. False when the sending broke off or the file could not be read
// (`why` then says so); true as well when the scheduler answered before the end (a refusal).
bool SendDocument(Link& link, const QByteArray& name, int job, int fd, const QByteArray& title,
                  const QString& printer, QString* why) {
    link.Step();
    http_status_t sent = cupsStartDocument(link.Http(), name.constData(), job, title.constData(),
                                           CUPS_FORMAT_PDF, 1);
    static constexpr size_t kChunk = 64 * 1024;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (sent == HTTP_STATUS_CONTINUE) {
        const ssize_t n = ::read(fd, chunk.data(), kChunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = NotHanded(printer, QStringLiteral("打印文件读不出（") +
                                          SystemErrorInWords(errno) + QStringLiteral("）"));
            return false;
        }
        if (n == 0) return true;
        link.Step();
        sent = cupsWriteRequestData(link.Http(), chunk.constData(), size_t(n));
    }
    return sent != HTTP_STATUS_ERROR;
}

Outcome HandOverJob(const Scheduler& to, const QString& printer, int fd, const QString& title,
                    const JobOptions& options, const std::atomic<bool>& cancel) {
    const QByteArray name = SchedulerName(printer).first;
    const QByteArray jobTitle = title.toUtf8();
    Link link(to, &cancel);
    if (!link.Open()) return {HandOver::NotTaken, NotHanded(printer, kUnreachable)};
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &list);
    link.Step();
    const int job = cupsCreateJob(link.Http(), name.constData(), jobTitle.constData(), count, list);
    cupsFreeOptions(count, list);
    if (job <= 0) {
        const ipp_status_t status = cupsLastError();
        const bool refused = !link.GaveUp() && status >= IPP_STATUS_ERROR_BAD_REQUEST &&
                             status != IPP_STATUS_ERROR_INTERNAL &&
                             status != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (refused)
            return {HandOver::NotTaken,
                    RefusalText(link, printer, status, QString::fromUtf8(cupsLastErrorString()))};
        return {HandOver::NotTaken, NotHanded(printer, Silence(link))};
    }

    QString why;
    if (!SendDocument(link, name, job, fd, jobTitle, printer, &why)) {
        // Broken off before the document was whole: nothing of it can print.
        if (why.isEmpty())
            why = NotHanded(printer, !link.Cancelled() && !link.GaveUp() && PrinterGone(to, name)
                                         ? kGone
                                         : Silence(link));
        CancelJob(to, name, job, link);
        return {HandOver::NotTaken, why};
    }

    // The end of the document, and the scheduler's reply to it.
    link.Step();
    char resource[1024];
    snprintf(resource, sizeof resource, "/printers/%s", name.constData());
    ipp_t* reply = cupsGetResponse(link.Http(), resource);
    const bool answered = reply && httpGetStatus(link.Http()) == HTTP_STATUS_OK;
    const ipp_status_t status = answered ? ippGetStatusCode(reply) : IPP_STATUS_ERROR_INTERNAL;
    const char* said =
        ippGetString(ippFindAttribute(reply, "status-message", IPP_TAG_TEXT), 0, nullptr);
    const QString raw = QString::fromUtf8(said ? said : "");
    ippDelete(reply);
    if (answered && !Succeeded(status)) {
        const QString refused = PrinterGone(to, name) ? NotHanded(printer, kGone)
                                                      : RefusalText(link, printer, status, raw);
        CancelJob(to, name, job, link);
        return {HandOver::NotTaken, refused};
    }

    // Taken only once the scheduler, asked for the job, has it with its document.
    const QString silence = Silence(link);
    JobStand stand;
    if (answered) {
        stand = AskJob(link, job);
    } else {
        Link again(to, &cancel);
        stand = AskJob(again, job);
    }
    if (stand == JobStand::WithDocument) return {HandOver::Taken, QString()};
    // Once the scheduler said it has the job, whatever became of it since is the printer's
    // business; a job it may have finished and forgotten counts as taken too.
    if (answered && (stand == JobStand::Ended || stand == JobStand::Unknown))
        return {HandOver::Taken, QString()};
    if (!answered && stand != JobStand::NoAnswer) {
        const bool gone = PrinterGone(to, name);
        // A job it does not know on a printer it still has may have printed and been purged.
        if (stand != JobStand::Unknown || gone) {
            if (stand == JobStand::WithoutDocument) CancelJob(to, name, job, link);
            return {HandOver::NotTaken, NotHanded(printer, gone ? kGone : kBrokeOff)};
        }
    }
    return {HandOver::Unknown, QStringLiteral("打印任务已交给") + Named(printer) +
                                   QStringLiteral("，但") + (answered ? kNoAnswer : silence) +
                                   QStringLiteral("，不知道它是否收到了")};
}

}  // namespace

HandOver SubmitPdf(const QString& printer, const QString& path, const QString& title,
                   const JobOptions& options, const std::function<bool()>& giveUp, QString* why) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = NotHanded(printer, QStringLiteral("打印文件读不出（") +
                                          SystemErrorInWords(errno) + QStringLiteral("）"));
        return HandOver::NotTaken;
    }
    const Scheduler to = Scheduler::OfThisThread();
    std::atomic<bool> cancel{false};
    Outcome outcome;
    RunAside([&] { outcome = HandOverJob(to, printer, fd, title, options, cancel); }, giveUp,
             cancel);
    ::close(fd);
    if (why) *why = outcome.why;
    return outcome.result;
}

bool ListPrinters(QStringList* names, QString* defaultName, QString* why,
                  const std::function<bool()>& giveUp) {
    const Scheduler to = Scheduler::OfThisThread();
    std::atomic<bool> cancel{false};
    QStringList listed;
    QString listedDefault, cause;
    RunAside(
        [&] {
            Link link(to, &cancel);
            if (!link.Open()) {
                cause = link.Cancelled() ? kGivenUp : kUnreachable;
                return;
            }
            cups_dest_t* dests = nullptr;
            link.Step();
            const int count = cupsGetDests2(link.Http(), &dests);
            if (count == 0 && (link.GaveUp() || httpGetStatus(link.Http()) == HTTP_STATUS_ERROR))
                cause = Silence(link);
            for (int i = 0; i < count; ++i) {
                QString id = QString::fromLocal8Bit(dests[i].name);
                if (dests[i].instance)
                    id += QLatin1Char('/') + QString::fromLocal8Bit(dests[i].instance);
                listed.append(id);
                if (dests[i].is_default) listedDefault = id;
            }
            cupsFreeDests(count, dests);
        },
        giveUp, cancel, kQuietQuestionMs);
    if (why) *why = cause;
    if (!cause.isEmpty()) return false;
    if (names) *names = listed;
    if (defaultName) *defaultName = listedDefault;
    return true;
}

PrinterStand AskPrinter(const QString& printer, QString* why) {
    const Scheduler to = Scheduler::OfThisThread();
    const QByteArray name = SchedulerName(printer).first;
    std::atomic<bool> cancel{false};
    PrinterStand stand = PrinterStand::NoService;
    QString text;
    RunAside(
        [&] {
            Link link(to, &cancel);
            if (!link.Open()) {
                text = kUnreachable;
                return;
            }
            ipp_t* response = AskPrinterAttributes(
                link, name, {"printer-state", "printer-state-reasons", "printer-state-message"});
            if (!response) {
                text = Silence(link);
                return;
            }
            const ipp_status_t status = ippGetStatusCode(response);
            if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_GONE) {
                stand = PrinterStand::NotListed;
            } else if (!Succeeded(status)) {
                const char* said = ippGetString(
                    ippFindAttribute(response, "status-message", IPP_TAG_TEXT), 0, nullptr);
                text =
                    QStringLiteral("打印服务答复“") +
                    (said ? QString::fromUtf8(said) : QString::fromUtf8(ippErrorString(status))) +
                    QStringLiteral("”");
            } else if (ippGetInteger(ippFindAttribute(response, "printer-state", IPP_TAG_ENUM),
                                     0) != IPP_PSTATE_STOPPED) {
                stand = PrinterStand::Ready;
            } else {
                bool paused = false;
                ipp_attribute_t* reasons =
                    ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD);
                for (int i = 0; i < ippGetCount(reasons); ++i)
                    paused = paused || qstrcmp(ippGetString(reasons, i, nullptr), "paused") == 0;
                stand = PrinterStand::Stopped;
                text = WithMessage(Named(printer) + (paused ? QStringLiteral("已暂停打印")
                                                            : QStringLiteral("已停止工作")),
                                   AdministratorWords(response));
            }
            ippDelete(response);
        },
        {}, cancel, kQuietQuestionMs);
    if (stand == PrinterStand::NoService)
        text = Named(printer) + QStringLiteral("不能打印：") + text;
    if (why) *why = text;
    return stand;
}

}  // namespace bw::cups
