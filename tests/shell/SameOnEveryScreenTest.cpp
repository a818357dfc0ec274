// A format is the same on every screen: the program runs on offscreen screens of 1600 x 1000
// and 1366 x 768, and of 1920 x 1080 at 120 dots per inch (each a process of its own), where a
// clerk opens each ready format and saves it at once (格式 ▸ 保存格式), then prints the deposit
// slip to the PDF printer. Every column of every stored row must be as it was read, on every
// screen, and the PDF files must hold the same words at the same places and sizes.

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTextStream>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Dialogs.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/SampleFormats.h"

using namespace bw;

namespace {

using SameOnEveryScreen = test::MainWindowTest;

// Every stored row of the format (its boxes and its whole-format row), each column as
// "name=value".
std::vector<std::string> storedRows(const QString& format) {
    std::vector<std::string> rows;
    Recordset rs;
    OpenRecordset(rs, "SELECT * FROM Fmt WHERE Fmt=? ORDER BY ID", {format});
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (const char* field :
             {"ID",          "Fmt",  "LBL",   "Dir",   "X",     "Y",      "W",       "H",
              "S",           "L",    "Color", "fName", "fSize", "fBold",  "fItalic", "fUnderline",
              "fStrikethru", "Clas", "Cash",  "RCtl",  "SumID", "SumID1", "RCtl1",   "Mem"})
            row << QLatin1String(field) + '=' + rs.Value(QLatin1String(field)).toString();
        rows.push_back(row.join(' ').toStdString());
    }
    return rows;
}

// Runs the clerk's part on an offscreen screen of `size` ("1600x1000", "1920x1080@120" for
// 120 dots per inch), in `folder`.
bool runOnScreen(const QString& size, const QString& folder, QString* output) {
    const QStringList wh = QString(size).replace('@', 'x').split('x');
    const QString dpi = wh.value(2, "96");
    const QString config = folder + "/screen.json";
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QString("{\"screens\": [{\"name\": \"S%1\", \"x\": 0, \"y\": 0, \"width\": %2, "
                    "\"height\": %3, \"logicalDpi\": %4, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                .arg(size, wh[0], wh[1], dpi)
                .toUtf8());
    f.close();
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    const bool passed = test::RunChildTest(
        "SameOnEveryScreen.DISABLED_SaveTheReadyFormatsAndPrintTheSlip", folder, output);
    qputenv("QT_QPA_PLATFORM", platform);
    return passed;
}

}  // namespace

// The child: saves each ready format as soon as it shows, checks the stored rows against
// those read before, and prints the slip shown into its folder as slip.pdf; its canvas frame's
// width goes to frame.txt.
TEST_F(SameOnEveryScreen, DISABLED_SaveTheReadyFormatsAndPrintTheSlip) {
    const QString out = test::ChildFolder();
    ASSERT_FALSE(out.isEmpty());
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    settle();
    // The folder is named after the screen the parent asked for, in its device pixels (at 120
    // dots per inch Qt scales the window by 1.25).
    const QSizeF screen = QSizeF(w->screen()->size()) * w->screen()->devicePixelRatio();
    ASSERT_EQ(QString("%1x%2").arg(qRound(screen.width())).arg(qRound(screen.height())),
              QFileInfo(out).fileName().section('@', 0, 0));
    QFile frame(out + "/frame.txt");
    ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
    QTextStream(&frame) << MF().FrameWidth();
    frame.close();

    for (const QString& format : {kSampleWaybill, kSampleDepositSlip}) {
        SelectFormat(format);
        settle();
        ASSERT_EQ(MF().CurrentFormat(), format);
        const std::vector<std::string> before = storedRows(format);
        ASSERT_GT(before.size(), 20u);
        test::ScriptedAnswers answers;
        w->m_FCom[31]->trigger();  // 保存格式
        settle();
        EXPECT_TRUE(answers.messages().isEmpty()) << answers.messages().join('\n').toStdString();
        EXPECT_EQ(storedRows(format), before) << format.toStdString();
    }

    test::ScriptedAnswers answers;
    test::ChoosePdf(out + "/slip.pdf");
    w->COM_Click(0);
    settle();
    EXPECT_TRUE(QFileInfo::exists(out + "/slip.pdf"))
        << answers.messages().join('\n').toStdString();
}

TEST_F(SameOnEveryScreen, ASavedFormatIsWhatWasReadAndThePaperIsTheSame) {
    const QStringList sizes{"1600x1000", "1366x768", "1920x1080@120"};
    QStringList frames;
    std::vector<std::vector<test::PdfPage>> papers;
    for (const QString& size : sizes) {
        const QString dir = folder_.file(size);
        ASSERT_TRUE(QDir().mkpath(dir));
        QString output;
        EXPECT_TRUE(runOnScreen(size, dir, &output)) << size.toStdString() << "\n"
                                                     << output.toStdString();
        QFile frame(dir + "/frame.txt");
        frame.open(QIODevice::ReadOnly);
        frames << QString::fromUtf8(frame.readAll());
        papers.push_back(test::ReadPdf(dir + "/slip.pdf"));
    }
    // The windows do give the canvas frames of different widths.
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);

    for (std::size_t s = 0; s < papers.size(); ++s) ASSERT_EQ(papers[s].size(), 1u) << s;
    const auto& a = papers[0][0].words;
    EXPECT_GT(a.size(), 20u);
    for (std::size_t s = 1; s < papers.size(); ++s) {
        const auto& b = papers[s][0].words;
        ASSERT_EQ(a.size(), b.size()) << sizes[s].toStdString();
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text.toStdString(), b[i].text.toStdString());
            for (auto [x, y] : {std::pair{a[i].xMin, b[i].xMin}, std::pair{a[i].yMin, b[i].yMin},
                                std::pair{a[i].xMax, b[i].xMax}, std::pair{a[i].yMax, b[i].yMax}})
                EXPECT_NEAR(x, y, 0.01) << sizes[s].toStdString() << " " << a[i].text.toStdString();
        }
    }
}
