/*
 * Tests the text-file helpers and database compaction against private temporary folders.
 * SaveTextFile and WriteTextFile are expected to write the text in the ToAnsi encoding, replace
 * the old file and leave nothing else beside it. ReadTextFile decodes that encoding, or UTF-8 when
 * a byte-order mark leads, and deletes the file after reading when asked to. The compaction tests
 * fill the history table, delete half of it, compact, and then check the rows, the backup and the
 * folders. The full-disk test runs a disabled test in a child process on a small disk and checks
 * that every failure there leaves the old files as they were.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "common/Common.h"
#include "common/Database.h"
#include "common/Schema.h"
#include "common/TextFiles.h"
#include "platform/AppFolder.h"
#include "platform/SqlEngine.h"
#include "platform/TextCodec.h"

using namespace bw;

class TextFilesTest : public ::testing::Test {
protected:
    // These tests run with no pause per pass, and TearDown sets the value to 0.1 afterwards so the
    // change does not reach other tests.
    void SetUp() override { SetPauseMillisPerPass(0); }
    void TearDown() override { SetPauseMillisPerPass(0.1); }
    // Each test gets its own empty folder, which is removed with the fixture.
    QTemporaryDir dir_;
};

TEST_F(TextFilesTest, WritesGbkReplacesTheOldFileAndReadsUtf8) {
    const QString path = dir_.filePath("进账单.vfm");
    ASSERT_TRUE(test::WriteFile(path, "old content"));
    // A file that already has the target's name plus .TMP must come through the save untouched, so
    // the save cannot use that name for its own copy.
    ASSERT_TRUE(test::WriteFile(path + ".TMP",
                                "the clerk's own"));  // a name the program once wrote through
    const QString text = QStringLiteral("进账单】★【210】★【99\r\n收款人");
    ASSERT_TRUE(SaveTextFile(text, path));
    EXPECT_EQ(test::ReadFile(path), ToAnsi(text));
    EXPECT_EQ(test::ReadFile(path + ".TMP"), "the clerk's own");
    // Hidden files are listed too, so any temporary file left by the save would show up here.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"进账单.vfm", "进账单.vfm.TMP"}));
    // With false the file stays after reading; with true it is deleted once it has been read.
    EXPECT_EQ(ReadTextFile(path, false), text);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ReadTextFile(path, true), text);
    EXPECT_FALSE(QFile::exists(path));

    // EF BB BF is the UTF-8 byte-order mark; with it, the bytes are decoded as UTF-8 and not in
    // the ToAnsi encoding.
    ASSERT_TRUE(
        test::WriteFile(path, QByteArray("\xEF\xBB\xBF") + QStringLiteral("收款人,金额").toUtf8()));
    EXPECT_EQ(ReadTextFile(path, false), QStringLiteral("收款人,金额"));  // UTF-8 with its mark
}

TEST_F(TextFilesTest, FailureIsReportedAndNoOtherFileIsWritten) {
    // The target is a folder: the final rename cannot succeed.
    const QString path = dir_.filePath("busy.vfm");
    // A non-empty folder holds the target's name, so the final step cannot put the file there.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    EXPECT_EQ(WriteTextFile("text", path), -7);
    // The folder named busy.vfm is not a file, so an empty list means the failed write left no
    // temporary file behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_FALSE(SaveTextFile("text", path));
    // SaveTextFile reports false and writes no file under the target's name with 1 or 11 appended.
    EXPECT_FALSE(QFile::exists(path + "1"));
    EXPECT_FALSE(QFile::exists(path + "11"));
    // A path whose parent folders do not exist gives a different result from the failed rename
    // above.
    EXPECT_EQ(WriteTextFile("text", dir_.filePath("missing/folder/x.vfm")), -3);
}

TEST_F(TextFilesTest, EmptyFileIsWaitedForThenGivenUp) {
    const QString path = dir_.filePath("empty.vfm");
    ASSERT_TRUE(test::WriteFile(path, ""));
    // The messages shown while this object lives are recorded, and lastMessage returns the most
    // recent one.
    test::ScriptedAnswers answers;
    // An empty file gives an empty string and a message naming its path, and the file is kept
    // because nothing was read.
    EXPECT_EQ(ReadTextFile(path, true), "");
    EXPECT_EQ(answers.lastMessage(), QStringLiteral("无法打开下载文档：\r\n") + path);
    EXPECT_TRUE(QFile::exists(path));  // not deleted without a read
}

class CompactionTest : public ::testing::Test {
protected:
    // TMPDIR is pointed at a private folder so the test can see whether compaction writes to the
    // temporary folder; TearDown puts the old value back.
    void SetUp() override {
        savedTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp_.path().toUtf8());
        // Any database left open is closed before EnsureDatabase opens the one this test uses.
        CloseDatabase();
        ASSERT_TRUE(EnsureDatabase());
        // 500 rows and then deleting IDs 0 to 249 leaves 250 rows, IDs 250 to 499, plus the space
        // the deletes freed.
        for (int i = 0; i < 500; ++i)
            ExecuteSql("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, '进账单', 7, ?)",
                       {i, QString("值%1").arg(i)});
        ExecuteSql("DELETE FROM 历史 WHERE ID < 250");
    }
    void TearDown() override {
        CloseDatabase();
        qputenv("TMPDIR", savedTmp_);
    }
    // Counts the rows of the whole history table through a Recordset.
    int historyRows() {
        Recordset rs;
        OpenRecordset(rs, "SELECT * FROM 历史");
        return rs.RecordCount();
    }
    // The data folder holding DATA.db; the backup is expected to be written beside it.
    test::TempDataFolder folder_;
    QTemporaryDir tmp_;
    QByteArray savedTmp_;
};

TEST_F(CompactionTest, KeepsEveryRowAndMakesABackupBesideTheDatabase) {
    test::ScriptedAnswers answers;
    const QByteArray before = test::ReadFile(DatabasePath());
    CompactDataFile();
    // No message at all means compaction went through without reporting a problem.
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
    EXPECT_EQ(historyRows(), 250);
    EXPECT_EQ(ValueWhere("历史", "ID=?", "Con", {499}).toString(), "值499");
    // The backup is the file as it was; nothing lands in the shared temporary folder and
    // nothing is left beside the database.
    EXPECT_EQ(test::ReadFile(folder_.file("backup.db")), before);
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"DATA.db", "backup.db"}));
}

// ---- On a disk that fills up (in a child process, see RunFullDiskChild) -------------------

TEST(FullDisk, DISABLED_ChildWritesATextFileCompactsAndCreates) {
    // The DISABLED_ prefix keeps gtest from running this test on its own; RunFullDiskChild runs it
    // by name in a child process on the small disk.
    const QDir folder(test::ChildFolder());
    ASSERT_TRUE(folder.exists());
    SetPauseMillisPerPass(0);
    // The application path is set to the disk's folder, so the operations below work on the files
    // the parent prepared there.
    SetAppPath(folder.path());
    test::ScriptedAnswers answers;
    // From here on every write meets a full disk, until FreeTheDisk runs after all three
    // operations.
    ASSERT_TRUE(test::FillTheDisk());
    // 20000 characters at two bytes each come to 40000 bytes, more than the 16 kB the disk allows.
    const int written = WriteTextFile(QString(20000, u'票'), folder.filePath("list.vfm"));
    CompactDatabase(DatabasePath(), "46081327", false);
    const bool created = CreateDatabase(folder.filePath("new.db"));
    test::FreeTheDisk();
    EXPECT_FALSE(created);
    EXPECT_EQ(written, -6);
    EXPECT_EQ(answers.lastMessage(), "数据库压缩失败（磁盘空间已满）！");
    CloseDatabase();
}

TEST(FullDisk, AFailedWriteCompactionOrCreationKeepsTheOldFileAndLeavesNothingBehind) {
    // Mounting a size-limited disk may not be possible; the test is then skipped and the reason is
    // given.
    test::SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    const QDir dir(disk.path());
    const QString db = dir.filePath(kDatabaseFileName);
    ASSERT_TRUE(CreateDatabase(db));
    {
        auto c = sql::Connection::Open(db, false);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->Begin());
        // 400 rows of 40 characters, written in one transaction, make the file larger than the 32
        // kB checked below, so its compacted copy cannot fit in 16 kB.
        for (int i = 0; i < 400; ++i)
            c->Exec("INSERT INTO 历史(ID, Fmt, CID, Con) VALUES(?, '进账单', 7, ?)",
                    {i, QString(40, u'值')});
        ASSERT_TRUE(c->Commit());
    }
    ASSERT_TRUE(test::WriteFile(dir.filePath("list.vfm"), "old list"));
    const QByteArray before = test::ReadFile(db);
    ASSERT_GT(before.size(), 32 * 1024);

    // The disk is full after 16 kB: the text needs 40 kB, the compacted copy and a new
    // database more than that.
    QString output;
    // The child gets 16 kB of free space, and its output is collected to explain a failure.
    EXPECT_TRUE(test::RunFullDiskChild("FullDisk.DISABLED_ChildWritesATextFileCompactsAndCreates",
                                       disk, 16 * 1024, &output))
        << output.toStdString();
    // After the child's three failures, the old list and the database are the same bytes as before
    // and no new file is left in the folder.
    EXPECT_EQ(test::ReadFile(dir.filePath("list.vfm")), "old list");
    EXPECT_EQ(test::ReadFile(db), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"DATA.db", "list.vfm"}));
}

TEST_F(CompactionTest, MissingDatabaseOnlyTellsSo) {
    test::ScriptedAnswers answers;
    // A missing database produces this single message and nothing else.
    CompactDatabase(folder_.file("nothing.db"), "46081327", true);
    EXPECT_EQ(answers.messages(), QStringList{QStringLiteral("没有找到要压缩的数据库文件！")});
}
