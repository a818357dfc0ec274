// Dates typed as into a date picker: a click chooses the part under it whole, the digits
// typed replace it, and dashes typed between the parts do not skip one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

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
