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
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

namespace bw {

namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";
// How long the running program waits for the request of a later start that has connected:
// it sends it at once.
constexpr int kRequestWaitMs = 500;
// How long a later start calls a program that does not take the call (none listens yet, or
// none of this user on this computer does).
constexpr int kCallWaitMs = 3000;

// The socket's address: an abstract name (a leading zero byte) made of the user and the
// folder as the system finds it, so that every spelling of one folder gives one name.
socklen_t addressOf(const QString& folder, sockaddr_un& address) {
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    if (path.isEmpty()) path = info.absoluteFilePath();
    const QByteArray name =
        QByteArray(1, '\0') + "bellweft-" + QByteArray::number(quint64(::getuid())) + '-' +
        QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex();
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

class Listener {
public:
    Listener(int fd, std::function<void()> show)
        : fd_(fd), notifier_(fd, QSocketNotifier::Read), show_(std::move(show)) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { accept(); });
    }
    ~Listener() {
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    void accept() {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        if (fromThisUser(fd) && receive(fd, sizeof kRequest - 1, QDeadlineTimer(kRequestWaitMs)) ==
                                    QByteArray(kRequest)) {
            show_();
            [[maybe_unused]] const ssize_t sent =
                ::send(fd, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        }
        ::close(fd);
    }
    static bool fromThisUser(int fd) {
        ucred peer{};
        socklen_t size = sizeof peer;
        return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
               peer.uid == ::getuid();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> show_;
};

std::unique_ptr<Listener>& listener() {
    static std::unique_ptr<Listener> l;
    return l;
}

}  // namespace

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
