// Keys on the bill as a clerk types them: Tab and Shift+Tab run through every box of the
// bill, check boxes included, in the order the bill is read, and wrap round, from a box's
// drop-down as from the box; Alt+Down or F4 opens the list of the box with the caret; a digit
// box keeps only the digits of text an input method commits. (Dates typed into the statistics
// window: XDisplayTest.)

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "common/Params.h"
#include "filling/DataEntry.h"
#include "store/BoxAccessors.h"
#include "store/BoxCaption.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/BoxTabRing.h"
#include "store/CheckBox.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

using namespace bw;

namespace {

using BoxKeys = test::MainWindowTest;

// The box the keyboard is in, or null.
QWidget* focusedBox() {
    QWidget* f = QApplication::focusWidget();
    if (TextBox* t = TextBox::Owning(f)) return t;
    return qobject_cast<CheckBox*>(f);
}

// The caption of a box, for messages and to find one.
QString captionOf(QWidget* box) {
    auto* b = dynamic_cast<BoxControl*>(box);
    BoxCaption* l = b ? CaptionLabel(b->Index()) : nullptr;
    return l ? l->Caption() : QString();
}
std::string nameOf(QWidget* box) {
    if (!box) return "(not a box)";
    return captionOf(box).toStdString();
}

}  // namespace

TEST_F(BoxKeys, TabAndShiftTabVisitEveryBoxCheckBoxesIncludedAndWrap) {
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    MainForm& mf = MF();
    QList<QWidget*> boxes;
    for (TextBox* t : mf.TT) boxes << t;
    for (CheckBox* c : mf.CC) boxes << c;
    ASSERT_TRUE(std::any_of(mf.CC.begin(), mf.CC.end(),
                            [](CheckBox* c) { return captionOf(c) == "加急"; }));
    const int n = boxes.size();
    ASSERT_GT(n, 3);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
        mf.TT[0]->setFocus(Qt::MouseFocusReason);
        settle();
        ASSERT_EQ(focusedBox(), mf.TT[0]);
        QList<QWidget*> visited{mf.TT[0]};
        for (int k = 1; k <= n; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
            settle();
            QWidget* now = focusedBox();
            ASSERT_NE(now, nullptr) << "press " << k << " left the boxes for "
                                    << (QApplication::focusWidget()
                                            ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
            if (k < n) {
                EXPECT_FALSE(visited.contains(now)) << nameOf(now) << " twice, press " << k;
                visited << now;
            } else {
                EXPECT_EQ(now, mf.TT[0]) << "no wrap: " << nameOf(now);
            }
        }
        for (QWidget* b : boxes) EXPECT_TRUE(visited.contains(b)) << nameOf(b) << " missed";
        // The next key after the round goes into the first box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_TRUE(mf.TT[0]->Text().endsWith("7")) << mf.TT[0]->Text().toStdString();
    }
}

TEST_F(BoxKeys, TabRunsInTheOrderTheBillIsReadCheckBoxesWhereTheyStand) {
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The deposit slip line by line: its check box 加急 stands between 票据张数 and 用途.
    const QStringList slip{"编号",     "年",       "月",       "日",       "全称",         "全称",
                           "账号",     "账号",     "开户银行", "开户银行", "人民币(大写)", "小写",
                           "票据种类", "票据张数", "加急",     "用途"};
    QWidget* first = test::textBoxCaptioned("编号");
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::MouseFocusReason);
    settle();
    QStringList forward{captionOf(focusedBox())};
    for (int k = 1; k <= slip.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << captionOf(focusedBox());
    }
    EXPECT_EQ(forward, slip + QStringList{"编号"});
    QStringList backward{captionOf(focusedBox())};
    for (int k = 1; k <= slip.size(); ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(captionOf(focusedBox()));
    }
    EXPECT_EQ(backward, forward);

    // Boxes of one line whose tops differ a little are read from the left; a tall box at
    // the left comes before the boxes right of its lower half, which make a line of their
    // own.
    const QList<QRect> places{{200, 52, 60, 20}, {10, 50, 80, 60},  {100, 48, 60, 20},
                              {100, 90, 60, 20}, {10, 200, 60, 20}, {200, 91, 60, 20}};
    EXPECT_EQ(ReadingOrder(places), QList<int>({1, 2, 0, 3, 5, 4}));
}

