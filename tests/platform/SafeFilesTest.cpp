// Files written through a hidden temporary beside them, by every writer: a failure is named
// in the program's words whatever the system said, and nothing is left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>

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
    // A write's own words: a full disk, a folder that takes no files.
    bool folderShut = false;
    EXPECT_EQ(WriteErrorCause(EDQUOT, "/data", &folderShut), "磁盘空间已满");
    EXPECT_FALSE(folderShut);
    EXPECT_EQ(WriteErrorCause(EROFS, "/data", &folderShut), "文件夹“/data”不能写入");
    EXPECT_TRUE(folderShut);
}

}  // namespace
}  // namespace bw
