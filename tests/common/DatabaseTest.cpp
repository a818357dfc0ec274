/*
 * Exercises the database layer against a data file in a temporary folder: bound queries through
 * Recordset, single-value lookups, nested transactions, distinct lists for combo boxes, and the
 * start-up check that classifies the data file. The fixture closes the global connection and calls
 * EnsureDatabase before each test, then closes it afterwards. Damage cases build a real file
 * through sql::Connection and corrupt it. They then compare the messages captured by
 * ScriptedAnswers, and any copy set aside beside the file, against what each case expects.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "common/Database.h"
#include "common/Schema.h"
#include "platform/AppFolder.h"
#include "platform/SqlEngine.h"

using namespace bw;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing first means EnsureDatabase opens the file in this test's folder rather than
        // reusing a connection from an earlier test.
        CloseDatabase();
        ASSERT_TRUE(EnsureDatabase());
    }
    void TearDown() override { CloseDatabase(); }
    test::TempDataFolder folder_;
};

TEST_F(DatabaseTest, NewDatabaseHasTheOptionsRowAndNamesAreComparedExactly) {
    Recordset rs;
    // A new database already holds exactly one Fmt row, and the table has 24 columns.
    ASSERT_TRUE(OpenRecordset(rs, "SELECT * FROM Fmt WHERE Fmt=?", {QString("")}));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldCount(), 24);
    EXPECT_TRUE(TableExists("Fmt"));
    // TableExists and FieldExists compare names case-sensitively, and an unknown table gives false
    // rather than an error.
    EXPECT_FALSE(TableExists("fmt"));
    EXPECT_TRUE(FieldExists("Fmt", "SumID"));
    EXPECT_FALSE(FieldExists("Fmt", "sumid"));
    EXPECT_FALSE(FieldExists("NoSuchTable", "ID"));
    ExecuteSql("CREATE TABLE Empty(A INTEGER, B TEXT)");
    EXPECT_TRUE(FieldExists("Empty", "B"));  // an empty table still tells its fields
}

TEST_F(DatabaseTest, MissingRecordGivesEmptyTextAndNullStaysNull) {
    // A missing ID gives a valid QVariant holding empty text. A stored NULL comes back as a null
    // QVariant, while a stored empty string comes back non-null.
    QVariant missing = ValueById("Fmt", 999999, "LBL");
    EXPECT_TRUE(missing.isValid());
    EXPECT_EQ(missing.toString(), "");
    ExecuteSql("INSERT INTO 参数(Var, Con) VALUES(?, NULL)", {QString("空值")});
    QVariant v = ValueWhere("参数", "Var=?", "Con", {QString("空值")});
    EXPECT_TRUE(v.isNull());
    ExecuteSql("INSERT INTO 参数(Var, Con) VALUES(?, ?)", {QString("空串"), QString("")});
    QVariant e = ValueWhere("参数", "Var=?", "Con", {QString("空串")});
    EXPECT_FALSE(e.isNull());
    EXPECT_EQ(e.toString(), "");
}

TEST_F(DatabaseTest, BoundNamesTouchOnlyTheirOwnRows) {
    // These names look like SQL injection, LIKE wildcards and an escape character. Because each is
    // bound as a parameter, each must round-trip to its own row only.
    const QStringList names{"x' OR '1'='1", "票_1", "票%", "票A1", "a\\b"};
    for (const QString& n : names)
        ExecuteSql("INSERT INTO 默认(Fmt, ID, Con) VALUES(?, 1, ?)", {n, n});
    for (const QString& n : names) EXPECT_EQ(ValueWhere("默认", "Fmt=?", "Con", {n}).toString(), n);
    // A LIKE prefix match treats "_" and "%" in the name as plain characters.
    Recordset rs;
    // Unescaped, the pattern "票_%" would also match "票%" and "票A1", giving three rows. LikeLiteral
    // together with ESCAPE '\\' leaves only "票_1".
    OpenRecordset(rs, "SELECT * FROM 默认 WHERE Fmt LIKE ? ESCAPE '\\'",
                  {LikeLiteral("票_") + "%"});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("Fmt"), "票_1");
    // Only the row with that exact name goes, so 5 - 1 = 4 rows remain.
    ExecuteSql("DELETE FROM 默认 WHERE Fmt=?", {QString("x' OR '1'='1")});
    OpenRecordset(rs, "SELECT * FROM 默认");
    EXPECT_EQ(rs.RecordCount(), names.size() - 1);
}

TEST_F(DatabaseTest, RecordsetAddsAndChangesRecords) {
    Recordset rs;
    ASSERT_TRUE(OpenRecordset(rs, "SELECT * FROM Fmt WHERE Fmt=?", {QString("进账单")}));
    // An empty recordset is at Eof. AddNew starts a record that Update writes.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
    rs.AddNew();
    rs.SetValue("Fmt", QString("进账单"));
    rs.SetValue("LBL", QString("收款人"));
    rs.SetValue("X", 20.5);
    rs.SetValue("fBold", true);
    ASSERT_TRUE(rs.Update());
    // After Update, the record carries the ID the insert gave, which matches LastInsertId. It is
    // above 1 because the options row already exists.
    const qint64 id = rs.Value("ID").toLongLong();
    EXPECT_GT(id, 1);
    EXPECT_EQ(rs.LastInsertId(), id);
    EXPECT_DOUBLE_EQ(rs.Number("Cash"), 0.0);  // the table's default shows at once

    OpenRecordset(rs, "SELECT * FROM Fmt WHERE ID=?", {id});
    ASSERT_EQ(rs.RecordCount(), 1);
    // Field types follow the declared column types, and a Boolean column reads back as a QVariant
    // of type Bool, not as an integer.
    EXPECT_EQ(rs.Field(rs.FieldIndex("X")).type, sql::FieldType::Double);
    EXPECT_EQ(rs.Field(rs.FieldIndex("fBold")).type, sql::FieldType::Boolean);
    EXPECT_EQ(rs.Value("fBold").typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs.Value("fBold").toBool());
    // A record loaded by SELECT * can be changed and written back with Update.
    rs.SetValue("LBL", QString("付款人"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(ValueById("Fmt", id, "LBL").toString(), "付款人");

    // A grouped result cannot be changed.
    OpenRecordset(rs, "SELECT Fmt FROM Fmt GROUP BY Fmt");
    EXPECT_FALSE(rs.Updatable());
}

TEST_F(DatabaseTest, FailingStatementReportsAndChangesNothing) {
    // Failing statements return false instead of raising.
    EXPECT_FALSE(ExecuteSql("INSERT INTO NoSuchTable VALUES(1)"));
    EXPECT_FALSE(ExecuteSql("THIS IS NOT SQL"));
    Recordset rs;
    EXPECT_FALSE(OpenRecordset(rs, "SELECT * FROM NoSuchTable"));
    // A failed open leaves the recordset empty and at Eof, so a loop over it does nothing.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DatabaseTest, TransactionIsAllOrNothing) {
    {
        // A Transaction destroyed without Commit rolls back everything done inside it.
        Transaction t;
        ExecuteSql("INSERT INTO 参数(Var, Con) VALUES('a', '1')");
        ExecuteSql("INSERT INTO 参数(Var, Con) VALUES('b', '2')");
        // no Commit: rolled back
    }
    // A rolled-back key reads as empty text, the same as a missing one.
    EXPECT_EQ(ValueWhere("参数", "Var='a'", "Con").toString(), "");
    {
        Transaction t;
        ExecuteSql("INSERT INTO 参数(Var, Con) VALUES('a', '1')");
        {
            // An inner Transaction's Commit joins the outer one, and only the outer Commit makes
            // both rows stay.
            Transaction inner;
            ExecuteSql("INSERT INTO 参数(Var, Con) VALUES('b', '2')");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(ValueWhere("参数", "Var='b'", "Con").toString(), "2");
    {
        Transaction t;
        ExecuteSql("INSERT INTO 参数(Var, Con) VALUES('c', '3')");
        { Transaction inner; }  // an inner failure spoils the whole
        // Because the inner Transaction ended without Commit, the outer Commit fails and its own
        // insert is rolled back too.
        EXPECT_FALSE(t.Commit());
    }
    EXPECT_EQ(ValueWhere("参数", "Var='c'", "Con").toString(), "");
}

TEST_F(DatabaseTest, DistinctListSkipsEmptyValues) {
    // This inserts "b", "a", an empty name, "b" again and a NULL. FillComboDistinct drops the old
    // item, the empty value, the NULL and the duplicate, leaving "a" then "b" in order.
    for (const char* n : {"b", "a", "", "b"})
        ExecuteSql("INSERT INTO Fmt(Fmt) VALUES(?)", {QString(n)});
    ExecuteSql("INSERT INTO Fmt(Fmt) VALUES(NULL)");
    QComboBox box;
    box.addItem("old");
    FillComboDistinct(&box, "Fmt");
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), "a");
    EXPECT_EQ(box.itemText(1), "b");
}

TEST(DatabaseOpen, UnreadableFileShowsTheMessageOnce) {
    test::TempDataFolder folder;
    CloseDatabase();
    // 4096 bytes of 'x' are not a database file, so opening fails.
    ASSERT_TRUE(test::WriteFile(folder.file("DATA.db"), QByteArray(4096, 'x')));
    test::ScriptedAnswers answers;
    // Both calls fail, but the message appears only once, and LastDatabaseError keeps the cause.
    EXPECT_FALSE(ExecuteSql("SELECT 1"));
    EXPECT_EQ(ValueById("Fmt", 1, "LBL").toString(), "");
    EXPECT_EQ(answers.messages(), QStringList{"无法建立数据库连接（数据文件已损坏）！"});
    EXPECT_EQ(LastDatabaseError(), "数据文件已损坏");
    CloseDatabase();
}

// ---- The start-up check of the data file ---------------------------------------------------

namespace {

// A data file with a format row and a history long enough to span many pages.
void MakeDataFile(const QString& path) {
    // The file is created through CreateDatabase, so it has the full schema before rows are added.
    ASSERT_TRUE(CreateDatabase(path));
    auto c = sql::Connection::Open(path, false);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->Exec("INSERT INTO Fmt(Fmt, LBL) VALUES('进账单', '户名')"));
    // About 2000 rows of 20 characters each fill far more than the first few 4096-byte pages. One
    // transaction makes this a single write.
    ASSERT_TRUE(c->Begin());
    for (int i = 0; i < 2000; ++i)
        c->Exec("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, '进账单', 2, ?)",
                {i, QString(20, u'值')});
    ASSERT_TRUE(c->Commit());
}

// Pages are numbered from 1, so page n starts at (n - 1) × 4096. For example, page 12 starts at
// byte 45056.
void ZeroPage(const QString& path, int page) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * 4096));
    f.write(QByteArray(4096, '\0'));
}

QStringList copiesBeside(const QString& folder) {
    // Copies set aside are named DATA.damaged-*.db and sit in the same folder as the data file.
    return QDir(folder).entryList({"DATA.damaged-*.db"}, QDir::Files);
}

}  // namespace

TEST(DataFileCheck, EachDamageIsFoundKeptAsideAndToldOnce) {
    // Each case pairs a damage applied to a fresh file with the state the check must return and a
    // fragment expected in the single message.
    struct Case {
        const char* name;
        std::function<void(const QString& path)> damage;
        DataFileState state;
        const char* said;  // part of the one message; "" when none is shown
    };
    const std::vector<Case> cases = {
        {"whole", [](const QString&) {}, DataFileState::Ready, ""},
        {"no file", [](const QString& p) { QFile::remove(p); }, DataFileState::Created, ""},
        {"zero bytes", [](const QString& p) { QFile(p).resize(0); }, DataFileState::Created, ""},
        {"a page of the history zeroed", [](const QString& p) { ZeroPage(p, 12); },
         DataFileState::Damaged, "已损坏"},
        {"the first page zeroed", [](const QString& p) { ZeroPage(p, 1); }, DataFileState::Damaged,
         "已损坏"},
        {"history dropped",
         [](const QString& p) { sql::Connection::Open(p, false)->Exec("DROP TABLE 历史"); },
         DataFileState::Repaired, "缺少表：历史，已重新建立"},
        {"formats dropped",
         [](const QString& p) { sql::Connection::Open(p, false)->Exec("DROP TABLE Fmt"); },
         DataFileState::Repaired, "缺少表：Fmt，已重新建立"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the case name. Each case gets its own folder and a
        // closed connection, so cases cannot affect one another.
        SCOPED_TRACE(c.name);
        test::TempDataFolder folder;
        CloseDatabase();
        const QString path = DatabasePath();
        MakeDataFile(path);
        c.damage(path);
        // The file is read after damage but before the check, so the copy can be compared byte for
        // byte with what the check found.
        const QByteArray damaged = test::ReadFile(path);
        test::ScriptedAnswers answers;
        EXPECT_EQ(CheckDataFile(), c.state);
        const QStringList copies = copiesBeside(folder.path());
        if (QString(c.said).isEmpty()) {
            EXPECT_EQ(answers.messages(), QStringList{});
            EXPECT_EQ(copies, QStringList{});
        } else {
            // The copy is the file as it was found, and the message names both.
            ASSERT_EQ(answers.messages().size(), 1);
            ASSERT_EQ(copies.size(), 1);
            const QString copy = folder.file(copies[0]);
            EXPECT_EQ(test::ReadFile(copy), damaged);
            EXPECT_TRUE(answers.lastMessage().contains(c.said))
                << answers.lastMessage().toStdString();
            EXPECT_TRUE(answers.lastMessage().contains("“" + path + "”"));
            EXPECT_TRUE(answers.lastMessage().contains("“" + copy + "”"));
        }
        // A Ready file stays open. A page cache below 64 KB shows that the pages the check walked
        // were not kept.
        if (c.state == DataFileState::Ready) {
            // The file stays open to be read on, without the pages the check walked.
            auto db = Db();
            ASSERT_TRUE(db);
            int used = 0, highest = 0;
            sqlite3_db_status(db->Handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
            EXPECT_LT(used, 64 * 1024);
        }
        // A damaged file is left untouched. Every other outcome must have all six tables, and a
        // second check must report Ready.
        if (c.state == DataFileState::Damaged) {
            EXPECT_EQ(test::ReadFile(path), damaged);
        } else {
            for (const char* t : {"Fmt", "参数", "历史", "默认", "映射", "网站格式"})
                EXPECT_TRUE(TableExists(QString::fromUtf8(t))) << t;
            EXPECT_EQ(CheckDataFile(), DataFileState::Ready);
        }
        // Rebuilding a dropped history table keeps the rows of the other tables.
        if (QString(c.name) == "history dropped") {
            EXPECT_EQ(ValueWhere("Fmt", "Fmt=?", "LBL", {"进账单"}).toString(), "户名");
        }
        // No temporary files, hidden or not, may be left behind by the check.
        EXPECT_EQ(QDir(folder.path()).entryList({"*.TMP", "*.part"}, QDir::Files | QDir::Hidden),
                  QStringList{});
        CloseDatabase();
    }
}

// A data file the system will not open is named with the system's reason in the clerk's
// words (never the engine's English), and nothing is copied aside or made in its place.
TEST(DataFileCheck, ADataFileThatCannotBeOpenedIsNamedWithItsCause) {
    test::TempDataFolder folder;
    CloseDatabase();
    // A folder at the data file's path makes opening fail for a reason that can be named. The
    // folder is left as it was.
    ASSERT_TRUE(QDir().mkpath(DatabasePath()));
    test::ScriptedAnswers answers;
    EXPECT_EQ(CheckDataFile(), DataFileState::Unusable);
    EXPECT_EQ(answers.messages(), QStringList{"无法打开数据文件“" + DatabasePath() +
                                              "”（目标是文件夹），程序无法启动！"});
    EXPECT_EQ(copiesBeside(folder.path()), QStringList{});
    EXPECT_TRUE(QFileInfo(DatabasePath()).isDir());
}

TEST(DataFileCheck, ADataFileThatCannotBeMadeIsToldAndLeavesNothing) {
    // Nobody, not even root, may make files in /proc.
    const QString previous = AppPath();
    // AppPath is pointed at /proc/self so the data file cannot be made there, and it is restored
    // at the end.
    SetAppPath("/proc/self");
    CloseDatabase();
    test::ScriptedAnswers answers;
    EXPECT_EQ(CheckDataFile(), DataFileState::Unusable);
    EXPECT_TRUE(answers.lastMessage().startsWith("无法建立数据文件“/proc/self/DATA.db”"))
        << answers.lastMessage().toStdString();
    SetAppPath(previous);
}

namespace {

// The names of the file's indexes.
QStringList indexNames() {
    Recordset rs;
    // Sorting by name lets two lists be compared as wholes.
    OpenRecordset(rs, "SELECT name FROM sqlite_master WHERE type='index' ORDER BY name");
    QStringList names;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) names << rs.Text("name");
    return names;
}

// Counts each time a statement finds the file held by another program and would wait for it,
// and gives up at once instead of waiting.
int countWait(void* waits, int tries) {
    // This is an SQLite busy handler. tries is 0 on the first call for each wait, so each wait is
    // counted once. Returning 0 makes SQLite give up with SQLITE_BUSY instead of retrying.
    if (tries == 0) ++*static_cast<int*>(waits);
    return 0;
}

}  // namespace

TEST(IndexUpgrade, AnotherProgramReadingCostsOneWaitAndTheNextUpgradeMakesTheIndexes) {
    test::TempDataFolder folder;
    CloseDatabase();
    ASSERT_TRUE(EnsureDatabase());
    const QStringList current = indexNames();
    // A history of an earlier file, larger than the page cache holds (a long one, in little).
    ASSERT_TRUE(Db()->Exec(
        "DROP INDEX 历史_CID_Fmt_ID; DROP INDEX 历史_CID_Fmt_Con; CREATE INDEX 历史_Con ON "
        "历史(Con);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
        "INSERT INTO 历史(ID, Fmt, CID, Con) SELECT i / 10, '进账单', i % 10, '户名' || i FROM n"));
    const QStringList older = indexNames();
    ASSERT_NE(older, current);
    // A 50-page cache is far smaller than the history, so the upgrade must spill pages to the
    // file.
    ASSERT_TRUE(Db()->Exec("PRAGMA cache_size=50"));

    auto reader = sql::Connection::Open(DatabasePath(), false);
    // The second connection opens a read transaction and keeps a query open, holding its lock so
    // the upgrade cannot finish writing.
    ASSERT_TRUE(reader && reader->Exec("BEGIN") && reader->Query("SELECT * FROM Fmt").IsOpen());
    int waits = 0;
    sqlite3_busy_handler(Db()->Handle(), countWait, &waits);
    {
        test::ScriptedAnswers answers;
        // The upgrade meets the lock once, gives up, and reports with one message. It leaves the
        // indexes as they were and no transaction open.
        UpgradeIndexes();
        EXPECT_EQ(answers.messages(),
                  QStringList{"数据文件没有整理完（另一个程序正在使用数据文件，请关闭它后再试），"
                              "原有数据未作改动，下次启动时再整理！"});
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(indexNames(), older);
    EXPECT_FALSE(Db()->InTransaction());

    // Once the reader commits and releases its lock, the next upgrade succeeds silently with no
    // further waits and makes the current indexes.
    ASSERT_TRUE(reader->Exec("COMMIT"));
    test::ScriptedAnswers answers;
    UpgradeIndexes();
    EXPECT_EQ(answers.messages(), QStringList{});
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(indexNames(), current);
    CloseDatabase();
}
