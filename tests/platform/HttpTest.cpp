/*
 * Tests the HTTP helpers against a local test server whose scripted replies cover success, error
 * codes, cut-off and endless bodies, silence and bad input. A fixture shrinks the page and
 * download body caps before each test and puts the earlier limits back after it. Each test drives
 * HttpGet, HttpGetRetry or HttpDownloadFile, then checks the status out-parameter, the reply
 * string, the target file and the request targets the server recorded.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "HttpTestServer.h"
#include "TestSupport.h"
#include "platform/Http.h"
#include "platform/TextCodec.h"

using namespace bw;
using bw::test::HttpTestServer;
using bw::test::TestReply;
using Mode = TestReply::Mode;

namespace {

// Gives "<missing>" when the file cannot be opened, so a vanished target fails the comparison
// instead of matching an empty expectation.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Small body caps so that endless replies end quickly.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown restores whatever limits were in force before the test, not
        // defaults.
        saved_ = CurrentHttpLimits();
        HttpLimits small = saved_;
        // 256 KiB for pages and 1 MiB for downloads: the endless reply passes these quickly and
        // ends as TooLarge.
        small.pageBytes = 256 * 1024;
        small.fileBytes = 1024 * 1024;
        SetHttpLimits(small);
    }
    void TearDown() override { SetHttpLimits(saved_); }
    HttpLimits saved_;
};

}  // namespace

TEST_F(HttpTest, EveryRequestCarriesTheCacheBuster) {
    HttpTestServer server([](const QByteArray&) { return TestReply{200, "Finished"}; });
    QString reply;
    // An empty returned string means success; the third argument is the marker the body must
    // contain.
    EXPECT_EQ(HttpGet(server.url("/bwf/fmt.asp"), reply, "Finished", 5), "");
    EXPECT_EQ(HttpGet(server.url("/korvanesoft/downpage/Pro.asp?ID=48"), reply, "Finished", 5), "");
    QTemporaryDir dir;
    EXPECT_TRUE(HttpDownloadFile(server.url("/f/a.vfm"), dir.filePath("a.vfm"), 5));
    // The second path already has a query, so the added parameter must follow "&" rather than "?";
    // each pattern also requires Time=hh:mm:ss at the very end of the target.
    const QStringList expected = {"^/bwf/fmt\\.asp\\?", "^/korvanesoft/downpage/Pro\\.asp\\?ID=48&",
                                  "^/f/a\\.vfm\\?"};
    // One recorded target per call, in call order; asserted first so the loop never indexes past
    // the list.
    ASSERT_EQ(server.targets().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QString target = QString::fromLatin1(server.targets()[i]);
        EXPECT_TRUE(target.contains(QRegularExpression(expected[i] + "Time=\\d\\d:\\d\\d:\\d\\d$")))
            << target.toStdString();
    }
}

// Each reply served to a page request and to a download: only a completed 2xx reply reaches
// the caller (the marker rules themselves are in WebHelpersTest), and a download replaces its
// target only when everything worked.
TEST_F(HttpTest, OnlyACompleted2xxReplyReachesTheCallerOrTheTarget) {
    const QString list = QStringLiteral("银行|进账单|/f/1.vfm|/p/1.jpg|2024-01-02<br>Finished");
    // The length is given because the bytes hold a zero, which would end the literal early.
    const QByteArray picture("\xFF\xD8\xFF\xE0 jpeg bytes \x00\x01\x02 Finished", 29);
    struct Case {
        const char* name;
        TestReply served;
        HttpStatus page, file;
        QString reply;  // what the page request gives; "<kept>": unchanged from before the call
    };
    // The empty-body and no-marker cases give NoMarker for the page but Ok for the download, so
    // only page requests need the marker; in the gbk case the reply ends at the marker and the
    // "<BR>x<+>y" after it is dropped.
    const Case cases[] = {
        {"gbk list, cut and unfolded",
         {200, ToAnsi(list + "<BR>x<+>y")},
         HttpStatus::Ok,
         HttpStatus::Ok,
         list},
        {"bytes that are no gbk", {200, picture}, HttpStatus::Ok, HttpStatus::Ok, "<any>"},
        {"empty body", {200, ""}, HttpStatus::NoMarker, HttpStatus::Ok, ""},
        {"no marker", {200, "A<BR>B<+>C"}, HttpStatus::NoMarker, HttpStatus::Ok, "A<BR>B<+>C"},
        {"404 page",
         {404, "<title>404 (1.0)</title>Finished"},
         HttpStatus::Failed,
         HttpStatus::Failed,
         "<kept>"},
        {"500 page", {500, "Finished"}, HttpStatus::Failed, HttpStatus::Failed, "<kept>"},
        {"redirect to nowhere",
         {302, "Finished"},
         HttpStatus::Failed,
         HttpStatus::Failed,
         "<kept>"},
        {"broken off",
         {200, "Finished", Mode::CutShort},
         HttpStatus::Failed,
         HttpStatus::Failed,
         "<kept>"},
        {"never ends",
         {200, "", Mode::Endless},
         HttpStatus::TooLarge,
         HttpStatus::TooLarge,
         "<kept>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured by reference; the case outlives the server, which is destroyed at the end of
        // each iteration.
        HttpTestServer server([&](const QByteArray&) { return c.served; });
        QString reply = QStringLiteral("before");
        HttpStatus status{};
        const QString result = HttpGet(server.url("/p"), reply, "Finished", 10, {}, {}, &status);
        // Any status other than Ok returns HttpErrorText(); Ok returns an empty string.
        EXPECT_EQ(result, status == HttpStatus::Ok ? QString() : HttpErrorText());
        EXPECT_EQ(status, c.page);
        if (c.reply == u"<kept>")
            EXPECT_EQ(reply, "before");
        else if (c.reply == u"<any>")
            EXPECT_TRUE(reply.contains("Finished"));
        else
            EXPECT_EQ(reply, c.reply);

        QTemporaryDir dir;
        // A non-ASCII file name, so the download must write to that exact path.
        const QString target = dir.filePath(QStringLiteral("进账单.jpg"));
        ASSERT_TRUE(test::WriteFile(target, "old picture"));
        const bool ok = c.file == HttpStatus::Ok;
        EXPECT_EQ(HttpDownloadFile(server.url("/p/1.jpg"), target, 10, {}, &status), ok);
        EXPECT_EQ(status, c.file);
        // Success leaves exactly the served bytes; every failure leaves the old content untouched.
        EXPECT_EQ(readAll(target), ok ? c.served.body : QByteArray("old picture"));
        // Hidden files are counted too, so no temporary or partial file may remain beside the
        // target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// A server that closes the connection after half of the announced body: the connection may
// end without an error now and then, so every one of many tries must still be a failed
// request, with the old target left and no piece of the body anywhere.
TEST_F(HttpTest, AReplyCutShortIsNeverTakenAsWhole) {
    // 160008 bytes: far more than the short body yet under the 256 KiB page cap, so the failure
    // can only come from the cut and not from TooLarge.
    QByteArray big(160000, 'x');
    big.prepend("Finished");
    for (const QByteArray& body : {QByteArray("Finished 24 bytes of body"), big}) {
        SCOPED_TRACE(body.size());
        HttpTestServer server([&](const QByteArray&) { return TestReply{200, body, Mode::Half}; });
        QTemporaryDir dir;
        const QString target = dir.filePath("a.vfm");
        ASSERT_TRUE(test::WriteFile(target, "old format"));
        int pages = 0, files = 0;
        // Repeated because the cut connection only sometimes ends without a network error; a
        // single pass could miss the case where it looks complete.
        for (int i = 0; i < 150; ++i) {
            QString reply = "before";
            HttpStatus status{};
            // An empty result counts a success, which must never happen.
            pages += HttpGet(server.url("/p"), reply, "Finished", 10, {}, {}, &status).isEmpty();
            EXPECT_TRUE(reply == "before");  // (a cut reply would print its 160 kB)
            files += HttpDownloadFile(server.url("/f/a.vfm"), target, 10, {}, &status);
            EXPECT_EQ(status, HttpStatus::Failed);
        }
        EXPECT_EQ(pages, 0);
        EXPECT_EQ(files, 0);
        EXPECT_EQ(readAll(target), "old format");
        // Exactly one file: nothing written under another name holds part of the body.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.vfm"});
    }
}

TEST_F(HttpTest, RetryTriesFiveTimesAndStopsAtTheFirstSuccess) {
    struct Case {
        int succeedOn;  // 0: never
        int requests;
        bool ok;
    };
    // n is at least 1 when compared, so succeedOn 0 never succeeds and all five requests are made;
    // 3 stops after the third request, 1 after the first.
    for (const Case c : {Case{0, 5, false}, Case{3, 3, true}, Case{1, 1, true}}) {
        int n = 0;
        HttpTestServer server([&](const QByteArray&) {
            ++n;
            return TestReply{200, n == c.succeedOn ? "ok</title>" : "no marker"};
        });
        QString reply;
        const QString result = HttpGetRetry(server.url("/p"), reply, "</title>", 5);
        EXPECT_EQ(result.isEmpty(), c.ok) << c.succeedOn;
        EXPECT_EQ(server.targets().size(), c.requests) << c.succeedOn;
    }
}

TEST_F(HttpTest, DeadlineAndCancelEndASilentServer) {
    HttpTestServer server([](const QByteArray&) { return TestReply{200, "", Mode::Silent}; });
    QString reply = QStringLiteral("before");
    HttpStatus status{};
    QElapsedTimer clock;
    clock.start();
    // A deadline of 1 on a server that never answers ends as TimedOut after about a second, hence
    // the 900 ms lower bound.
    EXPECT_EQ(HttpGet(server.url("/p"), reply, "", 1, {}, {}, &status), HttpErrorText());
    EXPECT_EQ(status, HttpStatus::TimedOut);
    EXPECT_EQ(reply, "before");
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 10000);

    // Closing the progress window: the hook turns true after a few polls.
    QTemporaryDir dir;
    const QString target = dir.filePath("old.jpg");
    ASSERT_TRUE(test::WriteFile(target, "old"));
    int polls = 0;
    // The hook is polled while the download waits and turns true on its third call, which cancels
    // it.
    auto hook = [&] { return ++polls >= 3; };
    clock.restart();
    EXPECT_FALSE(HttpDownloadFile(server.url("/p.jpg"), target, 60, hook, &status));
    EXPECT_EQ(status, HttpStatus::Cancelled);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(readAll(target), "old");
    // The cancelled download leaves no partial file next to the old target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.jpg"});

    clock.restart();
    // A hook that is true at once cancels before the 60 deadline or any further retries.
    EXPECT_EQ(HttpGetRetry(
                  server.url("/p"), reply, "", 60, {}, [] { return true; }, &status),
              HttpErrorText());
    EXPECT_EQ(status, HttpStatus::Cancelled);
    EXPECT_LT(clock.elapsed(), 10000);
    // After cancellation neither kind of request is still reported busy.
    EXPECT_FALSE(HttpBusy(HttpKind::Page));
    EXPECT_FALSE(HttpBusy(HttpKind::File));
}

TEST_F(HttpTest, ARequestMadeWhileAnotherWaitsIsSentToo) {
    HttpTestServer silent([](const QByteArray&) { return TestReply{200, "", Mode::Silent}; });
    HttpTestServer server([](const QByteArray&) { return TestReply{200, "Finished"}; });
    QTemporaryDir dir;
    // While an outer request of each kind waits, its cancel hook starts one request of each
    // kind: both are sent and arrive, whatever the outer one's kind.
    for (HttpKind outerKind : {HttpKind::Page, HttpKind::File}) {
        HttpStatus pageStatus{}, fileStatus{};
        // Runs while the outer request is outstanding, which is why HttpBusy must be true for its
        // kind here.
        auto hook = [&] {
            EXPECT_TRUE(HttpBusy(outerKind));
            QString r;
            HttpGet(server.url("/list"), r, "Finished", 5, {}, {}, &pageStatus);
            // Removed first so the existence check below reflects this round's download, not the
            // previous one.
            QFile::remove(dir.filePath("b.jpg"));
            HttpDownloadFile(server.url("/b.jpg"), dir.filePath("b.jpg"), 5, {}, &fileStatus);
            // Returning true cancels the outer request once the two inner ones have finished.
            return true;
        };
        HttpStatus outer{};
        if (outerKind == HttpKind::Page) {
            QString r;
            HttpGet(silent.url("/p"), r, "", 5, {}, hook, &outer);
        } else {
            HttpDownloadFile(silent.url("/a.jpg"), dir.filePath("a.jpg"), 5, hook, &outer);
        }
        EXPECT_EQ(outer, HttpStatus::Cancelled);
        EXPECT_EQ(pageStatus, HttpStatus::Ok);
        EXPECT_EQ(fileStatus, HttpStatus::Ok);
        EXPECT_TRUE(QFile::exists(dir.filePath("b.jpg")));
        EXPECT_FALSE(HttpBusy(outerKind));
    }
}

TEST_F(HttpTest, NothingIsSentForBadUrlsOrTargets) {
    HttpTestServer server([](const QByteArray&) { return TestReply{200, "x"}; });
    QTemporaryDir dir;
    struct Case {
        QString url;
        QString target;
        HttpStatus status;
    };
    // Empty, file: and ftp: URLs and a path without scheme and host are refused as BadUrl; a
    // target in a missing directory or an empty target gives WriteFailed.
    const Case cases[] = {
        {"", dir.filePath("a"), HttpStatus::BadUrl},
        {"file:///etc/hostname", dir.filePath("a"), HttpStatus::BadUrl},
        {"ftp://127.0.0.1/x", dir.filePath("a"), HttpStatus::BadUrl},
        {"/bwf/fmt.asp", dir.filePath("a"), HttpStatus::BadUrl},
        {server.url("/x"), dir.filePath("missing/a"), HttpStatus::WriteFailed},
        {server.url("/x"), "", HttpStatus::WriteFailed},
    };
    for (const Case& c : cases) {
        HttpStatus status{};
        EXPECT_FALSE(HttpDownloadFile(c.url, c.target, 5, {}, &status)) << c.url.toStdString();
        EXPECT_EQ(status, c.status) << c.url.toStdString();
        // Only the bad URLs are tried as pages; the reply must keep its value.
        if (c.status == HttpStatus::BadUrl) {
            QString reply = "kept";
            EXPECT_EQ(HttpGetRetry(c.url, reply, "", 5, {}, {}, &status), HttpErrorText());
            EXPECT_EQ(status, HttpStatus::BadUrl);
            EXPECT_EQ(reply, "kept");
        }
    }
    // The server saw no request at all, so even the WriteFailed cases are refused before anything
    // is sent.
    EXPECT_TRUE(server.targets().isEmpty());
}
