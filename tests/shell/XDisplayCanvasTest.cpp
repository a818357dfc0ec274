// What the canvas and a box's editor show on an X display, beside the paper: every line of a
// wrapped text whole inside its box, and the lines that run past a box's bottom whole under
// it, measured on the pixels the X server holds (the screen grabbed, not the widgets drawn
// again), at three zooms, and the PDF of the same bill with the same lines inside the same
// boxes. A run without a break point wider than its box shows as far past its right edge as
// the paper prints it; an editor scrolled sideways to it marks where it cuts it. The build runs
// these tests under Xvfb and openbox (the mainwindow_xdisplay test); elsewhere they are skipped.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <climits>
#include <optional>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "common/Schema.h"
#include "platform/Dialogs.h"
#include "store/Canvas.h"
#include "store/CanvasOptions.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

const QString kFormat = QStringLiteral("画布与纸面");

// The boxes (millimetres) and their texts: Latin words whose lines end in narrow letters and
// punctuation, Chinese runs that fill a line to its last character, more lines than the boxes
// hold.
struct BoxSpec {
    QString caption;
    double x, y, w, h;
    QString text;
};
const std::vector<BoxSpec> kBoxes = {
    {"甲", 10, 12, 60, 8,
     "Payment for the invoice No. 2026-0412, freight; insurance and handling of the goods in "
     "Jan, 中华人民共和国上海市浦东新区世纪大道一百号东方明珠广场本方内容遵守"},
    {"乙", 76, 12, 37, 6, "本方内容遵守中华人民共和国合同法的规定，the terms of delivery apply."},
    {"丙", 120, 12, 44, 8,
     "账号 6222020012345678901234 开户行 中国建设银行北京朝阳支行营业部，备注：货到付款。"},
};

// Ink: a dark pixel, or a grey one (text smoothed against white). The canvas's measuring grid
// is orange and light.
bool isInk(QRgb p) {
    const int g = qGray(p);
    const int spread =
        std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
    return g < 110 || (g < 200 && spread < 40);
}

// Where ink lies in a part of a picture.
struct Ink {
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    bool any() const { return right >= 0; }
};

Ink inkIn(const QImage& picture, const QRect& area) {
    Ink ink;
    const QRect in = area & picture.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (isInk(picture.pixel(x, y))) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Where a line's ink lies drawn whole in the box's font on a picture of the screen's
// resolution, from the left end and the top of its line.
Ink inkOf(const QString& line, const QFont& font, qreal dpi) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    picture.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const QFontMetricsF fm(font, &picture);
    picture = picture.scaled(int(fm.horizontalAdvance(line)) + 20, int(std::ceil(fm.height())) + 4);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(10, fm.ascent()), line);
    }
    Ink ink = inkIn(picture, picture.rect());
    ink.left -= 10;
    ink.right -= 10;
    return ink;
}

