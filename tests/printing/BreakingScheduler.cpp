/*
 * Forwards each CUPS client connection from a socket of its own to the real scheduler's socket,
 * and breaks the hand-over at one chosen point. The constructor binds the socket inside dir_,
 * starts Serve on a thread and points this thread's CUPS calls at the socket. Serve accepts
 * clients and starts one Pass thread for each; Pass connects to real_ and copies bytes both ways.
 * On the client's side it watches for the point set by at_, counts it in broken_, and either drops
 * the connection or runs fault_. The stop_ pipe, written by the destructor, ends Serve and every
 * Pass so that all their threads can be joined.
 */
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

// Returns the connected descriptor, or -1 when the socket or the connection fails. The path is cut
// to fit sun_path and keeps its final NUL.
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
        // MSG_NOSIGNAL makes a peer that has closed give a false return instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// The IPP operation of a request whose start is among the bytes a client sent, 0 when none:
// its version and operation right after the end of an HTTP header (and the size line of a
// first chunk, when the request is sent in chunks). Print-Job is 2, Create-Job 5,
// Send-Document 6.
int Operation(const std::string& sent) {
    // Every blank line is tried as the end of a header, so a request that starts later in the same
    // bytes is still found; the first one that parses wins.
    for (size_t at = sent.find("\r\n\r\n"); at != std::string::npos;
         at = sent.find("\r\n\r\n", at + 1)) {
        size_t body = at + 4;
        const size_t line = sent.find("\r\n", body);
        // A line of 1 to 8 hex digits right after the header is a chunk size and is skipped: for
        // "…\r\n\r\n1a3\r\n" followed by IPP bytes, body moves past "1a3\r\n".
        if (line != std::string::npos && line > body && line - body <= 8 &&
            sent.find_first_not_of("0123456789abcdefABCDEF", body) == line)
            body = line + 2;
        if (body + 4 > sent.size()) continue;
        const auto* op = reinterpret_cast<const unsigned char*>(sent.data() + body);
        // The IPP version is 1.x or 2.x and the operation is 16-bit big-endian; only a high byte
        // of 0 and a low byte of 1 to 0x3f count.
        if ((op[0] == 1 || op[0] == 2) && op[2] == 0 && op[3] > 0 && op[3] < 0x40) return op[3];
    }
    return 0;
}

bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

}  // namespace

BreakingScheduler::BreakingScheduler(const QString& real, At where, std::function<void()> fault)
    : real_(QFile::encodeName(real)),
      path_(QFile::encodeName(dir_.filePath("cups.sock"))),
      at_(where),
      fault_(std::move(fault)) {
    listen_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    std::strncpy(at.sun_path, path_.constData(), sizeof at.sun_path - 1);
    // On any failure listen_ ends at -1, so Listening() is false, no thread starts, and the
    // destructor only resets the server.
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
    std::lock_guard lock(connectionsMutex_);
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
        std::lock_guard lock(connectionsMutex_);
        // A failed accept is skipped; each thread is kept so that the destructor can join it.
        if (client >= 0) connections_.emplace_back([this, client] { Pass(client); });
    }
}

void BreakingScheduler::Pass(int client) {
    const int server = Connect(real_);
    std::string tail;      // the last bytes the client sent, for a request split between reads
    bool sending = false;  // the client is sending a document
    char buffer[65536];
    // When Connect fails, the loop never runs and the client is closed at once.
    while (server >= 0) {
        pollfd wait[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(wait, 3, -1) < 0 || wait[2].revents) break;
        if (wait[0].revents) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            tail.append(buffer, size_t(n));
            // tail holds up to 64 earlier bytes plus this read, so a header split between two
            // reads is still found.
            const int op = Operation(tail);
            if (op == 6) sending = true;
            const bool strikes = (at_ == At::Create && (op == 2 || op == 5)) ||
                                 (at_ == At::Document && op == 6) ||
                                 (at_ == At::Finish && sending && EndsWith(tail, "\r\n0\r\n\r\n"));
            if (strikes) {
                ++broken_;
                // Without fault_, both sockets close before these bytes reach the scheduler.
                if (!fault_) break;
                fault_();
                // Reset so that Finish strikes once for each document sent.
                sending = false;
            }
            tail.erase(0, tail.size() > 64 ? tail.size() - 64 : 0);
            // Cleared after a strike so that the same operation, still in the kept bytes, does not
            // strike again on the next read.
            if (strikes) tail.clear();
            // Forwarded only after the check, so fault_ runs before the scheduler sees the bytes.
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
