/*
 * Fetches pages and downloads files over HTTP through a transfer entry looked up at run time in
 * the "network" module. HttpGet and HttpDownloadFile each turn the text into a checked URL, count
 * themselves as running for their kind while they last, and hand each received piece to a sink. A
 * page is gathered in memory, decoded and checked for a marker. A file is written through a
 * temporary file that is renamed over its target. The limits live in one shared value that each
 * transfer reads when it starts.
 */
#include "platform/Http.h"

#include <QUrl>

#include "platform/HttpTransfer.h"
#include "platform/LoadableModule.h"
#include "platform/SafeFiles.h"
#include "platform/TextCodec.h"

namespace bw {

namespace {

// One value for the process, read by each transfer as it starts, so SetHttpLimits only affects
// transfers begun after it.
HttpLimits& limitsRef() {
    static HttpLimits limits;
    return limits;
}

// HttpKind::Page has its own count; every other kind shares the file count.
int& runningRef(HttpKind kind) {
    static int page = 0;
    static int file = 0;
    return kind == HttpKind::Page ? page : file;
}

// Counts a call of one kind as running for the life of the call.
class Running {
public:
    explicit Running(HttpKind kind) : count_(runningRef(kind)) { ++count_; }
    ~Running() { --count_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    int& count_;
};

// Gives an empty QUrl for blank text, an invalid URL, a scheme other than http or https (any case)
// or a missing host; callers test isEmpty() for BadUrl. The cache buster is added before parsing.
QUrl httpUrl(const QString& url) {
    if (url.trimmed().isEmpty()) return {};
    QUrl u(AddCacheBuster(url.trimmed(), QTime::currentTime()), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != u"http" && scheme != u"https") || u.host().isEmpty()) return {};
    return u;
}

HttpStatus transfer(const QUrl& url, int timeoutSec, const HttpCancelHook& cancelled, qint64 limit,
                    const HttpSink& sink) {
    return HttpTransfer(url, timeoutSec, cancelled, limit, limitsRef().cancelPollMs, sink);
}

// The body written through a temporary file beside `target` (SafeFileWriter), checked on the
// disk (every byte received is there) and only then renamed over the target; on any failure
// the temporary file goes and the target stays as it was.
HttpStatus downloadInto(const QUrl& url, const QString& target, int timeoutSec,
                        const HttpCancelHook& cancelled) {
    if (target.isEmpty()) return HttpStatus::WriteFailed;
    SafeFileWriter out(target);
    if (!out.IsOpen()) return HttpStatus::WriteFailed;
    HttpStatus s = transfer(url, timeoutSec, cancelled, limitsRef().fileBytes,
                            [&out](const QByteArray& piece) { return out.Write(piece); });
    if (s == HttpStatus::Ok && !out.Commit()) s = HttpStatus::WriteFailed;
    return s;
}

}  // namespace

HttpStatus HttpTransfer(const QUrl& url, int timeoutSec, const HttpCancelHook& cancelled,
                        qint64 limit, int cancelPollMs, const HttpSink& sink) {
    // Looked up once, on the first call, and kept for the process; when the symbol is not found,
    // every transfer returns Failed.
    static const auto entry =
        reinterpret_cast<HttpTransferEntry>(ModuleSymbol("network", kHttpTransferSymbol));
    if (!entry) return HttpStatus::Failed;
    return entry(url, timeoutSec, cancelled, limit, cancelPollMs, sink);
}

HttpLimits CurrentHttpLimits() {
    return limitsRef();
}

void SetHttpLimits(const HttpLimits& limits) {
    limitsRef() = limits;
}

bool HttpBusy(HttpKind kind) {
    return runningRef(kind) > 0;
}

QString HttpGet(const QString& url, QString& reply, const QString& mustContain, int timeoutSec,
                const QString& saveFile, const HttpCancelHook& cancelled, HttpStatus* status) {
    HttpStatus s = HttpStatus::Ok;
    // Starts as the error text and is cleared only when the body arrived, was saved if asked and
    // holds the marker, so an empty result means success.
    QString result = HttpErrorText();
    const Running running(HttpKind::Page);
    const QUrl u = httpUrl(url);
    if (u.isEmpty()) {
        s = HttpStatus::BadUrl;
    } else {
        QByteArray body;
        s = transfer(u, timeoutSec, cancelled, limitsRef().pageBytes, [&](const QByteArray& piece) {
            body += piece;
            return true;
        });
        if (s == HttpStatus::Ok) {
            // Set before the save and the marker check, so the caller gets the body even when
            // either of those fails.
            reply = FromAnsi(body);
            if (!saveFile.isEmpty() && !WriteFileSafely(saveFile, body))
                s = HttpStatus::WriteFailed;
        }
        if (s == HttpStatus::Ok) {
            if (ApplyReplyMarker(reply, mustContain))
                result.clear();
            else
                s = HttpStatus::NoMarker;
        }
    }
    if (status) *status = s;
    return result;
}

QString HttpGetRetry(const QString& url, QString& reply, const QString& mustContain, int timeoutSec,
                     const QString& saveFile, const HttpCancelHook& cancelled, HttpStatus* status) {
    QString result;
    HttpStatus s = HttpStatus::Ok;
    // Up to five tries, stopping at the first success, on cancellation or on a bad URL. Other
    // failures, NoMarker and WriteFailed among them, are tried again. The result and status
    // returned are those of the last try.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        result = HttpGet(url, reply, mustContain, timeoutSec, saveFile, cancelled, &s);
        if (result.isEmpty() || s == HttpStatus::Cancelled || s == HttpStatus::BadUrl) break;
    }
    if (status) *status = s;
    return result;
}

bool HttpDownloadFile(const QString& url, const QString& targetFile, int timeoutSec,
                      const HttpCancelHook& cancelled, HttpStatus* status) {
    HttpStatus s = HttpStatus::Ok;
    const Running running(HttpKind::File);
    const QUrl u = httpUrl(url);
    if (u.isEmpty()) {
        s = HttpStatus::BadUrl;
    } else {
        s = downloadInto(u, targetFile, timeoutSec, cancelled);
    }
    if (status) *status = s;
    return s == HttpStatus::Ok;
}

}  // namespace bw
