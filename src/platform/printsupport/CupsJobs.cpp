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
#include "platform/printsupport/CupsRequests.h"
#include "platform/printsupport/SchedulerLink.h"

namespace bw::cups {

namespace {

QString NotHanded(const QString& printer, const QString& cause) {
    return QStringLiteral("打印任务没有交到") + Named(printer) + QStringLiteral("：") + cause;
}

const QString kBrokeOff = QStringLiteral("打印服务在接收任务时中断");
const QString kGone = QStringLiteral("打印服务中已没有这台打印机");

// The cause of a wait of the hand-over that ended without an answer on `link`.
QString Silence(const Link& link) {
    return cups::Silence(link, kBrokeOff);
}

QString StateMessage(Link& link, const QByteArray& name) {
    ipp_t* response = AskPrinterAttributes(link, name, {"printer-state-message"});
    const QString message = AdministratorWords(response);
    ippDelete(response);
    return message;
}

// Whether the scheduler answers that it no longer has the printer; not asked once `cancel` is
// set.
bool PrinterGone(const Scheduler& to, const QByteArray& name, const CancelFlag& cancel) {
    if (cancel) return false;
    Link link(to, &cancel);
    if (!link.Open()) return false;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state");
    ipp_t* response = Ask(link, request);
    const bool gone = response && (ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND ||
                                   ippGetStatusCode(response) == IPP_STATUS_ERROR_GONE);
    ippDelete(response);
    return gone;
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
    ipp_t* request = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(Ask(link, request, "/jobs/"));
}

// The job's creation: a Create-Job request on the link, for the printer `name` with the job's
// title and options, as libcups's cupsCreateJob makes it but without the printer lookups
// before it (which wait on a connection of their own, past any bound). The job's number; 0
// when the scheduler refused it (`status`, its words in `said`) or no answer came (`status`
// IPP_STATUS_ERROR_SERVICE_UNAVAILABLE).
int CreateJob(Link& link, const QByteArray& name, const QByteArray& title,
              const JobOptions& options, ipp_status_t* status, QString* said) {
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [option, value] : options)
        count = cupsAddOption(option.constData(), value.constData(), count, &list);
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 PrinterUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    if (!title.isEmpty())
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                     title.constData());
    cupsEncodeOptions2(request, count, list, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, list, IPP_TAG_JOB);
    cupsFreeOptions(count, list);
    ipp_t* response = Ask(link, request, PrinterResource(name).constData());
    if (!response) {
        // The status of a reply that came as an HTTP error is libcups's last error.
        *status =
            link.Cancelled() || link.GaveUp() || httpGetStatus(link.Http()) == HTTP_STATUS_ERROR
                ? IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
                : cupsLastError();
        *said = QString::fromUtf8(cupsLastErrorString());
        return 0;
    }
    *status = ippGetStatusCode(response);
    const char* text =
        ippGetString(ippFindAttribute(response, "status-message", IPP_TAG_TEXT), 0, nullptr);
    *said = QString::fromUtf8(text ? text : "");
    const int job = Succeeded(*status)
                        ? ippGetInteger(ippFindAttribute(response, "job-id", IPP_TAG_INTEGER), 0)
                        : 0;
    ippDelete(response);
    if (job <= 0 && Succeeded(*status)) *status = IPP_STATUS_ERROR_INTERNAL;
    return job;
}

struct Outcome {
    HandOver result = HandOver::NotTaken;
    QString why;
};

// How far the job's document went.
enum class Sent {
    Whole,      // up to its last byte; the scheduler's reply is still to be read
    Answered,   // the scheduler answered before the end (a refusal): its reply is to be read
    Broken,     // it did not start (the scheduler answered the start with an HTTP error) or
                // broke off: nothing of it can print
    Unreadable  // the spool file could not be read (`why` says so)
};

// Sends the spool file `fd` as the job's one document.
Sent SendDocument(Link& link, const QByteArray& name, int job, int fd, const QByteArray& title,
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
            return Sent::Unreadable;
        }
        if (n == 0) return Sent::Whole;
        link.Step();
        sent = cupsWriteRequestData(link.Http(), chunk.constData(), size_t(n));
    }
    return sent == HTTP_STATUS_OK ? Sent::Answered : Sent::Broken;
}

