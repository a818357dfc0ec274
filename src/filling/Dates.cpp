/*
 * Reads dates from text and writes them out again, in patterns, as digits and in cheque capitals.
 * readWrittenDate is the one parser. It splits a time off at the first blank and returns year,
 * month and day without checking them against the calendar. ReadDateText then keeps only days that
 * exist, and NoSuchDate reports the ones that do not. FormatDatePattern walks a pattern left to
 * right for the default, short and patterned texts. DatePartCapitals and DatePartDigits take one
 * part out of a text and pass it to ChequeDateCapitals or pad it.
 */
#include "filling/Dates.h"

#include <QStringList>
#include <cmath>

#include "filling/Capitals.h"
#include "filling/IdentityAndPostcode.h"
#include "platform/VbNumbers.h"

namespace bw {

namespace {

// An empty field is no number, so "2013--8" or a trailing "-" makes readWrittenDate fail.
bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Each field has one or two digits, with seconds optional; QTime rejects "25:00" or "9:60", so
// those give nullopt.
std::optional<QTime> readTime(const QString& text) {
    const QStringList f = text.split(u':');
    if (f.size() < 2 || f.size() > 3) return std::nullopt;
    for (const QString& x : f)
        if (!allDigits(x) || x.size() > 2) return std::nullopt;
    QTime t(f[0].toInt(), f[1].toInt(), f.size() == 3 ? f[2].toInt() : 0);
    if (!t.isValid()) return std::nullopt;
    return t;
}

QString pad(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Whether the date-time field letter after position `from` of the pattern is a second:
// "mm:ss" is a minute.
bool nextFieldIsSecond(const QString& p, int from) {
    // Each quote mark toggles quoting, so letters in quoted text are skipped; the first field
    // letter outside decides, and reaching the end means no second follows.
    bool quoted = false;
    for (int i = from; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == u'"') quoted = !quoted;
        if (quoted) continue;
        switch (c.toLower().unicode()) {
            case u's':
                return true;
            case u'y':
            case u'm':
            case u'd':
            case u'h':
            case u'n':
                return false;
            default:
                break;
        }
    }
    return false;
}

const QString kCapitalsWithTen = QStringLiteral("零壹贰叁肆伍陆柒捌玖拾");

bool allCapitals(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!kCapitalsWithTen.contains(c)) return false;
    return true;
}

// A text in one of the shapes of a date that ReadDateText reads: its year, month and day as
// written (the day need not exist) and its time of day, if any (midnight when none).
struct WrittenDate {
    int year = 0, month = 0, day = 0;
    QTime time;
};

// Example: "2013年5月8日 9:30" becomes the date part "2013-5-8" and the time "9:30"; "05/08" gives
// month 5, day 8 in today's year.
std::optional<WrittenDate> readWrittenDate(const QString& text, const QDate& today) {
    QString t = text.trimmed();
    t.replace(u'年', u'-').replace(u'月', u'-').remove(u'日');
    QString datePart = t, timePart;
    int blank = -1;
    for (int i = 0; i < t.size(); ++i)
        if (t[i].isSpace()) {
            blank = i;
            break;
        }
    if (blank >= 0) {
        datePart = t.left(blank);
        timePart = t.mid(blank + 1).trimmed();
    }

    QString unified = datePart;
    // The dot test in the two-field branch looks at datePart, taken before this unifying, because
    // afterwards "12.5" and "12-5" look alike.
    unified.replace(u'/', u'-').replace(u'.', u'-');
    const QStringList f = unified.split(u'-');
    for (const QString& x : f)
        if (!allDigits(x)) return std::nullopt;

    WrittenDate w;
    if (f.size() == 3) {
        if (f[0].size() == 4) {
            w.year = f[0].toInt();
        } else if (f[0].size() <= 2) {
            int yy = f[0].toInt();
            // Two-digit years split at 30: "29" gives 2029, "30" gives 1930.
            w.year = yy < 30 ? 2000 + yy : 1900 + yy;
        } else {
            return std::nullopt;
        }
        w.month = f[1].toInt();
        w.day = f[2].toInt();
    } else if (f.size() == 2 && f[0].size() <= 2 && !datePart.contains(u'.')) {
        // "12.5" is an amount, not the fifth of December.
        w.year = today.year();
        w.month = f[0].toInt();
        w.day = f[1].toInt();
    } else {
        return std::nullopt;
    }
    // Month and day (the last field) may have at most two digits, so "2013-005-08" is refused.
    if (f[1].size() > 2 || f.back().size() > 2) return std::nullopt;

    w.time = QTime(0, 0);
    if (!timePart.isEmpty()) {
        auto tm = readTime(timePart);
        if (!tm) return std::nullopt;
        w.time = *tm;
    }
    return w;
}

}  // namespace

std::optional<QDateTime> ReadDateText(const QString& text, const QDate& today) {
    const auto w = readWrittenDate(text, today);
    if (!w) return std::nullopt;
    const QDate date(w->year, w->month, w->day);
    if (!date.isValid()) return std::nullopt;
    return QDateTime(date, w->time);
}

std::optional<DateParts> NoSuchDate(const QString& text, const QDate& today) {
    const auto w = readWrittenDate(text, today);
    if (!w || QDate(w->year, w->month, w->day).isValid()) return std::nullopt;
    return DateParts{w->year, w->month, w->day};
}

