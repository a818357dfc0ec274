// The running program's socket for later starts: callers that say nothing, or only part of
// the request, cost its event loop nothing, and a real later start is still answered.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "platform/RunningCopy.h"

namespace bw {
namespace {

// A connection to the running program's socket for `folder`, or -1.
int Connect(const QString& folder) {
    const QByteArray name = LaterStartAddress(folder);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t size = std::min(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + size)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(RunningCopy, SilentCallersCostTheEventLoopNothingAndAStartIsStillAnswered) {
    QTemporaryDir folder;
    int shown = 0;
    ASSERT_TRUE(ListenForLaterStarts(folder.path(), [&shown] { ++shown; }));

    // The largest gap between two turns of the event loop, by a timer of 1 ms.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, largest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        largest = std::max(largest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start(1);

    // 100 callers that connect and say nothing, one after another, and one that sends only
    // part of the request; all of them keep their connection open.
    std::vector<int> callers;
    std::atomic<bool> connected{false};
    std::thread calling([&] {
        for (int i = 0; i < 100; ++i) {
            const int fd = Connect(folder.path());
            if (fd >= 0) callers.push_back(fd);
            ::usleep(2000);
        }
        const int partial = Connect(folder.path());
        if (partial >= 0) {
            [[maybe_unused]] const ssize_t sent = ::send(partial, "sh", 2, MSG_NOSIGNAL);
            callers.push_back(partial);
        }
        connected = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return connected.load(); }, 120'000));
    calling.join();
    QTest::qWait(200);
    EXPECT_EQ(callers.size(), 101u);
    EXPECT_LT(largest, 50) << "the event loop stood still for " << largest << " ms";
    EXPECT_EQ(shown, 0);

    // A later start asks while they still hold on: the window is shown and it is told so.
    std::future<bool> asked = std::async(
        std::launch::async, [&folder] { return AskRunningCopyToShow(folder.path(), 10'000); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&asked] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        15'000));
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(shown, 1);
    EXPECT_LT(largest, 50);

    for (const int fd : callers) ::close(fd);
    StopListeningForLaterStarts();
}

}  // namespace
}  // namespace bw
