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

    // How long the event loop stood still, by a timer of 1 ms: the largest gap between two of
    // its turns, and all gaps of over 20 ms added up. A caller read by a blocking wait costs a
    // gap of its wait each; a machine busy with other work costs a few short gaps at random,
    // which is why no single gap is held to the 50 ms that a caller may cost at most.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, largest = 0, stalled = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 gap = clock.elapsed() - last;
        largest = std::max(largest, gap);
        if (gap > 20) stalled += gap;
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
    // 101 callers: under 50 ms each would still allow 5 s in all; a tenth of that is the bound.
    EXPECT_LT(stalled, 500) << "the event loop stood still for " << stalled << " ms in all";
    EXPECT_LT(largest, 250) << "the event loop stood still for " << largest << " ms at once";
    EXPECT_EQ(shown, 0);

    // A later start asks while they still hold on: the window is shown and it is told so.
    std::future<bool> asked = std::async(
        std::launch::async, [&folder] { return AskRunningCopyToShow(folder.path(), 10'000); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&asked] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        15'000));
    EXPECT_TRUE(asked.get());
    EXPECT_EQ(shown, 1);
    EXPECT_LT(stalled, 500);
    EXPECT_LT(largest, 250);

    for (const int fd : callers) ::close(fd);
    StopListeningForLaterStarts();
}

}  // namespace
}  // namespace bw