TEST_F(BoxKeys, AltDownOrF4OpensTheListOfTheBoxWithTheCaret) {
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    TextBox* box = test::textBoxCaptioned("用途");
    ASSERT_NE(box, nullptr);
    MF().BoxGrid().SetTextMatrix(BoxRow(box), col::Cash, "124");
    SetParam(MF().CurrentFormat() + "=>自定义类型124", "货款;运费;劳务费");
    QComboBox* list = BoxDropDown();
    for (const auto& [key, mods] : {std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                    std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key == Qt::Key_F4 ? "F4" : "Alt+Down");
        box->SetText("货款");
        box->setFocus(Qt::MouseFocusReason);
        settle();
        ASSERT_EQ(TextBox::Owning(QApplication::focusWidget()), box);
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        settle();
        ASSERT_TRUE(list->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->view()->isVisible(); }, 5000));
        // The list opens on the box's value; Down and Enter take the next item.
        EXPECT_EQ(list->view()->currentIndex().data().toString(), "货款");
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        settle();
        EXPECT_EQ(box->Text(), "运费");
        EXPECT_FALSE(list->view()->isVisible());
        list->setVisible(false);
    }
}

TEST_F(BoxKeys, TabAndShiftTabFromADropDownGoRoundTheRingFromItsBox) {
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    MainForm& mf = MF();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    for (TextBox* box : {mf.TT[1], mf.TT[mf.TT.size() / 2], mf.TT.back()}) {
        SCOPED_TRACE(nameOf(box));
        for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
            // Where the key goes from the box itself.
            box->setFocus(Qt::MouseFocusReason);
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
            settle();
            QWidget* expected = focusedBox();
            ASSERT_NE(expected, nullptr);
            ASSERT_NE(expected, box);
            // The same key with the box's drop-down open.
            box->setFocus(Qt::MouseFocusReason);
            settle();
            QTest::mouseDClick(box->Editor()->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
            settle();
            QComboBox* list = BoxDropDown();
            ASSERT_TRUE(list->isVisible());
            ASSERT_TRUE(list->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mods);
            settle();
            EXPECT_EQ(focusedBox(), expected)
                << (mods ? "Shift+Tab" : "Tab") << " went to " << nameOf(focusedBox())
                << " instead of " << nameOf(expected);
            EXPECT_FALSE(list->isVisible());
        }
    }
}

TEST_F(BoxKeys, ADigitBoxKeepsOnlyTheDigitsAnInputMethodCommits) {
    ASSERT_NE(start(), nullptr);
    TextBox* digits = test::textBoxCaptioned("小写");
    TextBox* plain = test::textBoxCaptioned("用途");
    ASSERT_NE(digits, nullptr);
    ASSERT_NE(plain, nullptr);
    const auto commit = [](TextBox* box, const QString& text) {
        box->SetText("");
        box->setFocus(Qt::MouseFocusReason);
        settle();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(box->Editor(), &e);
        settle();
    };
    commit(digits, "12，3。阿.5");
    EXPECT_EQ(digits->Text(), "123.5");
    commit(digits, "阿");
    EXPECT_EQ(digits->Text(), "");
    // Composing text shows as it is composed; only what is committed counts.
    {
        QInputMethodEvent e("a", {});
        QApplication::sendEvent(digits->Editor(), &e);
        QInputMethodEvent done;
        done.setCommitString("8");
        QApplication::sendEvent(digits->Editor(), &done);
        EXPECT_EQ(digits->Text(), "8");
    }
    commit(plain, "货款，阿");
    EXPECT_EQ(plain->Text(), "货款，阿");
}