bool clickAt(QWidget* widget, QPoint at) {
    const QPoint g = widget->mapToGlobal(at);
    return test::xdotool(
        {"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "1"});
}

// One line of a box as the screen shows it.
struct ShownLine {
    QString text;
    QRect band;   // the line's place, in screen pixels
    QRect clip;   // the part of it the box or the canvas shows
    bool inside;  // wholly inside the box (else wholly under it, or across its bottom)
    bool under;   // wholly under the box
};

class XDisplayCanvas : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        if (!test::onWindowManagerDisplay()) GTEST_SKIP() << test::kNeedsWindowManager;
        // Each wait for the window manager has 10 s; the screen grabbed and the paper read
        // at three zooms, 20 s in all.
        deadline_.emplace(20'000, "the window shown, grabbed and printed");
        w_ = start();
        ASSERT_NE(w_, nullptr);
        ExecuteSql(
            "INSERT INTO Fmt(Fmt, LBL, W, H, X, Y, Color) VALUES(?, ?, 200, 60, 10, 10, "
            "15360)",
            {kFormat, kWholeFormatLabel});
        for (const BoxSpec& b : kBoxes)
            ExecuteSql(
                "INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, fSize, "
                "Clas, Cash) VALUES(?, ?, 1, ?, ?, ?, ?, 0, 0, 0, '宋体', 10.5, 0, 0)",
                {kFormat, b.caption, b.x, b.y, b.w, b.h});
        SelectFormat(kFormat, true);
        for (const BoxSpec& b : kBoxes) {
            TextBox* box = test::textBoxCaptioned(b.caption);
            ASSERT_NE(box, nullptr);
            box->SetText(b.text);
        }
        w_->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == w_; }, 10'000));
        show();
    }
    // Lets the window paint and the X server take it.
    void show() {
        for (int i = 0; i < 5; ++i) {
            settle();
            QTest::qWait(60);
        }
    }
    // The X screen as it is now.
    QImage screen() const { return w_->screen()->grabWindow(0).toImage(); }

    // Every line of the box with its place on the screen: the lines from the top of the room
    // inside the frame, one font height apart, as the paper prints them; those past the
    // bottom under the box (TextBox::SpillRect).
    static std::vector<ShownLine> linesOf(TextBox* box) {
        const QRect room = box->contentsRect().adjusted(TextBox::kMargin, TextBox::kMargin,
                                                        -TextBox::kMargin, -TextBox::kMargin);
        const QRect contents(box->mapToGlobal(box->contentsRect().topLeft()),
                             box->contentsRect().size());
        const QRect below(box->mapToGlobal(QPoint(0, box->height())), QSize(box->width(), 1000));
        // A line of a layout is a whole number of pixels high.
        const QFontMetricsF fm(box->font());
        const double height = std::ceil(fm.ascent() + fm.descent());
        std::vector<ShownLine> lines;
        double y = room.top();
        for (const QString& text : box->ShownLines()) {
            const QRect band(box->mapToGlobal(QPoint(room.left(), int(std::floor(y)))),
                             QSize(room.width(), int(std::ceil(y + height)) - int(y)));
            ShownLine line{text, band, band, false, false};
            line.inside = contents.contains(band);
            line.under = band.top() >= below.top();
            line.clip = band & (line.under ? below : contents);
            lines.push_back(line);
            y += height;
        }
        return lines;
    }

    // What of the lines to look at: all, or inside the boxes only their first and last
    // columns (an editor with the keyboard shows the lines round its cursor).
    enum class Look { All, Under };
    // Every line of every box shown whole: inside the box no ink on the first or the last
    // column of the room the box draws in (a character cut there leaves ink on it), and
    // every row of the line's ink there. Notes each line's ink for the caller.
    void checkWhole(const QImage& shot, const QString& name,
                    std::map<QString, std::vector<Ink>>* inks = nullptr, Look look = Look::All) {
        SCOPED_TRACE(name.toStdString());
        const qreal dpi = w_->screen()->logicalDotsPerInch();
        for (const BoxSpec& b : kBoxes) {
            SCOPED_TRACE(b.caption.toStdString());
            TextBox* box = test::textBoxCaptioned(b.caption);
            ASSERT_NE(box, nullptr);
            const std::vector<ShownLine> lines = linesOf(box);
            // An editor scrolled down shows the lines below the box itself: the canvas then
            // shows none of them, so that none shows twice.
            QTextEdit* editor = box->HasEditor() ? box->Editor() : nullptr;
            const bool scrolled = editor && editor->verticalScrollBar()->value() >
                                                editor->verticalScrollBar()->minimum();
            ASSERT_GT(lines.size(), 1u);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const ShownLine& l) {
                return l.under;
            })) << "the text runs past the box's bottom";
            if (scrolled) {
                const QRect below(
                    box->mapToGlobal(QPoint(0, box->height())),
                    QSize(box->width(), lines.back().band.bottom() -
                                            box->mapToGlobal(QPoint(0, box->height())).y()));
                EXPECT_FALSE(inkIn(shot, below).any()) << "shown twice under the scrolled editor";
            }
            const QRect edges(box->mapToGlobal(box->contentsRect().topLeft()),
                              box->contentsRect().size());
            EXPECT_FALSE(inkIn(shot, QRect(edges.topLeft(), QSize(1, edges.height()))).any());
            EXPECT_FALSE(inkIn(shot, QRect(edges.topRight(), QSize(1, edges.height()))).any());
            for (const ShownLine& line : lines) {
                SCOPED_TRACE(line.text.toStdString());
                const Ink ink = inkIn(shot, line.clip);
                if (inks) (*inks)[b.caption].push_back(ink);
                if (line.text.trimmed().isEmpty() || (look == Look::Under && !line.under) ||
                    (scrolled && line.under))
                    continue;
                ASSERT_TRUE(ink.any());
                // The first and last characters whole: clear of the edges the box cuts at.
                EXPECT_GT(ink.left, edges.left());
                EXPECT_LT(ink.right, edges.right());
                // Across the bottom a line is cut by the frame, and its first character need
                // have no ink above the bottom.
                if (!line.inside && !line.under) continue;
                // The first character where it begins, whole.
                const QString head = line.text.left(line.text.front().isHighSurrogate() ? 2 : 1);
                if (head != u" ") {
                    EXPECT_NEAR(ink.left - line.band.left(), inkOf(head, box->font(), dpi).left, 1);
                }
                // Every row of the line's ink there, top to bottom.
                const Ink whole = inkOf(line.text, box->font(), dpi);
                EXPECT_NEAR(ink.top - line.band.top(), whole.top, 1);
                EXPECT_NEAR(ink.bottom - line.band.top(), whole.bottom, 1);
            }
        }
        // What was measured, for a look.
        QRect all;
        for (const BoxSpec& b : kBoxes) {
            TextBox* box = test::textBoxCaptioned(b.caption);
            for (const ShownLine& line : linesOf(box)) all |= line.band;
            all |= QRect(box->mapToGlobal(QPoint()), box->size());
        }
        shot.copy(all.adjusted(-20, -20, 20, 20))
            .save(test::ArtifactDir() + "/xdisplay_canvas_" + name + ".png");
    }

    // Prints the bill to a PDF file, yes to the question about the text past the boxes.
    std::vector<test::PdfPage> print(const QString& pdf) {
        QFile::remove(pdf);
        test::ScriptedAnswers answers;
        for (int i = 0; i < 8; ++i) answers << int(dlg::Yes);
        test::ChoosePdf(pdf);
        w_->COM_Click(0);
        show();
        return test::ReadPdf(pdf);
    }
    // The lines printed from a box's left edge on: their words run together, and where their
    // ink begins and ends (millimetres).
    struct PrintedLine {
        QString text;
        double left, right;
    };
    static std::vector<PrintedLine> printedLines(const QString& pdf,
                                                 const std::vector<test::PdfPage>& pages,
                                                 const BoxSpec& b) {
        std::vector<test::PdfWord> words;
        for (const test::PdfWord& word : pages.at(0).words)
            if (word.xMin > b.x - 0.5 && word.xMin < b.x + b.w && word.yMin > b.y - 0.5)
                words.push_back(word);
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& c) {
            return a.yMin < c.yMin - 1 || (std::abs(a.yMin - c.yMin) <= 1 && a.xMin < c.xMin);
        });
        std::vector<std::pair<QString, QRectF>> found;  // text, where its words lie
        double y = -100;
        for (const test::PdfWord& word : words) {
            const QRectF place(QPointF(word.xMin, word.yMin), QPointF(word.xMax, word.yMax));
            if (std::abs(word.yMin - y) > 1) {
                found.push_back({QString(), place});
                y = word.yMin;
            }
            found.back().first += word.text;
            found.back().second |= place;
        }
        constexpr int kDpi = 300;
        const QImage page = test::RasterisePdf(pdf, 1, kDpi);
        std::vector<PrintedLine> lines;
        for (const auto& [text, place] : found) {
            // The ink between the line's top and bottom, from left of the box to well past its
            // right edge (short of the next box, 6 mm on).
            const QRectF ink = test::DarkBox(
                page, kDpi, QRectF(b.x - 2, place.top() + 0.3, b.w + 7, place.height() - 0.6));
            lines.push_back({text, ink.left(), ink.right()});
        }
        return lines;
    }

    MainWindow* w_ = nullptr;
    std::optional<test::Deadline> deadline_;
};

}  // namespace

