// Export of grids: the visible cells, the CSV bytes in GBK, the questions around the file,
// and the workbook read back by a real reader.

#include <gtest/gtest.h>

#include <QProcess>

#include "TestSupport.h"
#include "common/ExportFolder.h"
#include "common/GridFunctions.h"
#include "platform/CsvCodec.h"
#include "platform/Grid.h"
#include "platform/TextCodec.h"
#include "records/ExportWriters.h"
#include "records/GridExport.h"

using namespace bw;
using bw::test::ScriptedAnswers;

namespace {

// A grid as the history tab leaves it: a hidden key row and key column.
void Fill(Grid& g) {
    g.SetRows(4);
    g.SetCols(4);
    g.SetFixedRows(2);
    g.SetFixedCols(2);
    // Row 0 holds box keys and column 0 holds bill numbers. The data cells mix GBK text, a comma,
    // quotes, a tab, and bare and paired CR/LF line breaks, so every quoting rule of the CSV
    // writer is exercised.
    const QStringList cells[4] = {{"", "", "11", "12"},
                                  {"", "序号", "中文", "x,y"},
                                  {"7", "1", "say \"hi\"", ""},
                                  {"6", "2", "l1\nl2", "c\rd\r\ne\tf"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) g.SetTextMatrix(r, c, cells[r][c]);
    // A zero row height or column width is what hides a row or column: the expected output drops
    // row 0 and column 0 and starts at the 序号 header.
    g.SetRowHeight(0, 0);
    g.SetColWidth(0, 0);
    // The workbook width is this value divided by 123, so 1230 becomes 10 in the column widths
    // checked in the xlrd test.
    g.SetColWidth(2, 1230);
}

TEST(GridExport, CsvIsGbkWithATabPerCellAndQuotesAroundLineBreaks) {
    Grid g;
    Fill(g);
    // 序号 and 中文 in GBK.
    const QByteArray expected =
        "\xD0\xF2\xBA\xC5\t,\xD6\xD0\xCE\xC4\t,\"x,y\t\"\r\n"
        "1\t,\"say \"\"hi\"\"\t\",\t\r\n"
        "2\t,\"l1\nl2\t\",\"c\rd\r\ne\tf\t\"\r\n";
    // Every cell is followed by a tab, cells are joined by commas, and rows end in CRLF. A cell
    // holding a comma, quote, CR or LF is quoted with the tab inside the quotes and inner quotes
    // doubled; an empty cell becomes a lone tab.
    EXPECT_EQ(CsvExportBytes(VisibleGridCells(g)), expected);

    test::TempDataFolder folder;
    const QString path = folder.file("out.csv");
    ASSERT_TRUE(ExportGridToCsv(g, path));
    EXPECT_EQ(test::ReadFile(path), expected);
    // After a successful export, no "out.csv.TMP" remains beside the output file.
    EXPECT_FALSE(QFile::exists(path + ".TMP"));
}

TEST(GridExport, ASortMarkIsNoPartOfAColumnsName) {
    Grid g;
    Fill(g);
    // This sets a data cell, not a header, to text that ends in the sort mark.
    g.SetTextMatrix(2, 3, "x,y▽");  // a value that ends like a mark is a value
    ToggleSortColumn(g, 3);
    ToggleSortColumn(g, 3);
    // After two toggles the header carries the ▽ mark, which the export must strip.
    ASSERT_EQ(g.TextMatrix(1, 3), "x,y▽");
    const QList<QStringList> cells = VisibleGridCells(g);
    EXPECT_EQ(cells[0], (QStringList{"序号", "中文", "x,y"}));
    EXPECT_EQ(cells[1][2], "x,y▽");
    // The workbook sheet strips the mark from the header just as the visible cells do, while the
    // data cell with the same text keeps it.
    EXPECT_EQ(GridWorkbookSheet(g, "s").text(0, 2).toString(), "x,y");
}

// The clerk's own "账单.csv.TMP" beside the file exported over (and one for the workbook)
// is none of the program's: it stays as it was, and nothing else is left beside them.
TEST(GridExport, AnExportLeavesTheClerksFilesBesideItAlone) {
    Grid g;
    Fill(g);
    test::TempDataFolder folder;
    for (const char* name : {"账单.csv", "账单.csv.TMP", "账单.xls", "账单.xls.TMP"})
        ASSERT_TRUE(test::WriteFile(folder.file(name), QByteArray("the clerk's ") + name));
    for (const char* name : {"账单.csv", "账单.xls"}) {
        ScriptedAnswers answers;
        // Answers are used in order: first the save dialog's path, then the reply to the overwrite
        // question.
        answers << folder.file(name) << int(dlg::Yes);
        ExportGrid(g, "sheet");
        EXPECT_EQ(answers.messages(), QStringList{"该文件已存在，是否覆盖？"});
        EXPECT_NE(test::ReadFile(folder.file(name)), QByteArray("the clerk's ") + name);
        EXPECT_EQ(RememberedExportFolder(), folder.path());
    }
    // The later .xls export did not touch the .csv, which still holds exactly the CSV bytes.
    EXPECT_EQ(test::ReadFile(folder.file("账单.csv")), CsvExportBytes(VisibleGridCells(g)));
    for (const char* name : {"账单.csv.TMP", "账单.xls.TMP"})
        EXPECT_EQ(test::ReadFile(folder.file(name)), QByteArray("the clerk's ") + name);
    // Hidden files are listed too, so a leftover temporary file of any name would fail this check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"账单.csv", "账单.csv.TMP", "账单.xls", "账单.xls.TMP"}));
}

// The clerk's "账单.csv" is a symbolic link to a file elsewhere: the export updates that file
// and the link stays.
TEST(GridExport, ACsvExportOntoALinkUpdatesTheFileItLeadsTo) {
    Grid g;
    Fill(g);
    test::TempDataFolder folder;
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath("共享账单.csv"), link = folder.file("账单.csv");
    ASSERT_TRUE(test::WriteFile(real, "old"));
    // The link sits in the export folder and points into a separate temporary directory.
    ASSERT_TRUE(QFile::link(real, link));
    ScriptedAnswers answers;
    answers << link << int(dlg::Yes);
    EXPECT_TRUE(ExportGrid(g, "sheet"));
    EXPECT_EQ(answers.messages(), QStringList{"该文件已存在，是否覆盖？"});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(test::ReadFile(real), CsvExportBytes(VisibleGridCells(g)));
    // QDir::System also lists broken links and special files, so a stray entry in either folder
    // would show up here.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"共享账单.csv"});
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"账单.csv"});
}

