// The printers the CUPS scheduler lists and how one of them stands (see CupsJobs.h), asked
// with plain requests on a bounded link: libcups's cupsGetDests2 would also browse the network
// and ask on connections of its own, past any bound.

#include <QDir>
#include <QFile>
#include <algorithm>

#include "platform/printsupport/CupsJobs.h"
#include "platform/printsupport/CupsRequests.h"
#include "platform/printsupport/SchedulerLink.h"

namespace bw::cups {

namespace {

// The cause that Silence is given when a reply to one of the questions below breaks off.
// ListPrinters and AskPrinter both pass it.
const QString kBrokeOffAnswering = QStringLiteral("打印服务在应答时中断");

// The names of the printers and classes in a reply to CUPS-Get-Printers or CUPS-Get-Default.
QList<QByteArray> PrinterNamesIn(ipp_t* response) {
    QList<QByteArray> names;
    // Every attribute of the reply is walked, not only the first group. Only name-typed
    // "printer-name" attributes count, each giving its first value. Repeats are kept, in the
    // reply's order.
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response))
        if (qstrcmp(ippGetName(a), "printer-name") == 0 && ippGetValueTag(a) == IPP_TAG_NAME)
            names << QByteArray(ippGetString(a, 0, nullptr));
    return names;
}

// The reply is asked to carry only "printer-name", which is all that PrinterNamesIn reads.
ipp_t* NamesRequest(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// libcups's order of destinations: by name, then instance, ASCII letters in either case alike.
bool Before(const QByteArray& a, const QByteArray& b) {
    // Bytes are compared as unsigned after folding A-Z only. "hp" comes before "Laser", and
    // "Laser" and "laser" tie. Bytes above 127, as in UTF-8 names, sort after every ASCII letter.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return uchar(lower(x)) < uchar(lower(y));
    });
}

// What an lpoptions file (the system's, then the user's) adds to the scheduler's printers: the
// instances ("Dest name/instance …") of printers it has, and the default ("Default name").
struct LpOptions {
    QList<QByteArray> instances;  // "name/instance"
    QByteArray defaultName;       // "name" or "name/instance"; empty when none is named

    // A file that cannot be opened changes nothing. The user's file is read after the system's, so
    // its Default line wins and its instances join those already found.
    void Read(const QString& path, const QList<QByteArray>& printers) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        while (!file.atEnd()) {
            // simplified() trims and collapses runs of whitespace, so an empty line splits into
            // one empty word and is skipped.
            const QList<QByteArray> words = file.readLine().simplified().split(' ');
            if (words.size() < 2) continue;
            const QByteArray kind = words[0].toLower();
            if (kind != "dest" && kind != "default") continue;
            const QByteArray& dest = words[1];
            // Only the part before the first '/' is checked, byte for byte, against the
            // scheduler's names. A line for an unlisted printer is dropped whole, its default
            // included.
            if (!printers.contains(
                    dest.left(dest.indexOf('/') < 0 ? dest.size() : dest.indexOf('/'))))
                continue;
            // "Default office/duplex" both adds the instance and names it as the default. "Dest
            // office" adds nothing.
            if (dest.contains('/') && !instances.contains(dest)) instances << dest;
            if (kind == "default") defaultName = dest;
        }
    }
};

// The user's default printer named in the environment, as libcups takes it; empty when none.
QByteArray DefaultFromEnvironment() {
    QByteArray name = qgetenv("LPDEST");
    if (name.isEmpty()) {
        name = qgetenv("PRINTER");
        if (name == "lp") name.clear();
    }
    return name;
}

}  // namespace

