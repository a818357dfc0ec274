/*
 * Builds the shared state that library tests run against: a freshly opened database, a main form
 * with a sized tree widget, the box module and library services installed over a cleared service
 * table. TearDown undoes this in the opposite order and clears ChosenItem, so no choice leaks into
 * the next test. Helpers insert format rows and read rows or parameters back through SQL.
 * WebServiceTest also starts a local HTTP server that answers a few fixed paths from its members.
 * It points the WebRoot registry value at that server and clears the value again before the base
 * TearDown.
 */
#include "LibraryFixture.h"

#include <QBuffer>
#include <QTreeWidget>

#include "common/Common.h"
#include "common/Globals.h"
#include "common/Params.h"
#include "common/Schema.h"
#include "common/Services.h"
#include "library/LibraryServices.h"
#include "platform/TextCodec.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"

namespace bw::test {

void LibraryTest::SetUp() {
    // Closing first means each test gets a database opened afresh, even when an earlier test left
    // one open.
    CloseDatabase();
    ASSERT_TRUE(EnsureDatabase());
    ResetMF(new MainForm);
    MF().SetFrameSize(9000, 6000);
    MF().TV = new QTreeWidget(&MF());
    MF().TV->resize(300, 600);
    InitBoxModule();
    SetPauseMillisPerPass(0);
    ChosenItem.clear();
    // Services are reset to a default-constructed table before the library ones are installed, so
    // services swapped in by an earlier test do not carry over.
    Doors() = Services();
    InstallLibraryServices();
}

void LibraryTest::TearDown() {
    Doors() = Services();
    UnloadAllBoxes();
    ResetMF();
    CloseDatabase();
    ChosenItem.clear();
}

void LibraryTest::AddFormat(const QString& name, double widthMm, double heightMm) {
    // The row carries kWholeFormatLabel as its label and gives the width and height of the whole
    // format; box rows are added separately with AddBox.
    ASSERT_TRUE(ExecuteSql(QStringLiteral("INSERT INTO Fmt(Fmt, LBL, W, H, X, Y, Color, Mem) "
                                          "VALUES(?, ?, ?, ?, 10, 10, 15360, '')"),
                           {name, kWholeFormatLabel, widthMm, heightMm}));
}

// The insert result is not checked; the returned id comes from LastInsertId so that a test can
// address the new box row.
qint64 LibraryTest::AddBox(const QString& format, const QString& label, double rctl, double sumId) {
    ExecuteSql(QStringLiteral("INSERT INTO Fmt(Fmt, LBL, X, Y, W, H, fName, fSize, RCtl, SumID) "
                              "VALUES(?, ?, 10, 10, 40, 8, '宋体', 10.5, ?, ?)"),
               {format, label, rctl, sumId});
    return Db()->LastInsertId();
}

int LibraryTest::Count(const QString& table, const QString& where, const Params& params) {
    Recordset rs;
    // The table and the where text are pasted into the SQL, and the where text's placeholders are
    // bound from params; "1=1" with no params counts every row.
    OpenRecordset(rs, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where,
                  params);
    return rs.RecordCount();
}

QString LibraryTest::Param(const QString& name) {
    return ValueWhere(QStringLiteral("参数"), QStringLiteral("Var=?"), QStringLiteral("Con"),
                      {name})
        .toString();
}

QTreeWidget* LibraryTest::Tree() {
    return MF().TV;
}

QByteArray SampleFormatFile() {
    // The path is resolved from this source file's own folder through __FILE__, so it does not
    // depend on the working directory; an empty array is returned if the file cannot be opened.
    QFile f(QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("data/sample.vfm")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WebServiceTest::SetUp() {
    LibraryTest::SetUp();
    server_ = std::make_unique<HttpTestServer>([this](const QByteArray& target) {
        TestReply r;
        // The query string is cut off: "/bwf/fmt.asp?Time=5" gives "/bwf/fmt.asp". Without a '?',
        // indexOf gives -1 and left(-1) keeps the whole target.
        const QByteArray path = target.left(target.indexOf('?'));
        if (path == "/bwf/fmt.asp") {
            r.body = ToAnsi(list_);
        } else if (path == "/korvanesoft/downpage/Pro.asp") {
            r.body = page_;
        } else if (path == "/f/样本.vfm" || path == "/f/%E6%A0%B7%E6%9C%AC.vfm") {
            r.body = SampleFormatFile();
        } else if (path.endsWith(".jpg")) {
            r.body = picture_;
        } else {
            r.status = 404;
            r.body = "<html>not found</html>";
        }
        return r;
    });
    // Library code builds its request URLs from this registry value, so it reaches this server.
    SaveRegValue(QStringLiteral("BWF"), QStringLiteral("Para"), QStringLiteral("WebRoot"),
                 server_->url(QString()));
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(QColor(200, 220, 255));
    // The lambda reads picture_ only when a request arrives, so filling it after the server has
    // started still serves the JPEG for any .jpg path.
    QBuffer buffer(&picture_);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG");
}

void WebServiceTest::TearDown() {
    SaveRegValue(QStringLiteral("BWF"), QStringLiteral("Para"), QStringLiteral("WebRoot"),
                 QString());
    LibraryTest::TearDown();
}

int WebServiceTest::listRequests() const {
    int n = 0;
    // Recorded targets still include their query strings; each one that begins with the list path
    // adds 1 to the count.
    for (const QByteArray& t : server_->targets()) n += t.startsWith("/bwf/fmt.asp");
    return n;
}

}  // namespace bw::test
