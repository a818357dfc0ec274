// Keys and pop-ups as a clerk meets them on an X display with a window manager, which hands
// the keyboard from window to window as it likes and shows pop-up lists in windows of their
// own: Esc stops a batch print whichever window has the keyboard, the drop-down list over a
// box opens by its arrow and by Alt+Down (from the box with the caret, too) and takes a pick,
// a date clicked into and typed over in the statistics window is taken, and a day that does
// not exist in a bill's date box is told in a real message box and stops the click on 打印单据
// that left the box. The keys and clicks are real ones, sent through the X server by xdotool.
// The build runs these tests under Xvfb and openbox (the mainwindow_xdisplay test); elsewhere
// they are skipped.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Indicator.h"
#include "common/Params.h"
#include "filling/DataEntry.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "records/BatchRows.h"
#include "records/Statistics.h"
#include "records/ui/AnalyseWindow.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/FormatOperations.h"
#include "store/MainForm.h"
#include "store/SampleFormats.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

// Presses keys through the X server, to the window that has the keyboard ("Escape",
// "alt+Down").
bool pressKeys(const QString& keys) {
    return test::xdotool({"key", keys});
}

// Moves the pointer onto `at` of the widget and clicks the left button `times` times.
bool clickAt(QWidget* widget, QPoint at, int times = 1) {
    const QPoint g = widget->mapToGlobal(at);
    // The X server takes the move before the clicks that follow it.
    return test::xdotool({"mousemove", QString::number(g.x()), QString::number(g.y()), "click",
                          "--repeat", QString::number(times), "--delay", "80", "1"});
}

// Waits until the window has the keyboard by the window manager's word.
bool hasKeyboard(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 10'000);
}

class XDisplay : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        if (!test::onWindowManagerDisplay()) GTEST_SKIP() << test::kNeedsWindowManager;
        // Each wait for the window manager (the keyboard handed on, a pop-up shown) has 10 s.
        deadline_.emplace(10'000, "the keys, clicks and windows of the test");
        w_ = start();
        ASSERT_NE(w_, nullptr);
        w_->activateWindow();
        ASSERT_TRUE(hasKeyboard(w_));
    }

    MainWindow* w_ = nullptr;
    std::optional<test::Deadline> deadline_;
};

}  // namespace

TEST_F(XDisplay, EscWhileTheMainWindowHasTheKeyboardStopsABatchPrint) {
    int plain = 0;
    for (int n = FirstBoxIndex(kTextBox); n <= LastBoxIndex(kTextBox) && !plain; ++n)
        if (BoxDataType(GetBoxByIndex(n)) == 0) plain = n;
    ASSERT_GT(plain, 0);
    importRecords(300, plain);
    ASSERT_EQ(BatchRecordCount(*MF().MSF[1]), 300);
    ASSERT_TRUE(hasKeyboard(w_));

    SetProgressShowDelay(0);
    // Every step lets window messages through, so that the key arrives within a step or two.
    SetProgressClock([now = qint64(0)]() mutable { return now += 1000; });
    const QString pdf = test::ArtifactDir() + "/xdisplay_batch_stopped_by_esc.pdf";
    QFile::remove(pdf);
    // The printer choice shows on the display and closes; the window manager hands the
    // keyboard on.
    test::ChoosePdf(pdf);
    bool progressTookKeyboard = false;
    bool mainTookKeyboard = false;
    bool pressed = false;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        Indicator* p = ProgressWindow();
        if (!p || !p->isVisible() || ProgressCurrent() < 50) return;
        act.stop();
        progressTookKeyboard = hasKeyboard(p);
        // The clerk clicks into the main window: the keyboard is there, the batch runs on.
        w_->activateWindow();
        mainTookKeyboard = hasKeyboard(w_);
        pressed = pressKeys("Escape");
    });
    act.start(0);
    {
        test::ScriptedAnswers answers;
        w_->COM_Click(1);
        EXPECT_TRUE(answers.lastMessage().startsWith("本批打印停在第"))
            << answers.lastMessage().toStdString();
    }
    SetProgressClock({});
    EXPECT_TRUE(progressTookKeyboard);
    EXPECT_TRUE(mainTookKeyboard);
    ASSERT_TRUE(pressed);
    const int pages = test::PdfPageCount(pdf);
    EXPECT_GE(pages, 50);
    EXPECT_LT(pages, 300);
    EXPECT_EQ(historyBills(), pages);
    EXPECT_FALSE(ProgressRunning());
}

