#include "filling/RunningNumbers.h"

#include <QAction>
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

// The highest number of the kind of `number` (its digits as wide or wider) that a bill holds
// in the places: for each width from the number's up, one index range read from its top,
// until a width no bill holds; `number` itself when none is higher.
std::optional<QString> highestOfKind(const std::vector<Place>& places, const QString& number) {
    const auto [head, width] = kindOf(number);
    QString top = number;
    for (const Place& at : places) {
        for (int w = width;; ++w) {
            Recordset rs;
            if (!OpenRecordset(rs,
                               QStringLiteral("SELECT Con FROM 历史 WHERE CID=? AND Fmt=? AND Con "
                                              "BETWEEN ? AND ? AND length(Con)=? "
                                              "ORDER BY Con DESC LIMIT 1"),
                               {at.box, at.format, head + QString(w, u'0'), head + QString(w, u'9'),
                                int(head.size()) + w}))
                return std::nullopt;
            if (rs.RecordCount() < 1) break;
            rs.MoveFirst();
            const QString found = rs.Value(0).toString();
            // Only digits after the head: a text that merely sorts among them is passed over.
            if (kindOf(found) == std::pair{head, w} && higher(found, top)) top = found;
        }
    }
    return top;
}

std::optional<QString> nextFree(const std::vector<Place>& places, const QString& number) {
    const QString next = IncrementCode(number);
    if (next == number) return number;
    const std::optional<bool> taken = held(places, next);
    if (!taken) return std::nullopt;
    if (!*taken) return next;
    const std::optional<QString> top = highestOfKind(places, next);
    if (!top) return std::nullopt;
    return IncrementCode(*top);
}

// The box's latest number in the history; "" without history, nothing when unread.
std::optional<QString> latestNumber(const TextBox* box) {
    Recordset rs;
    if (!OpenRecordset(rs,
                       QStringLiteral("SELECT Con FROM 历史 WHERE Fmt=? AND CID=? "
                                      "ORDER BY ID DESC LIMIT 1"),
                       {MF().CurrentFormat(), BoxRecordId(box)}))
        return std::nullopt;
    if (rs.RecordCount() < 1) return QString();
    rs.MoveFirst();
    return rs.Value(0).toString();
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

QString NextFreeNumber(TextBox* box, const QString& number) {
    const auto places = placesOf(box);
    if (!places) return QString();
    return nextFree(*places, number).value_or(QString());
}

void NextRunningNumber(TextBox* box, int ahead, const GivenBoxes* given) {
    const std::optional<QString> latest = latestNumber(box);
    const auto places = placesOf(box);
    if (!latest || !places) return;
    std::optional<QString> number;
    if (!latest->isEmpty())
        number = nextFree(*places, *latest);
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

bool SettleRunningNumbers(const std::vector<TextBox*>* only) {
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
        if (number.isEmpty()) {
            // Cleared for a new bill whose number could not be read then.
            const std::optional<QString> latest = latestNumber(box);
            if (!latest) return false;
            if (latest->isEmpty()) continue;
            number = *latest;
        } else {
            const std::optional<bool> taken =
                held(*places, number, reprint ? reprinted->lastBill : -1);
            if (!taken) return false;
            if (!*taken) continue;
        }
        // The next free number counts over every page of the set.
        const auto all = own || reprint ? placesOf(box) : places;
        if (!all) return false;
        settled = nextFree(*all, number);
        if (!settled) return false;
        if (*settled != box->Text()) setNumber(box, *settled);
    }
    return true;
}

}  // namespace bw
