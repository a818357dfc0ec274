#include "platform/RunningCopy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>

namespace bw {

namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";
// How long the running program waits for the request of a later start that has connected (it
// sends it at once): it waits in its event loop, reading what comes as it comes, so that a
// caller that says nothing, or only part of it, holds up nothing.
constexpr int kRequestWaitMs = 5000;
// How many callers may wait at once for their request to come; past that the one that waited
// longest is let go.
constexpr int kMostWaitingCallers = 16;
// How long a later start calls a program that does not take the call (none listens yet, or
// none of this user on this computer does).
constexpr int kCallWaitMs = 3000;

// The socket's address: an abstract name (a leading zero byte) made of the user and the
// folder as the system finds it, so that every spelling of one folder gives one name.
socklen_t addressOf(const QString& folder, sockaddr_un& address) {
    const QByteArray name = LaterStartAddress(folder);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const auto size = std::min<std::size_t>(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size);
    return socklen_t(offsetof(sockaddr_un, sun_path) + size);
}

// Waits until `fd` can be read, at most until `deadline`; false when it cannot by then.
bool readable(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<qint64>(deadline.remainingTime(), 60'000)));
        if (ready > 0) return true;
        if (ready == 0 && deadline.hasExpired()) return false;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Reads what the other end sent, up to `size` bytes or its end, until `deadline`.
QByteArray receive(int fd, std::size_t size, const QDeadlineTimer& deadline) {
    QByteArray got;
    char buffer[32];
    while (std::size_t(got.size()) < size && readable(fd, deadline)) {
        const ssize_t n =
            ::recv(fd, buffer, std::min(sizeof buffer, size - std::size_t(got.size())), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(buffer, n);
    }
    return got;
}

bool fromThisUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// A later start that has connected: its request is read as it comes, in the event loop, and
// answered once whole; a caller that closes, sends anything else or keeps silent too long is
// let go.
class Caller {
public:
    Caller(int fd, std::function<void(Caller*)> done)
        : fd_(fd), notifier_(fd, QSocketNotifier::Read), done_(std::move(done)) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { read(); });
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { done_(this); });
        timer_.start(kRequestWaitMs);
    }
    ~Caller() {
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;
    // Answers the caller that asked (the window shown first).
    void answer() {
        [[maybe_unused]] const ssize_t sent =
            ::send(fd_, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
    }
    bool asked() const { return got_ == QByteArrayView(kRequest); }

private:
    void read() {
        char buffer[sizeof kRequest];
        const std::size_t want = sizeof kRequest - 1 - std::size_t(got_.size());
        const ssize_t n = ::recv(fd_, buffer, want, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n > 0) got_.append(buffer, n);
        // Closed, failed, something else than the request, or the request whole: done.
        if (n <= 0 || !QByteArrayView(kRequest).startsWith(got_) || asked()) {
            notifier_.setEnabled(false);
            done_(this);
        }
    }

    int fd_;
    QSocketNotifier notifier_;
    QTimer timer_;
    QByteArray got_;
    std::function<void(Caller*)> done_;
};

class Listener {
public:
    Listener(int fd, std::function<void()> show)
        : fd_(fd), notifier_(fd, QSocketNotifier::Read), show_(std::move(show)) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { accept(); });
    }
    ~Listener() {
        notifier_.setEnabled(false);
        callers_.clear();
        ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    // Takes every caller waiting to be taken; none is waited for here.
    void accept() {
        for (;;) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            if (!fromThisUser(fd)) {
                ::close(fd);
                continue;
            }
            if (callers_.size() >= std::size_t(kMostWaitingCallers)) callers_.pop_front();
            callers_.push_back(std::make_unique<Caller>(fd, [this](Caller* c) { done(c); }));
        }
    }
    // A caller is done: answered when it asked, then let go once its own step has returned.
    void done(Caller* caller) {
        const auto it = std::find_if(callers_.begin(), callers_.end(),
                                     [caller](const auto& c) { return c.get() == caller; });
        if (it == callers_.end()) return;
        std::unique_ptr<Caller> owned = std::move(*it);
        callers_.erase(it);
        if (owned->asked()) {
            show_();
            owned->answer();
        }
        QTimer::singleShot(0, [gone = owned.release()] { delete gone; });
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> show_;
    std::deque<std::unique_ptr<Caller>> callers_;
};

std::unique_ptr<Listener>& listener() {
    static std::unique_ptr<Listener> l;
    return l;
}

}  // namespace

QByteArray LaterStartAddress(const QString& folder) {
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty()) path = info.absoluteFilePath();
    return QByteArray(1, '\0') + "bellweft-" + QByteArray::number(quint64(::getuid())) + '-' +
           QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex();
}

bool ListenForLaterStarts(const QString& folder, std::function<void()> show) {
    StopListeningForLaterStarts();
    sockaddr_un address;
    const socklen_t size = addressOf(folder, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    listener() = std::make_unique<Listener>(fd, std::move(show));
    return true;
}

void StopListeningForLaterStarts() {
    listener().reset();
}

bool AskRunningCopyToShow(const QString& folder, int waitMs) {
    sockaddr_un address;
    const socklen_t size = addressOf(folder, address);
    const QDeadlineTimer deadline(std::min(waitMs, kCallWaitMs));
    // A program that has just taken the folder listens a moment later: a refused call is
    // made again for a while.
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        // A program that takes no more callers for now keeps the call waiting: no longer.
        const qint64 left = std::max<qint64>(1, deadline.remainingTime());
        const timeval wait{time_t(left / 1000), suseconds_t(left % 1000 * 1000)};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) break;
        const int error = errno;
        ::close(fd);
        if ((error != ECONNREFUSED && error != EINTR) || deadline.hasExpired()) return false;
        ::usleep(50'000);
    }
    const bool shown =
        ::send(fd, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) == ssize_t(sizeof kRequest - 1) &&
        receive(fd, sizeof kAnswer - 1, QDeadlineTimer(waitMs)) == QByteArray(kAnswer);
    ::close(fd);
    return shown;
}

}  // namespace bw
