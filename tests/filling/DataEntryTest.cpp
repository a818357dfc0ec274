// Data entry through the events the text boxes receive: the key filter, completion from the
// history, tick boxes, focus colours and what counts as leaving a box.

#include <QComboBox>
#include <QTextCursor>
#include <QTextEdit>

#include "FillingFixture.h"
#include "QStringPrint.h"
#include "filling/DataEntry.h"
#include "store/BoxLook.h"

using namespace bw;

namespace {
// Each test builds a format with addFormat and addBox, shows it, and drives its boxes through the
// fixture's key, click, leave and enter helpers.
class DataEntryTest : public test::FillingTest {};
}  // namespace

// Type 1 keeps digits, '-' and '.'. Types 105 and 108 keep only digits. Types 104, 103 and 0 take
// letters, and Enter is dropped in each of them.
TEST_F(DataEntryTest, NumericBoxesRefuseLettersByDataType) {
    const struct {
        double type;
        const char* keys;
        const char* typed;
    } cases[] = {
        {1, "a1-.b\r", "1-."}, {105, "x5", "5"},  {108, "q8", "8"},
        {104, "a\r1", "a1"},   {103, "a1", "a1"}, {0, "a'1", "a'1"},  // Enter: a one-line box
    };
    addFormat("键");
    for (const auto& c : cases) addBox("键", {"框", c.type});
    show("键");
    for (size_t i = 0; i < std::size(cases); ++i) {
        // TT holds the boxes in the order they were added, so index i is case i.
        TextBox* b = MF().TT[i];
        for (QChar k : QString::fromUtf8(cases[i].keys)) key(b, k);
        EXPECT_EQ(b->Text(), QString::fromUtf8(cases[i].typed)) << cases[i].type;
    }
}

// Completion fires only when exactly one distinct earlier value starts with the typed text. Bill 3
// repeats "aXb", and "AXB" still completes to it, so repeated values count once.
TEST_F(DataEntryTest, CompletesFromTheOnlyMatchingEarlierValue) {
    addFormat("补全");
    const qint64 one = addBox("补全", {"单"});
    const qint64 two = addBox("补全", {"双"});
    const qint64 odd = addBox("补全", {"符"});
    const qint64 cased = addBox("补全", {"大小写"});
    addBill("补全", 1, {{one, "ABCD"}, {two, "ABC1"}, {odd, "50%_折'扣"}, {cased, "aXb"}});
    addBill("补全", 2, {{two, "ABC2"}, {odd, "50元"}, {cased, "AXc"}});
    addBill("补全", 3, {{cased, "Äpfel"}, {cased, "aXb"}});
    show("补全");

    TextBox* b = box(one);
    key(b, 'A');
    key(b, 'B');
    // Completion runs on a timer tick, not on the key, so the test calls the tick itself. The
    // added part stays selected.
    AutoFindTick();
    EXPECT_EQ(b->Text(), "ABCD");
    EXPECT_EQ(b->Editor()->textCursor().selectedText(), "CD");
    // The next key replaces the completed part.
    key(b, 'X');
    EXPECT_EQ(b->Text(), "ABX");

    TextBox* d = box(two);
    d->SetText("AB");
    // ArmAutoFind readies the box for the next tick as typing would.
    ArmAutoFind(d);
    AutoFindTick();
    EXPECT_EQ(d->Text(), "AB");  // two earlier values match
    d->SetText("ABC1");
    // "ABC1" matches only the stored "ABC1", which adds nothing, so the text stays as it is.
    ArmAutoFind(d);
    AutoFindTick();
    EXPECT_EQ(d->Text(), "ABC1");

    // The clerk's "%", "_" and "'" are plain characters.
    EXPECT_EQ(CompletionFor("补全", double(odd), "50%"), "50%_折'扣");
    EXPECT_EQ(CompletionFor("补全", double(odd), "50%_折'"), "50%_折'扣");
    // "_" is literal, so "5_" matches nothing. "50" matches both "50%_折'扣" and "50元", so it
    // completes to nothing.
    EXPECT_EQ(CompletionFor("补全", double(odd), "5_"), "");
    EXPECT_EQ(CompletionFor("补全", double(odd), "50"), "");  // two values

    // ASCII letters match in either case, other letters only as typed.
    EXPECT_EQ(CompletionFor("补全", double(one), "abc"), "ABCD");
    EXPECT_EQ(CompletionFor("补全", double(cased), "ax"), "");  // aXb and AXc
    EXPECT_EQ(CompletionFor("补全", double(cased), "AXB"), "aXb");
    // Lower-case "ä" does not match "Äpfel", because non-ASCII letters are compared as typed.
    EXPECT_EQ(CompletionFor("补全", double(cased), "äp"), "");
    EXPECT_EQ(CompletionFor("补全", double(cased), "Äp"), "Äpfel");
}

TEST_F(DataEntryTest, TickBoxTogglesOnClick) {
    addFormat("勾");
    const qint64 t = addBox("勾", {"勾选", 115});
    const qint64 p = addBox("勾", {"普通"});
    show("勾");
    // Each click on a type-115 box toggles between "√" and empty; a plain box ignores clicks.
    click(box(t));
    EXPECT_EQ(box(t)->Text(), "√");
    click(box(t));
    EXPECT_EQ(box(t)->Text(), "");
    click(box(p));
    EXPECT_EQ(box(p)->Text(), "");
}