TEST_F(XDisplay, TheDropDownOfACustomListOpensByItsArrowAndAltDownAndTakesAPick) {
    // The purpose of the deposit slip becomes a custom list.
    TextBox* box = test::textBoxCaptioned("用途");
    ASSERT_NE(box, nullptr);
    MF().BoxGrid().SetTextMatrix(BoxRow(box), col::Cash, "124");
    SetParam(MF().CurrentFormat() + "=>自定义类型124", "货款;运费;劳务费");
    box->SetText("");
    settle();

    // A double click on the box shows the drop-down over it; a click on its arrow opens the
    // list, which stays open.
    ASSERT_TRUE(clickAt(box, box->rect().center(), 2));
    QComboBox* comb = BoxDropDown();
    ASSERT_TRUE(QTest::qWaitFor([comb] { return comb->isVisible(); }, 10'000));
    QStyleOptionComboBox opt;
    opt.initFrom(comb);
    opt.editable = true;
    const QRect arrow =
        comb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, comb);
    ASSERT_TRUE(clickAt(comb, arrow.center()));
    QAbstractItemView* list = comb->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10'000));
    QTest::qWait(300);
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(comb->isVisible());

    // A click on an item puts it into the box, and the drop-down goes.
    const QModelIndex item = list->model()->index(comb->findText("运费"), 0);
    ASSERT_TRUE(item.isValid());
    ASSERT_TRUE(clickAt(list->viewport(), list->visualRect(item).center()));
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->Text() == "运费"; }, 10'000))
        << box->Text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([comb] { return !comb->isVisible(); }, 10'000));

    // Alt+Down opens it too; Down and Enter pick the next item.
    ASSERT_TRUE(clickAt(box, box->rect().center(), 2));
    ASSERT_TRUE(QTest::qWaitFor([comb] { return comb->isVisible() && comb->hasFocus(); }, 10'000));
    ASSERT_TRUE(pressKeys("alt+Down"));
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10'000));
    QTest::qWait(300);
    ASSERT_TRUE(list->isVisible());
    const int at = std::max(0, list->currentIndex().row());
    ASSERT_LT(at + 1, comb->count());
    const QString next = comb->itemText(at + 1);
    ASSERT_TRUE(pressKeys("Down"));
    ASSERT_TRUE(pressKeys("Return"));
    EXPECT_TRUE(QTest::qWaitFor([box, next] { return box->Text() == next; }, 10'000))
        << box->Text().toStdString();

    // With the caret in the box and no drop-down shown, Alt+Down opens the list as well.
    ASSERT_TRUE(QTest::qWaitFor([comb] { return !comb->isVisible(); }, 10'000));
    ASSERT_TRUE(clickAt(box, box->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor(
        [box] { return TextBox::Owning(QApplication::focusWidget()) == box; }, 10'000));
    ASSERT_TRUE(pressKeys("alt+Down"));
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 10'000));
    QTest::qWait(300);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->currentIndex().data().toString(), next);
    const int shown = comb->findText(next);
    const QString other = comb->itemText(shown > 0 ? shown - 1 : shown + 1);
    ASSERT_TRUE(pressKeys(shown > 0 ? "Up" : "Down"));
    ASSERT_TRUE(pressKeys("Return"));
    EXPECT_TRUE(QTest::qWaitFor([box, other] { return box->Text() == other; }, 10'000))
        << box->Text().toStdString();
}

TEST_F(XDisplay, DatesTypedIntoTheStatisticsWindowAreTaken) {
    w_->COM_Click(26);
    AnalyseWindow* a = test::shownWindow<AnalyseWindow>();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(hasKeyboard(a));
    // The clerk clicks into the year and types the date over the one shown, with or without
    // its dashes (over a day that every month has: a year or a month typed under a 31st that
    // it does not have is refused).
    a->DTP[1]->setDate(QDate(2026, 1, 15));
    const struct {
        QDateEdit* field;
        const char* keys;
        QDate date;
    } typed[] = {{a->DTP[0], "2025-03-04", QDate(2025, 3, 4)},
                 {a->DTP[1], "20251130", QDate(2025, 11, 30)}};
    for (const auto& t : typed) {
        ASSERT_TRUE(clickAt(t.field, QPoint(8, t.field->height() / 2)));
        ASSERT_TRUE(QTest::qWaitFor([&t] { return t.field->hasFocus(); }, 10'000));
        QTest::qWait(100);
        ASSERT_TRUE(test::xdotool({"type", "--delay", "40", t.keys}));
        ASSERT_TRUE(pressKeys("Tab"));
        EXPECT_TRUE(QTest::qWaitFor([&t] { return t.field->date() == t.date; }, 10'000))
            << t.keys << " gave " << t.field->text().toStdString();
    }
    const StatsRequest r = a->Request(MF().CurrentFormat());
    EXPECT_EQ(r.from, QDate(2025, 3, 4));
    EXPECT_EQ(r.to, QDate(2025, 11, 30));
    a->close();
}

TEST_F(XDisplay, ADayThatDoesNotExistInABillsDateBoxStopsTheClickThatLeavesIt) {
    SelectFormat(kSampleWaybill);
    TextBox* date = test::textBoxCaptioned("寄件日期");
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(clickAt(date, QPoint(date->width() / 2, date->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([date] { return date->HasEditor() && date->Editor()->hasFocus(); },
                                10'000));
    ASSERT_TRUE(pressKeys("ctrl+a"));
    ASSERT_TRUE(test::xdotool({"type", "--delay", "40", "2026-02-30"}));
    ASSERT_TRUE(QTest::qWaitFor([date] { return date->Text() == "2026-02-30"; }, 10'000));
    const QString pdf = test::ArtifactDir() + "/xdisplay_no_such_date.pdf";
    QFile::remove(pdf);
    test::ChoosePdf(pdf);

    // The clerk clicks 打印单据: the message box shows on the display, and is closed by Enter.
    struct RealDialogs {
        RealDialogs() { dlg::SetAnswerer({}); }
        ~RealDialogs() { test::InstallDefaultAnswerer(); }
    } real;
    QString told;
    QTimer close;
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow());
        if (!box || !told.isEmpty()) return;
        told = box->text();
        pressKeys("Return");
    });
    close.start(50);
    QPushButton* print = w_->COM.at(0);
    ASSERT_TRUE(clickAt(print, QPoint(print->width() / 2, print->height() / 2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 10'000));
    EXPECT_EQ(told, "没有2026年2月30日这个日期，请重新输入！");
    // The box has the keyboard back, its text chosen; nothing printed, the button is up.
    EXPECT_TRUE(QTest::qWaitFor(
        [date] {
            return date->Editor()->hasFocus() && QApplication::activeModalWidget() == nullptr;
        },
        10'000));
    EXPECT_EQ(date->SelectedText(), "2026-02-30");
    EXPECT_FALSE(print->isDown());
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // Typed again, the date goes in, and the next click prints.
    ASSERT_TRUE(test::xdotool({"type", "--delay", "40", "2026-02-28"}));
    ASSERT_TRUE(QTest::qWaitFor([date] { return date->Text() == "2026-02-28"; }, 10'000));
    ASSERT_TRUE(clickAt(print, QPoint(print->width() / 2, print->height() / 2)));
    EXPECT_TRUE(QTest::qWaitFor([&pdf] { return QFileInfo::exists(pdf); }, 30'000));
    EXPECT_EQ(date->Text(), "2026-02-28");
}
