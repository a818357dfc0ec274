#include "filling/RunningNumbers.h"

#include <QAction>
#include <QSet>
#include <optional>

#include "common/Database.h"
#include "filling/AutoValues.h"
#include "filling/DataEntry.h"
#include "filling/NewBill.h"
#include "platform/Grid.h"
#include "store/BoxAccessors.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/DataTypeCodes.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

namespace bw {

namespace {

// Where the history keeps a box's numbers: its format and its record ID.
struct Place {
    QString format;
    qint64 box = 0;
};

bool isRunningNumber(const TextBox* box) {
    return KindOfCash(BoxDataType(box)) == DataKind::RunningNumber;
}

QString captionOf(const TextBox* box) {
    const Grid& g = MF().BoxGrid();
    const int row = BoxRow(box);
    return row >= g.FixedRows() && row < g.Rows() ? g.TextMatrix(row, col::LBL) : QString();
}

bool pagesJump() {
    const QAction* jump = MF().mPagesAutoJump;
    return jump && jump->isChecked();
}

// The box's own place, then, with the automatic page change, the running-number boxes of the
// same caption on the other pages of the format's set. Empty when the history could not be
// read.
std::optional<std::vector<Place>> placesOf(const TextBox* box, bool ownOnly = false) {
    const QString format = MF().CurrentFormat();
    std::vector<Place> places{{format, BoxRecordId(box)}};
    if (ownOnly || !pagesJump()) return places;
    const QStringList pages = ListFormatPages(format);
    const QString caption = captionOf(box);
    for (qsizetype p = 1; p < pages.size(); ++p) {
        Recordset rs;
        if (!OpenRecordset(rs,
                           QStringLiteral("SELECT ID FROM Fmt WHERE Fmt=? AND LBL=? AND Clas=0 "
                                          "AND Cash>=122 AND Cash<123"),
                           {pages[p], caption}))
            return std::nullopt;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            places.push_back({pages[p], rs.Value(0).toLongLong()});
    }
    return places;
}

// Whether a bill (numbered above `after`, when given) holds the number in one of the places.
std::optional<bool> held(const std::vector<Place>& places, const QString& number,
                         qint64 after = -1) {
    for (const Place& at : places) {
        Recordset rs;
        const bool read =
            after < 0 ? OpenRecordset(rs,
                                      QStringLiteral("SELECT 1 FROM 历史 WHERE CID=? AND Fmt=? "
                                                     "AND Con=? LIMIT 1"),
                                      {at.box, at.format, number})
                      : OpenRecordset(rs,
                                      QStringLiteral("SELECT 1 FROM 历史 WHERE CID=? AND Fmt=? "
                                                     "AND Con=? AND ID>? LIMIT 1"),
                                      {at.box, at.format, number, after});
        if (!read) return std::nullopt;
        if (rs.RecordCount() > 0) return true;
    }
    return false;
}

// The text before the digits a number ends in, and how many digits it ends in.
std::pair<QString, int> kindOf(const QString& number) {
    int i = number.size() - 1;
    while (i >= 0 && number[i] >= u'0' && number[i] <= u'9') --i;
    return {number.left(i + 1), int(number.size()) - i - 1};
}

// Of two numbers of one kind, the higher: the wider, or of one width the later in text order.
bool higher(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

// The number `k` on from `number` (its digits counted up, as wide or wider).
QString countedOn(const QString& number, qint64 k) {
    const auto [head, width] = kindOf(number);
    QString digits;
    int carry = 0;
    for (int i = int(number.size()) - 1; i >= head.size() || k > 0 || carry > 0; --i) {
        const int d = (i >= head.size() ? number[i].unicode() - u'0' : 0) + int(k % 10) + carry;
        k /= 10;
        carry = d / 10;
        digits.prepend(QChar(u'0' + d % 10));
    }
    return head + digits;
}

// The box's latest `count` numbers in the history, the latest first; none without history,
// nothing when unread.
std::optional<QStringList> latestNumbers(const Place& at, int count) {
    Recordset rs;
    if (!OpenRecordset(rs,
                       QStringLiteral("SELECT Con FROM 历史 WHERE Fmt=? AND CID=? "
                                      "ORDER BY ID DESC LIMIT ?"),
                       {at.format, at.box, count}))
        return std::nullopt;
    QStringList numbers;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) numbers << rs.Value(0).toString();
    return numbers;
}

// The number after the highest of `numbers` of the kind of `next`, when that is higher.
QString pastHighest(const QString& next, const QStringList& numbers) {
    QString top = next;
    for (const QString& n : numbers)
        if (kindOf(n).first == kindOf(next).first && kindOf(n).second > 0 && higher(n, top))
            top = n;
    return top == next ? next : IncrementCode(top);
}

// Which of the numbers a bill holds in the places: one lookup of them all per place.
std::optional<QSet<QString>> heldOf(const std::vector<Place>& places, const QStringList& numbers) {
    QString sql = QStringLiteral("SELECT Con FROM 历史 WHERE CID=? AND Fmt=? AND Con IN (?");
    for (qsizetype i = 1; i < numbers.size(); ++i) sql += QStringLiteral(", ?");
    sql += u')';
    QSet<QString> taken;
    for (const Place& at : places) {
        Params params{at.box, at.format};
        for (const QString& n : numbers) params << n;
        Recordset rs;
        if (!OpenRecordset(rs, sql, params)) return std::nullopt;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) taken.insert(rs.Value(0).toString());
    }
    return taken;
}

// The number after `number` that no bill holds in the places: the number counted up once as a
// rule, else (a reprint of an old bill recorded last leaves its number the latest) the one past
// the highest of the latest numbers, looked up together (`latest` the box's own, as read by
// the caller; then more of every place); and only when those are held too, a free number found
// by counting on in doubling steps and halving back, an index lookup each: never a walk over
// the numbers taken.
std::optional<QString> nextFree(const std::vector<Place>& places, const QString& number,
                                const QStringList& latest = {}) {
    QString next = IncrementCode(number);
    if (next == number) return number;
    for (int round = 0; round < 2; ++round) {
        QStringList recent = latest;
        if (round == 1) {
            for (const Place& at : places) {
                const std::optional<QStringList> more = latestNumbers(at, 64);
                if (!more) return std::nullopt;
                recent << *more;
            }
        }
        QStringList candidates;
        if (round == 0) candidates << next;
        if (const QString past = pastHighest(next, recent); past != next) candidates << past;
        if (candidates.isEmpty()) continue;
        const std::optional<QSet<QString>> taken = heldOf(places, candidates);
        if (!taken) return std::nullopt;
        for (const QString& c : candidates)
            if (!taken->contains(c)) return c;
        next = candidates.back();
    }
    // `next` is held: count on by 1, 2, 4, ... to a free one, then halve back between the last
    // held and it.
    const auto free = [&](qint64 k) -> std::optional<bool> {
        const std::optional<bool> taken = held(places, countedOn(next, k));
        if (!taken) return std::nullopt;
        return !*taken;
    };
    std::optional<bool> ok;
    qint64 heldAt = 0, freeAt = 1;
    for (;; freeAt *= 2) {
        if (!(ok = free(freeAt))) return std::nullopt;
        if (*ok || freeAt > (qint64(1) << 60)) break;
        heldAt = freeAt;
    }
    while (freeAt - heldAt > 1) {
        const qint64 mid = heldAt + (freeAt - heldAt) / 2;
        if (!(ok = free(mid))) return std::nullopt;
        (*ok ? freeAt : heldAt) = mid;
    }
    return countedOn(next, freeAt);
}

// What the boxes of the open bill hold, by box index.
QHash<int, QString> boxValues() {
    QHash<int, QString> values;
    for (int kind = kTextBox; kind <= kPictureBox; ++kind)
        for (int i = FirstBoxIndex(kind); i <= LastBoxIndex(kind); ++i)
            if (const BoxControl* box = GetBoxByIndex(i)) values.insert(i, GetBoxValue(box));
    return values;
}

// A bill put back from the history, as it was put back.
struct Reprint {
    QString format;
    qint64 lastBill = 0;
    QHash<int, QString> values;
};
std::optional<Reprint> reprinted;

// The numbers a bill carried to the page opened next, by box record ID.
struct Carried {
    QString format;
    QHash<qint64, QString> numbers;
};
std::optional<Carried> carried;

void setNumber(TextBox* box, const QString& number, const GivenBoxes* given = nullptr) {
    box->SetText(number);
    if (given)
        TT_LostFocus(box, *given);
    else
        TT_LostFocus(box);
}

}  // namespace