TEST_F(XDisplayCanvas, TheCanvasAndTheEditorShowWholeEveryLineThePaperPrints) {
    // The canvas at its zoom: every line whole, inside its box or under it.
    std::map<QString, std::vector<Ink>> canvas;
    checkWhole(screen(), "canvas", &canvas);

    // The paper has the same lines, each inside its box, and each as wide a share of the box
    // as the canvas draws it.
    const QString pdf = test::ArtifactDir() + "/xdisplay_canvas_paper.pdf";
    const std::vector<test::PdfPage> pages = print(pdf);
    ASSERT_FALSE(pages.empty());
    for (const BoxSpec& b : kBoxes) {
        SCOPED_TRACE(b.caption.toStdString());
        TextBox* box = test::textBoxCaptioned(b.caption);
        const std::vector<PrintedLine> printed = printedLines(pdf, pages, b);
        const QStringList shown = box->ShownLines();
        ASSERT_EQ(printed.size(), size_t(shown.size()));
        const std::vector<Ink>& inks = canvas[b.caption];
        const std::vector<ShownLine> lines = linesOf(box);
        for (int i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(i);
            QString words = shown[i];
            words.remove(u' ');
            EXPECT_EQ(printed[i].text.toStdString(), words.toStdString());
            EXPECT_LE(printed[i].right, b.x + b.w);
            if (!lines[i].inside && !lines[i].under) continue;  // cut by the box's bottom
            const double paper = (printed[i].right - printed[i].left) / b.w;
            const double screen = double(inks[i].right - inks[i].left + 1) / box->width();
            EXPECT_NEAR(screen, paper, 0.02 + 2.0 / box->width());
        }
    }

    // The editor shows the lines where the canvas did, and cannot scroll sideways whatever
    // line the cursor is at the end of.
    TextBox* first = test::textBoxCaptioned(kBoxes[0].caption);
    ASSERT_TRUE(clickAt(first, QPoint(8, 8)));
    ASSERT_TRUE(
        QTest::qWaitFor([first] { return first->HasEditor() && first->hasFocus(); }, 10'000));
    QTextEdit* editor = first->Editor();
    for (int line = 0; line < first->ShownLines().size(); ++line) {
        ASSERT_TRUE(test::xdotool({"key", line == 0 ? "ctrl+Home" : "Down", "End"}));
        show();
        EXPECT_EQ(editor->horizontalScrollBar()->maximum(), 0) << line;
        EXPECT_EQ(editor->horizontalScrollBar()->value(), 0) << line;
    }
    checkWhole(screen(), "editor_with_cursor", nullptr, Look::Under);
    // Without it, from its first line, as the box shows a text that is not being edited.
    editor->clearFocus();
    show();
    std::map<QString, std::vector<Ink>> edited;
    checkWhole(screen(), "editor", &edited);
    const std::vector<Ink>& before = canvas[kBoxes[0].caption];
    const std::vector<Ink>& now = edited[kBoxes[0].caption];
    ASSERT_EQ(before.size(), now.size());
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_NEAR(now[i].left, before[i].left, 1) << i;
        EXPECT_NEAR(now[i].right, before[i].right, 1) << i;
    }

    // Typed at the end, the text runs further past the bottom: the editor scrolls to its
    // cursor, showing the new lines itself, and the canvas shows none of them twice; once the
    // clerk leaves the box, they show whole under it.
    ASSERT_TRUE(clickAt(first, QPoint(8, 8)));
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }, 10'000));
    const qsizetype lines = first->ShownLines().size();
    ASSERT_TRUE(test::xdotool({"key", "ctrl+End"}));
    ASSERT_TRUE(test::xdotool({"type", "--delay", "30", " and the rest of it, in full."}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->ShownLines().size() > lines; }, 10'000));
    show();
    EXPECT_TRUE(editor->viewport()->rect().contains(editor->cursorRect()))
        << "the cursor at the end of what was typed is in sight";
    checkWhole(screen(), "typed", nullptr, Look::Under);
    editor->clearFocus();
    show();
    checkWhole(screen(), "typed_left");

    // At a larger and a smaller zoom, with the editor's box among the others.
    Zm_Click(0);
    show();
    checkWhole(screen(), "larger");
    Zm_Click(1);
    Zm_Click(1);
    show();
    checkWhole(screen(), "smaller");
}

TEST_F(XDisplayCanvas, ARunWiderThanItsBoxShowsAsFarPastItsEdgeAsThePaperPrintsIt) {
    // Boxes of 30 x 14 mm under the others, on a bill made taller, the others empty: runs
    // without a break point, one in a box that aligns its lines to the right (packed 1000).
    ExecuteSql("UPDATE Fmt SET H=100 WHERE Fmt=? AND LBL=?", {kFormat, kWholeFormatLabel});
    struct Run {
        BoxSpec box;
        int packed;
    };
    const QString digits = "账号62220200123456789012345678901234567890备注";
    const std::vector<Run> runs = {
        {{"丁", 10, 40, 30, 14, digits}, 0},
        {{"戊", 45, 70, 30, 14,
          QString::fromUtf8("Socie\u0301te\u0301-Ge\u0301ne\u0301rale-de-Cre\u0301dit-Agricole-"
                            "Re\u0301gional")},
         0},
        {{"己", 160, 55, 30, 14, digits}, 1000},
    };
    for (const Run& r : runs)
        ExecuteSql(
            "INSERT INTO Fmt(Fmt, LBL, Dir, X, Y, W, H, S, L, Color, fName, fSize, Clas, Cash) "
            "VALUES(?, ?, 1, ?, ?, ?, ?, 0, ?, 0, '宋体', 10.5, 0, 0)",
            {kFormat, r.box.caption, r.box.x, r.box.y, r.box.w, r.box.h, r.packed});
    SelectFormat(kFormat, true);
    for (const BoxSpec& b : kBoxes) test::textBoxCaptioned(b.caption)->SetText(QString());
    for (const Run& r : runs) test::textBoxCaptioned(r.box.caption)->SetText(r.box.text);
    show();

    // The widest line on the screen: where its ink begins and ends, up to three and a half box
    // widths on past the side it runs out at (short of the ruler's figures at the canvas's
    // edges).
    auto runLine = [](TextBox* box) {
        const QStringList shown = box->ShownLines();
        return int(std::max_element(
                       shown.begin(), shown.end(),
                       [](const QString& a, const QString& c) { return a.size() < c.size(); }) -
                   shown.begin());
    };
    auto runInk = [&runLine](const QImage& shot, TextBox* box) {
        const QRect band = linesOf(box).at(runLine(box)).band;
        const int reach = box->width() * 5 / 2;
        return inkIn(shot,
                     box->Alignment() == 1
                         ? QRect(QPoint(band.left() - reach, band.top()), band.bottomRight())
                         : QRect(band.topLeft(), QPoint(band.right() + reach, band.bottom())));
    };
    const QImage canvas = screen();
    const QString pdf = test::ArtifactDir() + "/xdisplay_run_paper.pdf";
    const std::vector<test::PdfPage> pages = print(pdf);
    ASSERT_FALSE(pages.empty());
    constexpr int kDpi = 300;
    const QImage page = test::RasterisePdf(pdf, 1, kDpi);
    std::map<QString, Ink> before;
    for (const Run& r : runs) {
        const BoxSpec& b = r.box;
        SCOPED_TRACE(b.caption.toStdString());
        TextBox* box = test::textBoxCaptioned(b.caption);
        // On paper the widest word of the box's lines, and the ink across its line.
        const test::PdfWord* widest = nullptr;
        for (const test::PdfWord& word : pages.at(0).words)
            if (word.yMin > b.y - 0.5 && word.yMin < b.y + b.h && word.xMax > b.x - 100 &&
                word.xMin < b.x + b.w + 100 &&
                (!widest || word.xMax - word.xMin > widest->xMax - widest->xMin))
                widest = &word;
        ASSERT_NE(widest, nullptr);
        const QRectF paper =
            test::DarkBox(page, kDpi,
                          QRectF(QPointF(std::max(0.0, b.x - 100), widest->yMin + 0.3),
                                 QPointF(std::min(200.0, b.x + b.w + 100), widest->yMax - 0.3)));
        // It runs on far past the box's side, right or left as the box aligns it...
        if (r.packed == 0)
            EXPECT_GT(paper.right(), b.x + b.w + 20);
        else
            EXPECT_LT(paper.left(), b.x - 20);
        // ...and on the canvas as far, in shares of the box's width, not squeezed into it.
        const Ink ink = runInk(canvas, box);
        ASSERT_TRUE(ink.any());
        const int boxLeft = box->mapToGlobal(QPoint()).x();
        const double tolerance = 0.03 + 2.0 / box->width();
        EXPECT_NEAR(double(ink.left - boxLeft) / box->width(), (paper.left() - b.x) / b.w,
                    tolerance);
        EXPECT_NEAR(double(ink.right + 1 - boxLeft) / box->width(), (paper.right() - b.x) / b.w,
                    tolerance);
        before[b.caption] = ink;
    }
    const QRect around(MF().PG->mapToGlobal(QPoint(0, test::textBoxCaptioned("丁")->y())),
                       MF().PG->mapToGlobal(QPoint(MF().PG->width(), MF().PG->height())));
    canvas.copy(around.adjusted(0, -20, 0, 0)).save(test::ArtifactDir() + "/xdisplay_run.png");

    // In the editor the line runs on past the edge, the canvas showing the rest, whichever
    // side the box aligns it to.
    TextBox* right = test::textBoxCaptioned("己");
    ASSERT_TRUE(clickAt(right, QPoint(right->width() - 8, 8)));
    ASSERT_TRUE(
        QTest::qWaitFor([right] { return right->HasEditor() && right->hasFocus(); }, 10'000));
    show();
    EXPECT_FALSE(right->EditorScrolled());
    EXPECT_NEAR(runInk(screen(), right).left, before["己"].left, 1);
    EXPECT_NEAR(runInk(screen(), right).right, before["己"].right, 1);

    // At the end of a line past the right edge the editor scrolls sideways to the cursor,
    // shows the line cut at its left edge with a red mark there, and the canvas none of it;
    // left, the line shows past the edge again.
    TextBox* left = test::textBoxCaptioned("丁");
    ASSERT_TRUE(clickAt(left, QPoint(8, 8)));
    ASSERT_TRUE(QTest::qWaitFor([left] { return left->HasEditor() && left->hasFocus(); }, 10'000));
    show();
    EXPECT_FALSE(left->SpillRect().isEmpty());
    EXPECT_NEAR(runInk(screen(), left).right, before["丁"].right, 1);
    QTextEdit* editor = left->Editor();
    ASSERT_TRUE(test::xdotool({"key", "ctrl+Home", "Down", "End"}));
    ASSERT_TRUE(
        QTest::qWaitFor([editor] { return editor->horizontalScrollBar()->value() > 0; }, 10'000));
    show();
    EXPECT_TRUE(left->EditorScrolled());
    EXPECT_TRUE(left->SpillRect().isEmpty());
    const QImage scrolled = screen();
    const QRect view(editor->viewport()->mapToGlobal(QPoint()), editor->viewport()->size());
    const QRect band = linesOf(left).at(runLine(left)).band;
    int red = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = view.left(); x < view.left() + 6; ++x) {
            const QRgb p = scrolled.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(red, 4) << "the cut marked at the editor's left edge";
    EXPECT_FALSE(inkIn(scrolled, QRect(QPoint(view.right() + 3, band.top()),
                                       QPoint(view.right() + 60, band.bottom())))
                     .any())
        << "the canvas shows nothing beside a scrolled editor";
    scrolled.copy(around.adjusted(0, -20, 0, 0))
        .save(test::ArtifactDir() + "/xdisplay_run_editor_scrolled.png");
    editor->clearFocus();
    show();
    EXPECT_FALSE(left->EditorScrolled());
    EXPECT_NEAR(runInk(screen(), left).right, before["丁"].right, 1);
}
