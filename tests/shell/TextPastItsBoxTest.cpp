// A text that runs past the bottom of its box, as the password zone's four lines of code do
// in a box of two: the canvas shows every line the paper prints, in the same lines and from
// the same place, and every print of it asks the question other boxes ask, every time. So
// does a run without a break point wider than its box (an account number, a long word with
// accents), which the paper prints whole past the box's right edge: a bill, a batch and a
// label sheet ask about it before printing (how the canvas shows it: XDisplayCanvasTest).

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Dialogs.h"
#include "shell/TabStrip.h"
#include "store/Canvas.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/SampleFormats.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

const QString kQuestion = "“密码区”的内容超出了输入框，超出的部分会印到框外。是否仍然打印？";

class TextPastItsBox : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        w_ = start();
        ASSERT_NE(w_, nullptr);
        // The slip with a password zone two lines high, as a clerk adds one under 用途.
        ExecuteSql(
            "INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, fSize, Clas, "
            "Cash) VALUES(?, '密码区', 1, 120, 75, 50, 6, 0, 0, 0, '宋体', 10.5, 0, 132)",
            {kSampleDepositSlip});
        SelectFormat(kSampleDepositSlip, true);
        settle();
        zone_ = test::textBoxCaptioned("密码区");
        ASSERT_NE(zone_, nullptr);
    }
    // Prints to the PDF file with the answer given to any question, by the command (0 the
    // bill shown, 1 the batch, -1 the label page shown); the questions asked.
    QStringList print(const QString& pdf, dlg::Answer answer, int command = 0) {
        QFile::remove(pdf);
        test::ScriptedAnswers answers;
        answers << int(answer);
        test::ChoosePdf(pdf);
        if (command < 0)
            MF().CB[14]->click();
        else
            w_->COM_Click(command);
        settle();
        return answers.messages();
    }
    // The lines printed in the zone's place (a column of 50 mm from x = 120 mm, y = 75 mm on).
    static std::vector<test::PdfWord> zoneLines(const QString& pdf) {
        std::vector<test::PdfWord> lines;
        for (const test::PdfPage& page : test::ReadPdf(pdf))
            for (const test::PdfWord& word : page.words)
                if (word.xMin > 119 && word.xMin < 170 && word.yMin > 74) lines.push_back(word);
        return lines;
    }

    MainWindow* w_ = nullptr;
    TextBox* zone_ = nullptr;
};

}  // namespace

TEST_F(TextPastItsBox, TheCanvasShowsTheLinesThePaperPrintsAndEveryPrintAsks) {
    // A new code of four segments, one to a line: twice as many as the box holds.
    const QStringList segments = zone_->Text().split("\r\n");
    ASSERT_EQ(segments.size(), 4);
    EXPECT_EQ(zone_->ShownLines(), segments);
    w_->update();
    const QImage shown = grab();
    // The lines past the bottom show on the canvas right under the box, as dark ink.
    const QRect spill = zone_->SpillRect();
    ASSERT_FALSE(spill.isEmpty());
    EXPECT_EQ(spill.top(), zone_->geometry().bottom() + 1);
    EXPECT_EQ(spill.left(), zone_->x());
    EXPECT_GT(spill.height(), zone_->height() / 2);
    const QPoint origin = MF().PG->mapTo(w_, spill.topLeft());
    int dark = 0;
    for (int y = 0; y < spill.height(); ++y)
        for (int x = 0; x < spill.width(); ++x)
            if (qGray(shown.pixel(origin + QPoint(x, y))) < 80) ++dark;
    EXPECT_GT(dark, 50);
    shown.save(test::ArtifactDir() + "/password_zone_screen.png");

    // Every print asks; declined, nothing is printed.
    const QString pdf = test::ArtifactDir() + "/password_zone.pdf";
    EXPECT_EQ(print(pdf, dlg::No), QStringList{kQuestion});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(print(pdf, dlg::Yes), QStringList{kQuestion}) << round;
        // The paper has the lines the canvas shows, one under the other from the box's top.
        const std::vector<test::PdfWord> printed = zoneLines(pdf);
        ASSERT_EQ(printed.size(), 4u) << round;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(printed[i].text.toStdString(), segments[i].toStdString());
            EXPECT_NEAR(printed[i].xMin, 120, 0.5);
        }
        EXPECT_NEAR(printed[0].yMin, 75, 0.5);
        EXPECT_GT(printed[3].yMax, 81);  // past the box's bottom, as on the canvas
    }
}