void NextRunningNumber(TextBox* box, int ahead, const GivenBoxes* given) {
    const auto places = placesOf(box);
    if (!places) return;
    const std::optional<QStringList> latest = latestNumbers(places->front(), 2);
    if (!latest) return;
    std::optional<QString> number;
    if (!latest->isEmpty())
        number = nextFree(*places, latest->front(), *latest);
    else if (ahead > 0)
        number = box->Text();
    else
        return;
    for (int i = 0; number && i < ahead; ++i) number = nextFree(*places, *number);
    if (number) setNumber(box, *number, given);
}

void MoveRunningNumbersOn() {
    const std::vector<TextBox*> boxes = MF().TT;
    for (TextBox* box : boxes)
        if (isRunningNumber(box)) NextRunningNumber(box);
}

void NoteReprintedBill(qint64 lastBill) {
    reprinted = Reprint{MF().CurrentFormat(), lastBill, boxValues()};
}

QHash<QString, QString> BillNumbersByCaption() {
    QHash<QString, QString> numbers;
    for (const TextBox* box : MF().TT)
        if (isRunningNumber(box)) numbers.insert(captionOf(box), box->Text());
    return numbers;
}

void CarryBillNumbers(const QHash<QString, QString>& numbers) {
    Carried bill{MF().CurrentFormat(), {}};
    const std::vector<TextBox*> boxes = MF().TT;
    for (TextBox* box : boxes) {
        if (!isRunningNumber(box)) continue;
        const auto number = numbers.constFind(captionOf(box));
        if (number == numbers.cend()) continue;
        setNumber(box, *number);
        bill.numbers.insert(BoxRecordId(box), box->Text());
    }
    carried = bill;
}

