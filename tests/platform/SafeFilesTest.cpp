// Files written through a hidden temporary beside them, by every writer: a failure is named
// in the program's words whatever the system said, and nothing is left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "platform/CsvCodec.h"
#include "platform/SafeFiles.h"
#include "platform/SystemErrors.h"
#include "platform/XlsWriter.h"

namespace bw {
namespace {

TEST(SafeFiles, AFolderInTheFilesPlaceIsNamedInWordsAndNothingIsLeftBeside) {
    QTemporaryDir dir;
    const QString csv = dir.filePath("账单.csv"), xls = dir.filePath("账单.xls");
    for (const QString& target : {csv, xls}) ASSERT_TRUE(QDir().mkpath(target + "/inside"));
    XlsSheetContent sheet;
    sheet.rows = {{"金额"}, {"12.5"}};
    QString why;
    EXPECT_FALSE(WriteCsvFile(csv, {{"金额"}}, &why));
    EXPECT_EQ(why, "“" + csv + "”无法替换：目标是文件夹");
    why.clear();
    EXPECT_FALSE(WriteXlsFile(xls, sheet, &why));
    EXPECT_EQ(why, "“" + xls + "”无法替换：目标是文件夹");
    why.clear();
    EXPECT_FALSE(WriteFileSafely(csv, "x", &why));
    EXPECT_EQ(why, "“" + csv + "”无法替换：目标是文件夹");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // A sheet larger than a workbook sheet holds is named before anything is written.
    sheet.rows = QList<QStringList>(65537, QStringList{"x"});
    EXPECT_FALSE(WriteXlsFile(dir.filePath("大.xls"), sheet, &why));
    EXPECT_EQ(why, "表格超出了Excel工作表的大小（最多65536行、256列）");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST(SafeFiles, EverySystemErrorIsSaidInChinese) {
    static const QRegularExpression latin("[A-Za-z]");
    for (int error = 1; error < 200; ++error) {
        const QString words = SystemErrorInWords(error);
        EXPECT_FALSE(words.isEmpty()) << error;
        EXPECT_FALSE(words.contains(latin)) << error << " " << words.toStdString();
        EXPECT_FALSE(WriteErrorCause(error, "/数据").contains(latin)) << error;
    }
    EXPECT_EQ(SystemErrorInWords(EIO), "磁盘读写出错");
    EXPECT_EQ(SystemErrorInWords(EISDIR), "目标是文件夹");
    EXPECT_EQ(SystemErrorInWords(4242), "系统错误（错误号4242）");
    // A full disk is not a file too large for its file system (4 GB on FAT32).
    EXPECT_EQ(SystemErrorInWords(ENOSPC), "磁盘空间已满");
    EXPECT_EQ(SystemErrorInWords(EFBIG), "文件太大，超出了该磁盘文件系统的上限");
    // A write's own words: a full disk, a folder that takes no files.
    bool folderShut = false;
    EXPECT_EQ(WriteErrorCause(EDQUOT, "/data", &folderShut), "磁盘空间已满");
    EXPECT_FALSE(folderShut);
    EXPECT_EQ(WriteErrorCause(EROFS, "/data", &folderShut), "文件夹“/data”不能写入");
    EXPECT_TRUE(folderShut);
}

// A clerk's symbolic link in the file's place stays a link, by every writer: the file it
// leads to (through a relative link, a link to a link, or to a file not there yet) is
// written, by a temporary beside that file, and keeps its mode.
TEST(SafeFiles, AWriteOntoALinkWritesTheFileItLeadsTo) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("真/子")) && QDir().mkpath(dir.filePath("链")));
    const QString real = dir.filePath("真/子/账单"), link = dir.filePath("链/账单"),
                  chain = dir.filePath("链/又一个"), source = dir.filePath("源");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(source, "copied"));
    ASSERT_EQ(::symlink("../真/子/账单", QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(chain).constData()),
              0);
    EXPECT_EQ(LinkedFile(chain), real);
    EXPECT_EQ(LinkedFile(real), real);
    XlsSheetContent sheet;
    sheet.rows = {{"金额"}, {"12.5"}};
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
        QByteArray begins;
    } writers[] = {
        {"bytes", [](const QString& p) { return WriteFileSafely(p, "new"); }, "new"},
        {"csv", [](const QString& p) { return WriteCsvFile(p, {{"金额"}}); }, "\xBD\xF0"},
        {"xls", [&sheet](const QString& p) { return WriteXlsFile(p, sheet); }, "\xD0\xCF\x11\xE0"},
        {"copy", [&source](const QString& p) { return CopyFileSafely(source, p); }, "copied"},
    };
    for (const auto& w : writers) {
        for (const QString& through : {link, chain}) {
            SCOPED_TRACE(std::string(w.name) + " " + through.toStdString());
            QFile::remove(real);  // the first write makes the file the link leads to
            if (through == chain) {
                ASSERT_TRUE(write(real, "old"));
                ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
            }
            ASSERT_TRUE(w.write(through));
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_TRUE(QFileInfo(chain).isSymLink());
            QFile f(real);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith(w.begins));
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
            if (through == chain) {
                EXPECT_EQ(st.st_mode & 0777, 0600u);
            }
            EXPECT_EQ(QDir(dir.filePath("真/子"))
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                     QDir::System),
                      QStringList{"账单"});
            EXPECT_EQ(QDir(dir.filePath("链"))
                          .entryList(
                              QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                              QDir::Name),
                      (QStringList{"又一个", "账单"}));
        }
    }
}

}  // namespace
}  // namespace bw
