/*
 * Tests the settings store in a temporary folder: keys with Chinese names round-trip, an empty
 * value reads as the default, each application name keeps its own keys, and keys read while
 * missing are written empty about a second later. A FIFO, a folder or a looping link in the file's
 * place must give the defaults quickly and refuse the write.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/Settings.h"

using namespace bw;
using namespace std::chrono_literals;

// Each test gets its own settings folder; the previous one is saved before it is replaced and put
// back afterwards, so later tests see the original folder.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SettingsFolder();
        SetSettingsFolder(dir_.path());
    }
    void TearDown() override { SetSettingsFolder(previous_); }
    QTemporaryDir dir_;
    QString previous_;
};

TEST_F(SettingsTest, ChineseKeysRoundTripEmptyGivesTheDefaultApplicationsAreSeparate) {
    ASSERT_TRUE(WriteSetting("BWF", QStringLiteral("位置"), QStringLiteral("统计_分界线"),
                             QStringLiteral("财务室 3200")));
    EXPECT_EQ(ReadSetting("BWF", QStringLiteral("位置"), QStringLiteral("统计_分界线"), "-1-1"),
              QStringLiteral("财务室 3200"));

    // Writing an empty string does not count as a value: the default "//" still comes back.
    EXPECT_EQ(ReadSetting("BWF", "Para", "CrlfChr", "//"), "//");
    WriteSetting("BWF", "Para", "CrlfChr", "");
    EXPECT_EQ(ReadSetting("BWF", "Para", "CrlfChr", "//"), "//");

    WriteSetting("BWL1", "TagPrintSet", "Index0", "5");
    WriteSetting("BWF", "Marvenset", "T(0)", "2");
    // A key written under BWL1 is not seen under BWF, and T(1) beside a written T(0) is still
    // missing.
    EXPECT_EQ(ReadSetting("BWF", "TagPrintSet", "Index0", "none"), "none");
    EXPECT_EQ(ReadSetting("BWL1", "TagPrintSet", "Index0", ""), "5");
    EXPECT_EQ(ReadSetting("BWF", "Marvenset", "T(1)", ""), "");

    // The keys read while missing are made empty a second later, not while the reads go on
    // (a start's first paint comes before); one written meanwhile keeps its value.
    EXPECT_EQ(ReadSetting("BWF", "Validate", "PdfFolder", "none"), "none");
    EXPECT_EQ(ReadSetting("BWF", "Validate", "ExportFolder", "none"), "none");
    WriteSetting("BWF", "Validate", "ExportFolder", "/home/财务");
    // Processing events right after the writes must not yet add the empty PdfFolder key.
    QCoreApplication::processEvents();
    EXPECT_FALSE(
        QSettings(SettingsFile("BWF"), QSettings::IniFormat).contains("Validate/PdfFolder"));
    QElapsedTimer made;
    made.start();
    // Polls for up to 3 s until the empty key appears; the 800 ms check below shows it was not
    // written at once.
    while (made.elapsed() < 3000 &&
           !QSettings(SettingsFile("BWF"), QSettings::IniFormat).contains("Validate/PdfFolder")) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(made.elapsed(), 800);
    const QSettings file(SettingsFile("BWF"), QSettings::IniFormat);
    // The keys read while missing earlier in BWF are written empty too.
    for (const char* key : {"Validate/PdfFolder", "TagPrintSet/Index0", "Marvenset/T(1)"})
        EXPECT_EQ(file.value(key), QString()) << key;
    EXPECT_EQ(file.value("Validate/ExportFolder"), QStringLiteral("/home/财务"));

    // A FIFO, a folder or a link loop in the file's place: the defaults, at once, and no write.
    const QByteArray path = QFile::encodeName(SettingsFile("BWL1"));
    const std::function<bool()> makes[] = {
        [&] { return ::mkfifo(path.constData(), 0600) == 0; },
        [&] { return QDir().mkdir(SettingsFile("BWL1")); },
        [&] { return ::symlink(path.constData(), path.constData()) == 0; }};
    for (const auto& make : makes) {
        // Clears whatever the previous pass made: a file, FIFO or link by removal, a folder by
        // recursive removal.
        QFile::remove(SettingsFile("BWL1"));
        QDir(SettingsFile("BWL1")).removeRecursively();
        ASSERT_TRUE(make());
        // Reads that wait on the FIFO are let go after 3 s by writers that come and go.
        std::atomic<bool> done = false;
        // Sleeps 300 rounds of 10 ms (about 3 s) before opening the FIFO for writing, which
        // releases any read still blocked on it.
        std::thread writer([&] {
            for (int i = 0; !done; ++i) {
                std::this_thread::sleep_for(10ms);
                if (i < 300) continue;
                if (const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK); fd >= 0)
                    ::close(fd);
            }
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(ReadSetting("BWL1", "TagPrintSet", "Index0", "none"), "none");
        EXPECT_FALSE(WriteSetting("BWL1", "TagPrintSet", "Index0", "6"));
        QCoreApplication::processEvents();
        // Staying under 1000 ms shows nothing waited for that writer.
        EXPECT_LT(clock.elapsed(), 1000);
        done = true;
        writer.join();
    }
}
