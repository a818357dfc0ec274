// Keys on the bill as a clerk types them: Tab and Shift+Tab run through every box of the
// bill, check boxes included, and wrap round, from a box's drop-down as from the box; a digit box
// keeps only the digits of text an input method commits. (Dates typed into the statistics window:
// XDisplayTest.)

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "filling/DataEntry.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/CheckBox.h"
#include "store/Label.h"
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
    Label* l = b ? CaptionLabel(b->Index()) : nullptr;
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