bool ListPrinters(QStringList* names, QString* defaultName, QString* why,
                  const std::function<bool()>& giveUp) {
    const Scheduler to = Scheduler::OfThisThread();
    CancelFlag cancel{0};
    QList<QByteArray> printers;
    QByteArray serverDefault;
    QString cause;
    // Each failure sets `cause` and stops, so `cause` stays empty only when both replies came.
    RunAside(
        [&] {
            Link link(to, &cancel);
            if (!link.Open()) {
                cause = link.Cancelled() ? kGivenUp : kUnreachable;
                return;
            }
            ipp_t* response = Ask(link, NamesRequest(IPP_OP_CUPS_GET_PRINTERS));
            if (!response) {
                cause = Silence(link, kBrokeOffAnswering);
                return;
            }
            // A scheduler without printers answers that it found none.
            printers = PrinterNamesIn(response);
            ippDelete(response);
            response = Ask(link, NamesRequest(IPP_OP_CUPS_GET_DEFAULT));
            if (!response) {
                cause = Silence(link, kBrokeOffAnswering);
                return;
            }
            // When the reply names no default, value(0) is empty, and the later choice falls
            // through to nothing.
            serverDefault = PrinterNamesIn(response).value(0);
            ippDelete(response);
        },
        giveUp, cancel, kQuietQuestionMs);
    if (why) *why = cause;
    // On failure `names` and `defaultName` are left as they were.
    if (!cause.isEmpty()) return false;

    LpOptions options;
    // CUPS_SERVERROOT, when set, takes the place of /etc/cups for the system's file.
    const QByteArray root = qgetenv("CUPS_SERVERROOT");
    options.Read(QFile::decodeName(root.isEmpty() ? QByteArray("/etc/cups") : root) +
                     QStringLiteral("/lpoptions"),
                 printers);
    options.Read(QDir::homePath() + QStringLiteral("/.cups/lpoptions"), printers);
    QList<QByteArray> all = printers + options.instances;
    // The sort is by printer name first, and only then by the whole entry, so instances stay
    // beside their printer. Compared whole, "a-b" would fall between "a" and "a/x", because '-'
    // sorts before '/'. By name first the order is "a", "a/x", "a-b".
    std::sort(all.begin(), all.end(), [](const QByteArray& a, const QByteArray& b) {
        const QByteArray nameA = a.split('/').first(), nameB = b.split('/').first();
        if (Before(nameA, nameB) || Before(nameB, nameA)) return Before(nameA, nameB);
        return Before(a, b);
    });
    QByteArray chosen = DefaultFromEnvironment();
    if (chosen.isEmpty()) chosen = options.defaultName;
    if (chosen.isEmpty()) chosen = serverDefault;
    if (names) {
        names->clear();
        for (const QByteArray& name : all) names->append(QString::fromUtf8(name));
    }
    if (defaultName) *defaultName = all.contains(chosen) ? QString::fromUtf8(chosen) : QString();
    return true;
}

PrinterStand AskPrinter(const QString& printer, QString* why, const std::function<bool()>& giveUp) {
    const Scheduler to = Scheduler::OfThisThread();
    const QByteArray name = SchedulerName(printer).first;
    CancelFlag cancel{0};
    PrinterStand stand = PrinterStand::NoService;
    QString text;
    RunAside(
        [&] {
            Link link(to, &cancel);
            if (!link.Open()) {
                text = link.Cancelled() ? kGivenUp : kUnreachable;
                return;
            }
            ipp_t* response = AskPrinterAttributes(
                link, name, {"printer-state", "printer-state-reasons", "printer-state-message"});
            if (!response) {
                text = Silence(link, kBrokeOffAnswering);
                return;
            }
            const ipp_status_t status = ippGetStatusCode(response);
            if (status == IPP_STATUS_ERROR_NOT_FOUND || status == IPP_STATUS_ERROR_GONE) {
                // A printer the scheduler no longer has leaves `text` empty.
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
                // The printer counts as paused when any one of its reasons is exactly "paused".
                for (int i = 0; i < ippGetCount(reasons); ++i)
                    paused = paused || qstrcmp(ippGetString(reasons, i, nullptr), "paused") == 0;
                stand = PrinterStand::Stopped;
                text = WithMessage(Named(printer) + (paused ? QStringLiteral("已暂停打印")
                                                            : QStringLiteral("已停止工作")),
                                   AdministratorWords(response));
            }
            ippDelete(response);
        },
        giveUp, cancel, kQuietQuestionMs);
    // For example, a scheduler that cannot be reached gives the printer's name, "不能打印：" and then
    // kUnreachable.
    if (stand == PrinterStand::NoService)
        text = Named(printer) + QStringLiteral("不能打印：") + text;
    if (why) *why = text;
    return stand;
}

}  // namespace bw::cups
