// Long texts in narrow boxes, printed to the PDF file printer: every box's lines on paper
// hold the same words as the lines the canvas shows, at the canvas's zoom and at others.

#include <QFile>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Dialogs.h"
#include "store/CanvasOptions.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/SampleFormats.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

// A box under the slip's 用途, where the slip prints nothing else: x, width (millimetres).
struct Column {
    QString caption;
    double x, width;
};
const std::vector<Column> kColumns = {
    {"说明甲", 10, 31}, {"说明乙", 46, 23}, {"说明丙", 74, 37}, {"说明丁", 116, 52}};
constexpr double kTop = 77;

// The texts of one round, one per column: Chinese runs, Latin words, digits, long tokens,
// paragraphs and empty ones.
const std::vector<QStringList> kRounds = {
    {"中华人民共和国上海市浦东新区世纪大道一百号东方明珠广场",
     "Payment for invoice No. 2026-0412, freight; insurance and handling",
     "账号 6222020012345678901234 开户行 中国建设银行北京朝阳支行营业部",
     "第一行很长很长很长的说明文字，还有标点。\r\n\r\nA-B_C.D,E;F 12345 67890 收"},
    {"SOHO现代城A座1203室北京市朝阳区建国路88号收件人王小明",
     "Incomprehensibilities and antidisestablishmentarianism",
     "12345678901234567890123456789012345678901234567890",
     "备注：货到付款，请于 2026年4月12日 前签收。\r\nTel. 021-58881234; fax 021-58885678"},
};

class WrappedLines : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        w_ = start();
        ASSERT_NE(w_, nullptr);
        for (const Column& c : kColumns)
            ExecuteSql(
                "INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, fSize, "
                "Clas, Cash) VALUES(?, ?, 1, ?, ?, ?, 6, 0, 0, 0, '宋体', 10.5, 0, 0)",
                {kSampleDepositSlip, c.caption, c.x, kTop, c.width});
        SelectFormat(kSampleDepositSlip, true);
        settle();
    }
    std::vector<TextBox*> boxes() {
        std::vector<TextBox*> found;
        for (const Column& c : kColumns) found.push_back(test::textBoxCaptioned(c.caption));
        return found;
    }
    // Prints the bill shown to the PDF file, yes to any question.
    void print(const QString& pdf) {
        QFile::remove(pdf);
        test::ScriptedAnswers answers;
        for (int i = 0; i < 8; ++i) answers << int(dlg::Yes);
        test::ChoosePdf(pdf);
        w_->COM_Click(0);
        settle();
    }
    // The lines printed from a column's left edge down, each with its words run together.
    static QStringList printedLines(const std::vector<test::PdfPage>& pages, const Column& c) {
        std::vector<test::PdfWord> words;
        for (const test::PdfWord& word : pages.at(0).words)
            if (word.xMin > c.x - 0.5 && word.xMin < c.x + c.width && word.yMin > kTop - 0.5)
                words.push_back(word);
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return a.yMin < b.yMin - 1 || (std::abs(a.yMin - b.yMin) <= 1 && a.xMin < b.xMin);
        });
        QStringList lines;
        double y = -100;
        for (const test::PdfWord& word : words) {
            if (std::abs(word.yMin - y) > 1) {
                lines << QString();
                y = word.yMin;
            }
            lines.last() += word.text;
        }
        return lines;
    }
    // The lines a box shows that print anything, each with its blanks left out.
    static QStringList shownLines(const TextBox* box) {
        QStringList lines;
        for (QString line : box->ShownLines()) {
            line.remove(u' ');
            if (!line.isEmpty()) lines << line;
        }
        return lines;
    }
    // Sets each round's texts, prints, and compares every box's lines.
    void checkRounds(const QString& name) {
        for (size_t round = 0; round < kRounds.size(); ++round) {
            SCOPED_TRACE(round);
            const std::vector<TextBox*> shown = boxes();
            for (size_t i = 0; i < kColumns.size(); ++i) {
                ASSERT_NE(shown[i], nullptr);
                shown[i]->SetText(kRounds[round][int(i)]);
            }
            settle();
            const QString pdf = test::ArtifactDir() + QString("/%1_%2.pdf").arg(name).arg(round);
            print(pdf);
            const std::vector<test::PdfPage> pages = test::ReadPdf(pdf);
            ASSERT_FALSE(pages.empty());
            for (size_t i = 0; i < kColumns.size(); ++i) {
                SCOPED_TRACE(kColumns[i].caption.toStdString());
                const QStringList lines = shownLines(shown[i]);
                EXPECT_EQ(printedLines(pages, kColumns[i]).join(" | ").toStdString(),
                          lines.join(" | ").toStdString());
            }
        }
    }

    MainWindow* w_ = nullptr;
};

}  // namespace

TEST_F(WrappedLines, ThePaperBreaksEveryBoxsTextWhereTheCanvasDoes) {
    checkRounds("wrapped");
}

TEST_F(WrappedLines, AtOtherZoomsTheCanvasStillBreaksWhereThePaperDoes) {
    Zm_Click(0);
    settle();
    checkRounds("wrapped_larger");
    Zm_Click(1);
    Zm_Click(1);
    settle();
    checkRounds("wrapped_smaller");
}