QString FormatDatePattern(const QDateTime& when, const QString& pattern, bool* ok) {
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool anyField = false;
    bool afterHour = false;
    int i = 0;
    const int n = pattern.size();
    while (i < n) {
        const QChar c = pattern[i];
        // Quoted text is copied without its quotes; an unclosed quote stops here and returns what
        // was written so far, with ok false.
        if (c == u'"') {
            int close = pattern.indexOf(u'"', i + 1);
            if (close < 0) {
                if (ok) *ok = false;
                return out;
            }
            out += pattern.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        const char16_t letter = c.toLower().unicode();
        if (letter != u'y' && letter != u'm' && letter != u'd' && letter != u'h' &&
            letter != u'n' && letter != u's') {
            out += c;
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == QChar(letter)) ++run;
        anyField = true;
        switch (letter) {
            case u'y':
                // Three or more y give four digits, two give the year modulo 100, one gives the
                // day of the year: 2013-04-11 gives "2013", "13" and "101".
                if (run >= 3)
                    out += pad(date.year(), 4);
                else if (run == 2)
                    out += pad(date.year() % 100, 2);
                else
                    out += QString::number(date.dayOfYear());
                break;
            case u'm':
                // An m is the minute when the field before it was an hour or the next field letter
                // is a second: minute in "h:mm" and "mm:ss", month in "yyyy-mm-dd".
                if (afterHour || nextFieldIsSecond(pattern, i + run))
                    out += run >= 2 ? pad(time.minute(), 2) : QString::number(time.minute());
                else
                    out += run >= 2 ? pad(date.month(), 2) : QString::number(date.month());
                break;
            case u'd':
                out += run >= 2 ? pad(date.day(), 2) : QString::number(date.day());
                break;
            case u'h':
                out += run >= 2 ? pad(time.hour(), 2) : QString::number(time.hour());
                break;
            case u'n':
                out += run >= 2 ? pad(time.minute(), 2) : QString::number(time.minute());
                break;
            case u's':
                out += run >= 2 ? pad(time.second(), 2) : QString::number(time.second());
                break;
        }
        // Only field letters reach this point, so separators and quoted text between h and m keep
        // afterHour set.
        afterHour = letter == u'h';
        i += run;
    }
    if (ok) *ok = anyField;
    return out;
}

QString DefaultDateText(const QDateTime& when) {
    if (when.time() == QTime(0, 0)) return ShortDateText(when.date());
    return ShortDateText(when.date()) + u' ' + FormatDatePattern(when, QStringLiteral("h:nn:ss"));
}

QString ShortDateText(const QDate& date) {
    return FormatDatePattern(QDateTime(date, QTime(0, 0)), QStringLiteral("yyyy-m-d"));
}

QString ChequeDateCapitals(const QString& digits, int part, bool monthZero) {
    const double n = RoundHalfEven(Val(digits));
    QString s = ConvertCapitalDigits(digits, 1);
    const QChar zero = u'零';
    // One capital digit gets a leading 零, except a month from 3 to 9 when monthZero is off.
    if (s.size() == 1) {
        if (!(part == DateMonth && n >= 3 && n < 10 && !monthZero)) s.prepend(zero);
    } else if (s.size() == 2) {
        if (s[1] != zero) {
            if (s[0] != zero) s = s[0] + QStringLiteral("拾") + s[1];
        } else {
            s = s[0] + QStringLiteral("拾");
        }
    }
    // A multiple of ten left as a digit with 拾 gets a leading 零; three characters, as 15 gives,
    // get none.
    if (s.size() == 2 && std::fmod(n, 10.0) == 0) s.prepend(zero);
    return s;
}

QString DatePartCapitals(const QString& text, int part, bool monthZero) {
    if (text.isEmpty()) return text;
    if (!(text[0] >= u'0' && text[0] <= u'9')) return text;
    static const double low[] = {2000, 1, 1}, high[] = {3000, 12, 31};
    // The part must be checked before the tables below are indexed by it.
    if (part < DateYear || part > DateDay) return text;
    const double v = Val(text);
    if (v < low[part] || v > high[part]) return text;
    int end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    return ChequeDateCapitals(text.left(end), part, monthZero);
}

QString DatePartDigits(const QString& text, int part, const QDate& today, bool orToday) {
    if (part < DateYear || part > DateDay) return text;
    QString s = text;
    // Fifteen characters or more (an identity number, or a date with a time) are first rewritten
    // as a plain date; a text holding neither becomes empty.
    if (s.size() >= 15) s = FormatDateText(s, QStringLiteral("YYYY-MM-DD"), today);
    if (allCapitals(s)) s = ConvertCapitalDigits(s, -1);
    s.replace(u'年', u'-').replace(u'月', u'-').remove(u'日');
    if (auto when = ReadDateText(s, today)) {
        const QDate d = when->date();
        // The year is padded to four digits, month and day to two: "2013-5-8" gives "05" for the
        // month.
        s = part == DateYear ? pad(d.year(), 4) : pad(part == DateMonth ? d.month() : d.day(), 2);
    }
    static const double low[] = {1000, 1, 1}, high[] = {5000, 12, 31};
    const double v = RoundHalfEven(Val(s));
    if (v >= low[part] && v <= high[part]) return s;
    if (!orToday) return QString();
    const int now[] = {today.year(), today.month(), today.day()};
    return QString::number(now[part]);
}

std::optional<QDateTime> DateOfText(const QString& text, const QDate& today) {
    // A written date is tried first; an identity number, digits with no separators, never reads as
    // one.
    if (auto when = ReadDateText(text, today)) return when;
    if (auto birth = IdNumberBirthDate(text)) return QDateTime(*birth, QTime(0, 0));
    return std::nullopt;
}

QString FormatDateText(const QString& text, const QString& pattern, const QDate& today) {
    const auto when = DateOfText(text, today);
    return when ? FormatDatePattern(*when, pattern) : QString();
}

}  // namespace bw