TEST(GridExport, TheFileQuestionsDecideWhatIsWritten) {
    const struct {
        const char* name;
        const char* file;  // the answer of the save dialog; "" = cancel
        bool existing;     // the file is there before
        int overwrite;     // the answer to the overwrite question
        bool result;
        bool csvWritten;  // the file then holds the CSV text
        QStringList messages;
    } cases[] = {
        {"cancel", "", false, 0, true, false, {}},
        {"new csv", "a.csv", false, 0, true, true, {}},
        {"upper-case CSV", "B.CSV", false, 0, true, true, {}},
        {"keep the old file", "c.csv", true, dlg::No, false, false, {"该文件已存在，是否覆盖？"}},
        {"overwrite", "d.csv", true, dlg::Yes, true, true, {"该文件已存在，是否覆盖？"}},
    };
    Grid g;
    Fill(g);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDataFolder folder;
        // An empty path is what the scripted save dialog returns for cancel.
        const QString path = c.file[0] ? folder.file(c.file) : QString();
        if (c.existing) {
            ASSERT_TRUE(test::WriteFile(path, "old"));
        }
        ScriptedAnswers answers;
        answers << path;
        // The overwrite answer is queued only when the file exists, because only then is the
        // question asked.
        if (c.existing) answers << c.overwrite;
        EXPECT_EQ(ExportGrid(g, "sheet"), c.result);
        EXPECT_EQ(answers.messages(), c.messages);
        if (!path.isEmpty()) {
            EXPECT_EQ(test::ReadFile(path), c.csvWritten ? CsvExportBytes(VisibleGridCells(g))
                                                         : QByteArray(c.existing ? "old" : ""));
        }
    }
}

TEST(GridExport, AnEmptyGridIsRefusedAndOnlyFixedRowsAreExported) {
    Grid empty;
    empty.SetRows(0);
    ScriptedAnswers answers;
    // A grid with no rows is refused with a message before any dialog, so no answers are queued.
    EXPECT_FALSE(ExportGrid(empty, "s"));
    EXPECT_EQ(answers.messages(), QStringList{"表格中没有数据！"});

    Grid header;
    header.SetRows(1);
    header.SetCols(2);
    header.SetTextMatrix(0, 0, "序号");
    header.SetTextMatrix(0, 1, "名称");
    // A single row with no data rows below it is still exported, with the same tab, comma and CRLF
    // layout.
    EXPECT_EQ(CsvExportBytes(VisibleGridCells(header)), ToAnsi("序号\t,名称\t\r\n"));
}