Outcome HandOverJob(const Scheduler& to, const QString& printer, int fd, const QString& title,
                    const JobOptions& options, const CancelFlag& cancel) {
    const QByteArray name = SchedulerName(printer).first;
    const QByteArray jobTitle = title.toUtf8();
    Link link(to, &cancel);
    if (!link.Open())
        return {HandOver::NotTaken, NotHanded(printer, cancel ? kGivenUp : kUnreachable)};
    ipp_status_t created = IPP_STATUS_OK;
    QString said;
    const int job = CreateJob(link, name, jobTitle, options, &created, &said);
    if (job <= 0) {
        const bool refused =
            !link.Cancelled() && !link.GaveUp() && created >= IPP_STATUS_ERROR_BAD_REQUEST &&
            created != IPP_STATUS_ERROR_INTERNAL && created != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        if (refused) return {HandOver::NotTaken, RefusalText(link, printer, created, said)};
        return {HandOver::NotTaken, NotHanded(printer, Silence(link))};
    }

    QString why;
    const Sent sent = SendDocument(link, name, job, fd, jobTitle, printer, &why);
    if (sent == Sent::Unreadable || sent == Sent::Broken) {
        // It did not start, or broke off before it was whole: nothing of it can print.
        if (why.isEmpty())
            why = NotHanded(printer,
                            !link.Cancelled() && !link.GaveUp() && PrinterGone(to, name, cancel)
                                ? kGone
                                : Silence(link));
        CancelJob(to, name, job, link);
        return {HandOver::NotTaken, why};
    }

    // The end of the document, and the scheduler's reply to it (after Esc too: the document
    // is whole only with its end, and a cancelled wait for the reply ends at once).
    link.Step();
    ipp_t* reply = cupsGetResponse(link.Http(), PrinterResource(name).constData());
    const bool answered = reply && httpGetStatus(link.Http()) == HTTP_STATUS_OK;
    const ipp_status_t status = answered ? ippGetStatusCode(reply) : IPP_STATUS_ERROR_INTERNAL;
    const char* text =
        ippGetString(ippFindAttribute(reply, "status-message", IPP_TAG_TEXT), 0, nullptr);
    const QString raw = QString::fromUtf8(text ? text : "");
    ippDelete(reply);
    if (answered && !Succeeded(status)) {
        const QString refused = PrinterGone(to, name, cancel)
                                    ? NotHanded(printer, kGone)
                                    : RefusalText(link, printer, status, raw);
        CancelJob(to, name, job, link);
        return {HandOver::NotTaken, refused};
    }
    const QString silence = Silence(link);
    if (!answered && sent != Sent::Whole) {
        // An answer begun before the document was whole, and broken off: it never went whole.
        CancelJob(to, name, job, link);
        return {HandOver::NotTaken, NotHanded(printer, silence)};
    }

    // Taken only once the scheduler, asked for the job, has it with its document. A scheduler
    // that let the wait for its reply run out (or a wait given up) is not asked again: the
    // bound is spent.
    JobStand stand = JobStand::NoAnswer;
    if (answered) {
        stand = AskJob(link, job);
    } else if (!link.GaveUp()) {
        Link again(to, &cancel);
        stand = AskJob(again, job);
    }
    if (stand == JobStand::WithDocument) return {HandOver::Taken, QString()};
    // Once the scheduler said it has the job, whatever became of it since is the printer's
    // business; a job it may have finished and forgotten counts as taken too.
    if (answered && (stand == JobStand::Ended || stand == JobStand::Unknown))
        return {HandOver::Taken, QString()};
    if (!answered && stand != JobStand::NoAnswer) {
        const bool gone = PrinterGone(to, name, cancel);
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
    CancelFlag cancel{0};
    Outcome outcome;
    RunAside([&] { outcome = HandOverJob(to, printer, fd, title, options, cancel); }, giveUp,
             cancel);
    ::close(fd);
    if (why) *why = outcome.why;
    return outcome.result;
}

}  // namespace bw::cups