void ForgetBillNumbers() {
    carried.reset();
}

bool SettleRunningNumbers(const std::vector<TextBox*>* only, bool* changed) {
    if (changed) *changed = false;
    const QString format = MF().CurrentFormat();
    const bool reprint =
        reprinted && reprinted->format == format && reprinted->values == boxValues();
    const bool laterPage = carried && carried->format == format;
    const std::vector<TextBox*> boxes = only ? *only : MF().TT;
    for (TextBox* box : boxes) {
        const qint64 id = BoxRecordId(box);
        if (!isRunningNumber(box) || id <= 0) continue;
        QString number = box->Text();
        const bool own = laterPage && carried->numbers.value(id) == number && !number.isEmpty();
        const auto places = placesOf(box, own || reprint);
        if (!places) return false;
        std::optional<QString> settled;
        QStringList latest;
        if (number.isEmpty()) {
            // Cleared for a new bill whose number could not be read then.
            const std::optional<QStringList> read = latestNumbers(places->front(), 2);
            if (!read) return false;
            if (read->isEmpty()) continue;
            latest = *read;
            number = latest.front();
        } else {
            const std::optional<bool> taken =
                held(*places, number, reprint ? reprinted->lastBill : -1);
            if (!taken) return false;
            if (!*taken) continue;
        }
        // The next free number counts over every page of the set.
        const auto all = own || reprint ? placesOf(box) : places;
        if (!all) return false;
        settled = nextFree(*all, number, latest);
        if (!settled) return false;
        if (*settled == box->Text()) continue;
        setNumber(box, *settled);
        if (changed) *changed = true;
    }
    return true;
}

}  // namespace bw