// On a disk with room for a few kilobytes, through the export as the user runs it: the old
// file stays, no temporary file is left, and the user is told.
TEST(GridExport, DISABLED_ChildExportsOnAFullDisk) {
    const QString path = QDir(test::ChildFolder()).filePath("keep.csv");
    Grid g;
    // 2001 rows of four text cells give output far larger than the few kilobytes left free.
    g.SetRows(2001);
    g.SetCols(4);
    g.SetFixedRows(1);
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) g.SetTextMatrix(r, c, QString("行%1列%2").arg(r).arg(c));
    for (const char* ending : {"csv", "xls"}) {
        SCOPED_TRACE(ending);
        // Dropping the last three characters turns "keep.csv" into "keep." before the new ending
        // is added.
        const QString file = path.left(path.size() - 3) + ending;
        ScriptedAnswers answers;
        answers << file << int(dlg::Yes);
        ASSERT_TRUE(test::FillTheDisk());
        ExportGrid(g, "sheet");
        // Space is freed after each export so that the next round starts from the same state.
        test::FreeTheDisk();
        EXPECT_EQ(answers.messages(),
                  QStringList({"该文件已存在，是否覆盖？", "文件保存出错（磁盘空间已满）！"}));
    }
}

TEST(GridExport, AFailedWriteLeavesTheOldFileAndSaysSo) {
    test::SmallDisk disk;
    // The small disk cannot always be mounted, so the test is skipped rather than failed, and the
    // reason is reported.
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    for (const char* name : {"keep.csv", "keep.xls"})
        ASSERT_TRUE(test::WriteFile(disk.file(name), "old"));
    QString output;
    EXPECT_TRUE(test::RunFullDiskChild("GridExport.DISABLED_ChildExportsOnAFullDisk", disk,
                                       8 * 1024, &output))
        << output.toStdString();
    // The child's failed writes must leave both files as they were, with no temporary file beside
    // them.
    EXPECT_EQ(test::ReadFile(disk.file("keep.csv")), "old");
    EXPECT_EQ(test::ReadFile(disk.file("keep.xls")), "old");
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"keep.csv", "keep.xls"}));
}

TEST(GridExport, TheWorkbookReadsBackInXlrd) {
    Grid g;
    Fill(g);
    test::TempDataFolder folder;
    const QString path = folder.file("out.xls");
    QString why;
    // The same sheet is built twice: once to write, and once to inspect its column widths.
    ASSERT_TRUE(WriteGridWorkbook(path, GridWorkbookSheet(g, "Bellweft打印历史数据"), &why))
        << why.toStdString();
    const GridSheet sheet = GridWorkbookSheet(g, "Bellweft打印历史数据");
    // Visible columns 1 to 3: only column 2 had its width set (1230 / 123 = 10); the others use
    // the default width over 123.
    EXPECT_EQ(sheet.columnWidths,
              QList<int>({Grid::kDefaultColWidth / 123, 10, Grid::kDefaultColWidth / 123}));
    const char* script = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
print(sheet.name)
for r in range(sheet.nrows):
    print(repr([sheet.cell_value(r, c) for c in range(sheet.ncols)]))
xf = book.xf_list[sheet.cell_xf_index(0, 0)]
print(book.font_list[xf.font_index].bold, book.colour_map[xf.background.pattern_colour_index])
)";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // Five lines means the sheet name, three rows and the style line. On failure, the reader's
    // error output is shown.
    ASSERT_GE(lines.size(), 5) << p.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "Bellweft打印历史数据");
    // Python's repr shows each cell still ending in the tab that the CSV also adds.
    EXPECT_EQ(lines[1], "['序号\\t', '中文\\t', 'x,y\\t']");
    EXPECT_EQ(lines[3], "['2\\t', 'l1\\nl2\\t', 'c\\rd\\r\\ne\\tf\\t']");
    // The top-left header cell must be bold (1) and carry the background colour RGB (255, 192,
    // 128).
    EXPECT_EQ(lines[4], "1 (255, 192, 128)");
}

}  // namespace