TEST_F(TextPastItsBox, ATextThatFitsShowsNothingUnderItsBoxAndAsksNothing) {
    zone_->SetText("12345+-*/<>");
    settle();
    w_->update();
    grab();
    EXPECT_EQ(zone_->ShownLines(), QStringList{"12345+-*/<>"});
    EXPECT_TRUE(zone_->SpillRect().isEmpty());
    const QString pdf = test::ArtifactDir() + "/password_zone_fits.pdf";
    EXPECT_EQ(print(pdf, dlg::No), QStringList());
    EXPECT_EQ(zoneLines(pdf).size(), 1u);
}

TEST_F(TextPastItsBox, ARunWiderThanItsBoxPrintsPastItsEdgeOnlyWhenTheClerkSaysSo) {
    // 用途 made 30 x 14 mm, room for three lines; the password zone taken away.
    ExecuteSql("DELETE FROM Fmt WHERE Fmt=? AND LBL='密码区'", {kSampleDepositSlip});
    ExecuteSql("UPDATE Fmt SET W=30, H=14 WHERE Fmt=? AND LBL='用途'", {kSampleDepositSlip});
    SelectFormat(kSampleDepositSlip, true);
    settle();
    TextBox* purpose = test::textBoxCaptioned("用途");
    ASSERT_NE(purpose, nullptr);
    const QString question = "“用途”的内容超出了输入框，超出的部分会印到框外。是否仍然打印？";
    struct Run {
        const char* name;
        QString text;
        QString run;  // the line wider than the box
    };
    const QString latin = QString::fromUtf8(
        "Socie\u0301te\u0301-Ge\u0301ne\u0301rale-de-Cre\u0301dit-Agricole-Re\u0301gional-"
        "Zu\u0308rich");
    const std::vector<Run> runs = {
        {"digits", "账号62220200123456789012345678901234567890备注",
         "62220200123456789012345678901234567890"},
        {"latin", latin, latin},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        purpose->SetText(run.text);
        settle();
        ASSERT_TRUE(purpose->ShownLines().contains(run.run));

        // Declined, nothing is printed; accepted, the run prints whole on one line from the
        // box's left edge far past its right edge (58 mm).
        const QString pdf = test::ArtifactDir() + "/run_past_edge_" + run.name + ".pdf";
        EXPECT_EQ(print(pdf, dlg::No), QStringList{question});
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(print(pdf, dlg::Yes), QStringList{question});
        const test::PdfWord* widest = nullptr;
        for (const test::PdfPage& page : test::ReadPdf(pdf))
            for (const test::PdfWord& word : page.words)
                if (word.xMin > 27 && word.xMin < 170 && word.yMin > 67 && word.yMin < 90 &&
                    (!widest || word.xMax - word.xMin > widest->xMax - widest->xMin))
                    widest = &word;
        ASSERT_NE(widest, nullptr);
        EXPECT_NEAR(widest->xMin, 28, 0.5);
        EXPECT_GT(widest->xMax, 58 + 20);

        // A batch of such records asks once for the whole command, and so does a label sheet.
        // A label breaks between any two characters, so that a run never runs past its side;
        // on labels of half the bill's width and 30 mm high the box is lower than two lines, and
        // the broken run takes three.
        const QString csv = folder_.file("runs.csv");
        const QByteArray record = run.text.toUtf8() + ",100\r\n";
        ASSERT_TRUE(test::WriteFile(csv, "用途,小写\r\n" + record + record));
        test::importSlips(w_, csv);
        settle();
        EXPECT_EQ(print(pdf, dlg::No, 1), QStringList{"第1张单据中" + question});
        EXPECT_FALSE(QFileInfo::exists(pdf));
        w_->SST->SetTab(3);
        settle();
        for (auto [i, v] : {std::pair{0, "2"}, {1, "4"}, {3, "200"}, {4, "120"}})
            MF().TNum[i]->setText(v);
        EXPECT_EQ(print(pdf, dlg::No, -1), QStringList{"第1个标签中" + question});
        EXPECT_FALSE(QFileInfo::exists(pdf));
        w_->SST->SetTab(0);
        settle();
    }
}
