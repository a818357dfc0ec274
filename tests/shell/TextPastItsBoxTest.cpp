// A text that runs past the bottom of its box, as the password zone's four lines of code do
// in a box of two: the canvas shows every line the paper prints, in the same lines and from
// the same place, and every print of it asks the question other boxes ask, every time.

#include <QFile>
#include <QFileInfo>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Dialogs.h"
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
        ExecuteSql("INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, fSize, Clas, "
                   "Cash) VALUES(?, '密码区', 1, 120, 75, 50, 6, 0, 0, 0, '宋体', 10.5, 0, 132)",
                   {kSampleDepositSlip});
        SelectFormat(kSampleDepositSlip, true);
        settle();
        zone_ = test::textBoxCaptioned("密码区");
        ASSERT_NE(zone_, nullptr);
    }
    // Prints the bill shown to the PDF file with the answer given to any question; the
    // questions asked.
    QStringList print(const QString& pdf, dlg::Answer answer) {
        QFile::remove(pdf);
        test::ScriptedAnswers answers;
        answers << int(answer);
        test::ChoosePdf(pdf);
        w_->COM_Click(0);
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