TEST_F(DataEntryTest, LeavingConvertsOnlyOnARealFocusChange) {
    addFormat("离开");
    const qint64 m = addBox("离开", {"金额", 11});
    show("离开");
    TextBox* b = box(m);
    b->SetText("12");
    // Popup and window-activation focus losses do not count as leaving. Type 11 is applied only at
    // the mouse focus change, turning "12" into "￥12.00".
    leave(b, Qt::PopupFocusReason);
    leave(b, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(b->Text(), "12");
    leave(b, Qt::MouseFocusReason);
    EXPECT_EQ(b->Text(), "￥12.00");
    // Pasted text that is no amount stays as typed.
    b->Editor()->clear();
    // insertPlainText goes around the key filter, as a paste would.
    b->Editor()->insertPlainText("abc12元");
    leave(b);
    EXPECT_EQ(b->Text(), "abc12元");
}

TEST_F(DataEntryTest, ADayThatDoesNotExistIsRefusedWhereItIsTypedNotEmptied) {
    addFormat("日期");
    // Type 112 takes only a month and day, so its message names the current year.
    const QString year = QString::number(QDate::currentDate().year());
    const struct {
        double type;
        const char* typed;
        QString kept;  // the box's text once left
        QString told;  // "" nothing
    } cases[] = {
        {111, "2026-02-30", "2026-02-30", "没有2026年2月30日这个日期，请重新输入！"},
        {110, "2026-13-01", "2026-13-01", "没有2026年13月1日这个日期，请重新输入！"},
        {112, "2月30日", "2月30日", "没有" + year + "年2月30日这个日期，请重新输入！"},
        {119, "2025-02-29", "2025-02-29", "没有2025年2月29日这个日期，请重新输入！"},
        {111, "2024-2-29", "2024-02-29", ""},
        {113, "12-31", "12-31", ""},
        {111, "不是日期", "", ""},  // a text that is no date at all is cleared, as ever
        {0, "2026-02-30", "2026-02-30", ""},
    };
    for (const auto& c : cases) addBox("日期", {"框", c.type});
    show("日期");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        TextBox* b = MF().TT[i];
        b->SetText(QString::fromUtf8(c.typed));
        // A fresh ScriptedAnswers for each case keeps each case's messages apart.
        test::ScriptedAnswers answers;
        leave(b);
        EXPECT_EQ(b->Text(), c.kept) << c.typed;
        EXPECT_EQ(answers.messages(), c.told.isEmpty() ? QStringList{} : QStringList{c.told})
            << c.typed;
        // The box takes the keyboard back with its text chosen, to be typed again.
        QCoreApplication::processEvents();
        if (!c.told.isEmpty()) {
            EXPECT_EQ(b->SelectedText(), c.kept) << c.typed;
            EXPECT_EQ(b->window()->focusWidget(), b->Editor()) << c.typed;
        }
    }
}

TEST_F(DataEntryTest, FocusColoursChainsAndSumSources) {
    addFormat("颜色");
    const qint64 a = addBox("颜色", {"A"});
    const qint64 b = addBox("颜色", {"B"});
    const qint64 h = addBox("颜色", {"H"});
    const qint64 s = addBox("颜色", {"S"});
    const qint64 m = addBox("颜色", {"M"});
    // b and a form a two-way RCtl ring, h is linked through RCtl1, s adds from a through SumID,
    // and m through SumID1. Entering a then shows each of the four colours.
    setLink(a, "RCtl", b);
    setLink(b, "RCtl", a);
    setLink(a, "RCtl1", -h);
    setLink(s, "SumID", a);
    setLink(m, "SumID1", -a);
    show("颜色");
    type(box(a), "北京华联商厦");
    // Typing into a copies the text along the ring into b.
    EXPECT_EQ(box(b)->Text(), "北京华联商厦");
    enter(box(a));
    EXPECT_EQ(box(b)->BackColor(), kSameValueChainColor);
    EXPECT_EQ(box(a)->BackColor(), kSameValueChainColor);  // the ring came round
    EXPECT_EQ(box(h)->BackColor(), kHistoryChainColor);
    EXPECT_EQ(box(s)->BackColor(), kAddSourceColor);
    EXPECT_EQ(box(m)->BackColor(), kMultiplySourceColor);
    // A click elsewhere clears them; a click into A shows them again.
    click(box(s));
    for (qint64 id : {a, b, h, s, m}) EXPECT_EQ(box(id)->BackColor(), QColor(Qt::white));
    // Entering alone is not enough to restore the colours; the click into a shows them again.
    enter(box(a), Qt::MouseFocusReason);
    click(box(a));
    EXPECT_EQ(box(b)->BackColor(), kSameValueChainColor);
    // The grab is saved to the artifact directory so the colours can be inspected by eye.
    ASSERT_TRUE(MF().PG->grab().save(test::ArtifactDir() + "/filling_focus_colours.png"));
    // The colours are cleared first, so white after entering a under the lock shows that none were
    // drawn.
    HideRelationColor();
    // Locked format: no colours.
    MF().SetO2Value(2, 1);
    enter(box(a));
    EXPECT_EQ(box(b)->BackColor(), QColor(Qt::white));
}

TEST_F(DataEntryTest, DropDownPutsTheChoiceIntoTheBox) {
    addFormat("下拉");
    const qint64 g = addBox("下拉", {"性别", 131});
    show("下拉");
    // Double-clicking a type-131 box opens the shared drop-down. COMB_Click writes the chosen item
    // into the box and hides the list.
    TT_DblClick(box(g));
    QComboBox* comb = BoxDropDown();
    ASSERT_TRUE(comb->isVisible() || !comb->isHidden());
    ASSERT_GE(comb->findText("女"), 0);
    comb->setCurrentIndex(comb->findText("女"));
    COMB_Click();
    EXPECT_EQ(box(g)->Text(), "女");
    EXPECT_TRUE(comb->isHidden());
}
