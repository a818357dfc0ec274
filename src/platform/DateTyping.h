#pragma once
// Dates typed as into a date picker: a click into a date field chooses the part under it
// (year, month or day) whole, so that the digits typed replace it, and a separator typed
// right after a full part has moved on to the next part does not move on a second time
// ("2025-03-04" and "20250304" both give 4 March 2025). Qt's field left alone puts the
// cursor between the digits of the part clicked, where no further digit fits. A date that
// does not exist is refused where it is typed ("没有2026年2月30日这个日期，请重新输入！"),
// also a year or a month typed under a day it does not have (2025 over 29 February 2024),
// which Qt's field would move to the month's last day.

#include <QString>

class QDateTimeEdit;

namespace bw {

// Gives the field the date picker's typing; it keeps it for its life.
void TypeDatesAsInAPicker(QDateTimeEdit* field);

// What the clerk is told of a date typed that does not exist, wherever it is typed:
// "没有2026年2月30日这个日期，请重新输入！".
QString NoSuchDateMessage(int year, int month, int day);

}  // namespace bw
