/*
 * Tests the small web helpers. One marks a reply as accepted, cuts it and unfolds it. One derives
 * URLs from the WebRoot setting, and one builds preview file paths that stay inside their folder.
 * Others read the announced version from a page title, and pick backup names. The WebRoot test
 * writes settings, so it moves the settings folder to a temporary directory and moves it back at
 * the end. The preview and backup tests work only on temporary directories.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "platform/BackupName.h"
#include "platform/HttpText.h"
#include "platform/PreviewFileName.h"
#include "platform/Settings.h"
#include "platform/VersionNumber.h"
#include "platform/WebRoot.h"

using namespace bw;

// (The cache buster is checked on every request in HttpTest.)
TEST(HttpText, MarkerDecidesAndTheReplyIsCutAndUnfolded) {
    // The reply is cut at its last upper-case "<BR>", while lower-case "<br>" stays. "<+>" unfolds
    // into CRLF. A missing marker gives false and leaves the reply unchanged, and an empty marker
    // accepts anything.
    const struct {
        QString reply, marker;
        bool accepted;
        QString after;
    } cases[] = {
        {"A<BR>B<BR>C", "A", true, "A<BR>B"},
        {"A<br>B<br>C", "A", true, "A<br>B<br>C"},
        {"X<+>Y<+>Z", "X", true, "X\r\nY\r\nZ"},
        {"r1<br>r2<br>Finished<BR>footer", "Finished", true, "r1<br>r2<br>Finished"},
        {"Finished is before the cut<BR>", "Finished", true, "Finished is before the cut"},
        {"A<BR>B<+>C", "missing", false, "A<BR>B<+>C"},
        {"anything", "", true, "anything"},
    };
    for (const auto& c : cases) {
        // A copy, because ApplyReplyMarker edits the text it is given.
        QString reply = c.reply;
        EXPECT_EQ(ApplyReplyMarker(reply, c.marker), c.accepted) << c.reply.toStdString();
        EXPECT_EQ(reply, c.after);
    }
}

TEST(WebRoot, OnlyAnHttpRootMakesUrls) {
    QTemporaryDir dir;
    const QString previous = SettingsFolder();
    // The settings go to a temporary folder so that WriteSetting touches no real settings. The
    // test body uses only EXPECT, so the restore at its end always runs.
    SetSettingsFolder(dir.path());
    // Only http and https roots with no user part and no query are kept, trimmed of blanks and a
    // trailing slash. Any other setting gives an empty root and an empty URL.
    const struct {
        QString setting, root, listUrl;
    } cases[] = {
        {"", "", ""},
        {"  http://formats.example.net/  ", "http://formats.example.net",
         "http://formats.example.net/bwf/fmt.asp"},
        {"https://example.net/site", "https://example.net/site",
         "https://example.net/site/bwf/fmt.asp"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "http://127.0.0.1:8080/bwf/fmt.asp"},
        {"formats.example.net", "", ""},
        {"file:///home/user", "", ""},
        {"ftp://example.net", "", ""},
        {"http://user@example.net", "", ""},
        {"http://example.net/?a=1", "", ""},
    };
    for (const auto& c : cases) {
        WriteSetting("BWF", "Para", "WebRoot", c.setting);
        EXPECT_EQ(WebRoot(), c.root) << c.setting.toStdString();
        EXPECT_EQ(WebUrl("/bwf/fmt.asp"), c.listUrl) << c.setting.toStdString();
    }
    WriteSetting("BWF", "Para", "WebRoot", "http://example.net");
    // A path without a leading slash gets one, and "@evil.net/x" stays a path under the root
    // rather than turning into a user part of the host. An empty path gives no URL.
    EXPECT_EQ(WebUrl("p/1.jpg"), "http://example.net/p/1.jpg");
    EXPECT_EQ(WebUrl("@evil.net/x"), "http://example.net/@evil.net/x");
    EXPECT_EQ(WebUrl(""), "");
    SetSettingsFolder(previous);
}

TEST(PreviewFileName, StaysInTheFolderWithASafeName) {
    QTemporaryDir temp;
    const QString folder = temp.path();
    const struct {
        QString serverPath;
        // The expected name is 8 lower-case hex digits of a hash, then "_" and the tail.
        QString tail;  // the name after the hash and "_"; "" = only the hash
    } cases[] = {
        {"/pic/进账单.jpg", QStringLiteral("进账单.jpg")},
        {"../x.jpg", "x.jpg"},
        {"..\\..\\x.jpg", "x.jpg"},
        {"/pic/a.jpg?v=2#top", "a.jpg"},
        {"/pic/a b:c*?.jpg", "abc"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"/pic/", ""},
        {"/pic/.hidden.", "hidden"},
        {"/pic/" + QString(300, u'a') + ".jpg", QString(76, u'a') + ".jpg"},
    };
    QSet<QString> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverPath.toStdString());
        const QString path = PreviewFilePath(folder, c.serverPath);
        const QFileInfo info(path);
        // Canonical paths resolve links and "..", so this compares the folder the file really
        // lands in.
        EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), QDir(folder).canonicalPath());
        const QString name = info.fileName();
        EXPECT_TRUE(name.contains(QRegularExpression("^[0-9a-f]{8}(_|$)")));
        // mid(9) skips the 8 hash digits and the "_".
        EXPECT_EQ(name.mid(9), c.tail);
        // Every name must differ, including the five with an empty tail, so those must differ by
        // the hash alone.
        EXPECT_FALSE(seen.contains(name));
        seen.insert(name);
    }
    EXPECT_EQ(PreviewFilePath(folder, "/pic/a.jpg"), PreviewFilePath(folder, "/pic/a.jpg"));
    EXPECT_NE(PreviewFilePath(folder, "/pic/a.jpg"), PreviewFilePath(folder, "/other/a.jpg"));
    // Same server path, same file; a different folder part, a different hash. With no folder there
    // is no path.
    EXPECT_EQ(PreviewFilePath("", "/pic/a.jpg"), "");
}

TEST(VersionNumber, PageTitleAgainstRunningVersion) {
    // The running version is read from the text after the product name, with a leading "V"
    // dropped.
    const double running = LeadingNumber(RunningVersionText(QStringLiteral("票据通 3.07")));
    EXPECT_EQ(RunningVersionText(QStringLiteral("票据通 V3.07")), "3.07");
    const struct {
        QString page;
        QString text;
        bool newer;
    } cases[] = {
        {"<html><title>Bellweft (3.08) download</title>", "3.08", true},
        {"<title>Bellweft (3.07)</title>", "3.07", false},
        {"<title>Bellweft ( 2.5 beta)</title>", "2.5", false},
        {"<title>Bellweft (3.1)</title>", "3.1", true},
        {"<title>Bellweft (3.10.2)</title>", "3.1", true},
        {"(9) before <title>Bellweft (3.06)</title>", "3.06", false},
        {"<title>Bellweft</title>", "0", false},
        {"", "0", false},
    };
    for (const auto& c : cases) {
        const AnnouncedVersion v = VersionFromPage(c.page);
        EXPECT_EQ(v.text, c.text) << c.page.toStdString();
        EXPECT_EQ(IsNewerVersion(v.value, running), c.newer) << c.page.toStdString();
    }
    // With a running version of 0, nothing counts as newer.
    EXPECT_FALSE(IsNewerVersion(3.08, 0));
    EXPECT_DOUBLE_EQ(LeadingNumber(" 12.5.6x"), 12.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("x1"), 0);
}

TEST(BackupName, TakesTheFirstFreeNumberAndNeverAnExistingOne) {
    QTemporaryDir dir;
    // Numbers are padded to three digits, and wider numbers are written as they are.
    EXPECT_EQ(BackupFileName(7), "BAK_data007.DAT");
    EXPECT_EQ(BackupFileName(1000), "BAK_data1000.DAT");
    EXPECT_EQ(ChooseBackupPath(dir.path()), dir.filePath("BAK_data000.DAT"));
    for (const char* n : {"BAK_data000.DAT", "BAK_data001.DAT"})
        ASSERT_TRUE(test::WriteFile(dir.filePath(n)));
    // A dangling link still counts as taken, so 002 is skipped and 003 is chosen.
    QFile::link(dir.filePath("nowhere"), dir.filePath("BAK_data002.DAT"));
    EXPECT_EQ(ChooseBackupPath(dir.path()), dir.filePath("BAK_data003.DAT"));
    for (int n = 3; n <= 1000; ++n) ASSERT_TRUE(test::WriteFile(dir.filePath(BackupFileName(n))));
    // Once every number through 1000 is taken, no path is offered.
    EXPECT_EQ(ChooseBackupPath(dir.path()), "");
}
