#include "BreakingScheduler.h"

#include <cups/cups.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <cstring>
#include <string>

namespace bw::test {

namespace {

int Connect(const QByteArray& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path.constData(), sizeof at.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Whether the bytes a client sent end in the start of an IPP request that creates a job
// (Print-Job 0x0002, Create-Job 0x0005): its version and operation right after the end of an
// HTTP header.
bool CreatesJob(const std::string& sent) {
    for (size_t at = sent.find("\r\n\r\n"); at != std::string::npos;
         at = sent.find("\r\n\r\n", at + 1)) {
        if (at + 8 > sent.size()) return false;
        const auto* op = reinterpret_cast<const unsigned char*>(sent.data() + at + 4);
        if ((op[0] == 1 || op[0] == 2) && op[2] == 0 && (op[3] == 2 || op[3] == 5)) return true;
    }
    return false;
}

}  // namespace

BreakingScheduler::BreakingScheduler(const QString& real)
    : real_(QFile::encodeName(real)), path_(QFile::encodeName(dir_.filePath("cups.sock"))) {
    listen_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path_.constData(), sizeof at.sun_path - 1);
    if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        listen(listen_, 16) != 0 || pipe(stop_) != 0) {
        if (listen_ >= 0) close(listen_);
        listen_ = -1;
        return;
    }
    server_ = std::thread([this] { Serve(); });
    cupsSetServer(path_.constData());
}

BreakingScheduler::~BreakingScheduler() {
    cupsSetServer(nullptr);  // the scheduler of the environment again
    if (listen_ < 0) return;
    (void)!write(stop_[1], "x", 1);
    server_.join();
    for (std::thread& t : connections_) t.join();
    close(listen_);
    close(stop_[0]);
    close(stop_[1]);
}

void BreakingScheduler::Serve() {
    for (;;) {
        pollfd wait[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(wait, 2, -1) < 0 || wait[1].revents) return;
        const int client = accept(listen_, nullptr, nullptr);
        if (client >= 0) connections_.emplace_back([this, client] { Pass(client); });
    }
}

void BreakingScheduler::Pass(int client) {
    const int server = Connect(real_);
    std::string tail;  // the last bytes the client sent, for a request split between reads
    char buffer[65536];
    while (server >= 0) {
        pollfd wait[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(wait, 3, -1) < 0 || wait[2].revents) break;
        if (wait[0].revents) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            tail.append(buffer, size_t(n));
            if (CreatesJob(tail)) {
                ++broken_;
                break;
            }
            tail.erase(0, tail.size() > 8 ? tail.size() - 8 : 0);
            if (!WriteAll(server, buffer, n)) break;
        }
        if (wait[1].revents) {
            const ssize_t n = read(server, buffer, sizeof buffer);
            if (n <= 0 || !WriteAll(client, buffer, n)) break;
        }
    }
    close(client);
    if (server >= 0) close(server);
}

}  // namespace bw::test
