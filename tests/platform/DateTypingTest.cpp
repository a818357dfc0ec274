// Dates typed as into a date picker: a click chooses the part under it whole, the digits
// typed replace it, and dashes typed between the parts do not skip one; a date that does not
// exist is refused where it is typed, never taken as another.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "platform/DateTyping.h"

using namespace bw;

namespace {

struct PickerField {
    QDateEdit field{QDate(2026, 1, 1)};
    QLineEdit* line = nullptr;
    PickerField() {
        field.setDisplayFormat("yyyy-MM-dd");
        TypeDatesAsInAPicker(&field);
        line = field.findChild<QLineEdit*>();
        field.show();
        field.activateWindow();
        QApplication::processEvents();
    }
    // A click onto the character at `pos` of the date shown, then the keys.
    QDate type(int pos, const char* keys) {
        const QFontMetrics m = line->fontMetrics();
        const int x = 2 + m.horizontalAdvance(line->text().left(pos)) +
                      m.horizontalAdvance(line->text().mid(pos, 1)) / 2;
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
        QApplication::processEvents();
        QApplication::processEvents();
        QTest::keyClicks(&field, keys);
        return field.date();
    }
};

}  // namespace

TEST(DateTyping, AClickChoosesThePartUnderItAndTheTypedDigitsReplaceIt) {
    PickerField f;
    EXPECT_EQ(f.type(1, "2025-03-04"), QDate(2025, 3, 4));
    EXPECT_EQ(f.type(6, "07"), QDate(2025, 7, 4));
    EXPECT_EQ(f.type(9, "9"), QDate(2025, 7, 9));
    EXPECT_EQ(f.type(2, "20241130"), QDate(2024, 11, 30));
}

TEST(DateTyping, ADateThatDoesNotExistIsRefusedAndThePartChosenAgain) {
    PickerField f;
    const struct {
        QDate from;  // the field's date before the keys
        int at;      // the character clicked: 1 the year, 6 the month
        const char* keys;
        QDate kept;  // the field's date once refused
        const char* told;
    } cases[] = {
        // A year or a month typed under a day it does not have: the day is not moved to the
        // month's last.
        {{2024, 2, 29}, 1, "2025", {2024, 2, 29}, "没有2025年2月29日这个日期，请重新输入！"},
        {{2025, 1, 31}, 6, "02", {2025, 1, 31}, "没有2025年2月31日这个日期，请重新输入！"},
        {{2025, 3, 31}, 6, "4", {2025, 3, 31}, "没有2025年4月31日这个日期，请重新输入！"},
        // The 30th typed into February: not the 3rd.
        {{2026, 1, 1}, 1, "2026-02-30", {2026, 2, 1}, "没有2026年2月30日这个日期，请重新输入！"},
        // The 29th of a common year: not the 28th.
        {{2026, 1, 1}, 1, "2026-02-29", {2026, 2, 1}, "没有2026年2月29日这个日期，请重新输入！"},
        {{2026, 1, 1}, 1, "2025-04-31", {2025, 4, 1}, "没有2025年4月31日这个日期，请重新输入！"},
        {{2026, 1, 1}, 1, "2025-13", {2025, 1, 1}, "没有2025年13月1日这个日期，请重新输入！"},
        {{2026, 1, 1}, 1, "2025-00", {2025, 1, 1}, "没有2025年0月1日这个日期，请重新输入！"},
    };
    for (const auto& c : cases) {
        f.field.setDate(c.from);
        test::ScriptedAnswers answers;
        EXPECT_EQ(f.type(c.at, c.keys), c.kept) << c.keys;
        EXPECT_EQ(answers.messages(), QStringList{QString::fromUtf8(c.told)}) << c.keys;
        // The part refused is chosen whole: the digits typed next replace it.
        EXPECT_EQ(f.line->selectedText(), f.field.sectionText(f.field.currentSection()));
    }
    test::ScriptedAnswers answers;
    QTest::keyClicks(&f.field, "11");
    EXPECT_EQ(f.field.date(), QDate(2025, 11, 1));
    // Dates that exist go in without a word, the 29th of a leap year among them.
    EXPECT_EQ(f.type(1, "2026-02-3"), QDate(2026, 2, 3));
    EXPECT_EQ(f.type(9, "05"), QDate(2026, 2, 5));
    EXPECT_EQ(f.type(9, "5"), QDate(2026, 2, 5));  // the text shown as it was
    EXPECT_EQ(f.type(6, "12"), QDate(2026, 12, 5));
    EXPECT_EQ(f.type(1, "2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(f.type(1, "2028"), QDate(2028, 2, 29));
    EXPECT_EQ(answers.messages(), QStringList{});
}
