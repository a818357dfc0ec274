/*
 * Decides whether the open format's layout on screen differs from what the database holds, and
 * settles that with the user before it would be lost. FormatLayoutChanged first compares the
 * whole-format row (paper width, height and option text) with the labels Wid and Hie and the
 * option items. It then loads the stored boxes into a scratch grid and matches them to the box
 * grid by ID, row by row. Numbers count as equal when they agree to the hundredth, as the grid
 * shows them. ResolveLayoutChanges returns whether the caller may go on.
 */
#include "store/LayoutChanges.h"

#include <QHash>
#include <QLabel>

#include "common/Database.h"
#include "common/GridFunctions.h"
#include "common/Schema.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/FormatRows.h"
#include "store/FormatTable.h"
#include "store/MainForm.h"

namespace bw {

namespace {

// Scales by 100 and rounds half to even, so 1.234 gives 123.4, rounded to 123, the same as 1.23.
double hundredths(double x) {
    return RoundHalfEven(x * 100);
}

// The same stored number, as far as the grid shows it.
bool sameNumber(const QString& shown, const QString& stored) {
    const QString t = shown.trimmed();
    if (!IsNumeric(t)) return true;  // a save leaves the field as it is
    // For example, shown "12.5" and stored "12.499" give 1250 and 1249.9 rounded to 1250, so they
    // count as the same.
    return hundredths(Val(t)) == hundredths(Val(stored));
}

// Column by column as SaveRowToRecord writes them.
bool sameRow(const Grid& a, int ra, const Grid& b, int rb) {
    // Names compare exactly, Dir by side code, the colour by its cell property, the style flags
    // only by whether they are empty, and every other column as a number.
    for (int c = col::LBL; c < col::Count; ++c) {
        const QString& x = a.TextRef(ra, c);
        const QString& y = b.TextRef(rb, c);
        bool same = true;
        switch (c) {
            case col::LBL:
            case col::fName:
                same = x == y;
                break;
            case col::Dir:
                same = SideCode(x) == SideCode(y);
                break;
            case col::Color:
                same = GetCellProperty(a, ra, c, false) == GetCellProperty(b, rb, c, false);
                break;
            case col::fBold:
            case col::fItalic:
            case col::fUnderline:
            case col::fStrikethru:
                // Any two non-empty texts agree, so only set against unset counts as a change.
                same = x.isEmpty() == y.isEmpty();
                break;
            default:
                same = sameNumber(x, y);
                break;
        }
        if (!same) return false;
    }
    return true;
}

bool sameSize(const QLabel* label, double stored) {
    return hundredths(Val(label->text())) == hundredths(stored);
}

}  // namespace

bool FormatOptionsChanged(const QString& stored) {
    const QStringList shown = WholeFormatOptionItems();
    return OptionItemsOf(stored, shown) != shown;
}

bool BoxRowsDiffer(const Grid& shown, const Grid& stored) {
    // A different count of data rows (rows below the fixed ones) is a change without looking
    // further.
    if (shown.Rows() - shown.FixedRows() != stored.Rows() - stored.FixedRows()) return true;
    QHash<qint64, int> rowOfId;
    // Maps each stored record's ID to its row; for a duplicate ID, QHash::insert keeps only the
    // last row.
    for (int r = stored.FixedRows(); r < stored.Rows(); ++r)
        rowOfId.insert(CLng64(Val(stored.TextRef(r, col::ID))), r);
    for (int r = shown.FixedRows(); r < shown.Rows(); ++r) {
        const QString& id = shown.TextRef(r, col::ID);
        if (!IsNumeric(id) || Val(id) <= 0) return true;  // a box not saved yet
        const auto it = rowOfId.constFind(CLng64(Val(id)));
        // An ID with no stored record, or one already matched by an earlier shown row, counts as
        // changed.
        if (it == rowOfId.constEnd() || !sameRow(shown, r, stored, it.value())) return true;
        rowOfId.erase(it);  // each record answers for one row only
    }
    // Counts are equal and every shown row matched a record of its own, so every stored row was
    // used.
    return false;
}

bool FormatLayoutChanged() {
    MainForm& mf = MF();
    QString name = mf.CurrentFormat();
    // With no format open there is nothing to compare.
    if (name.isEmpty()) return false;
    Recordset whole;
    OpenRecordset(whole, QStringLiteral("SELECT W, H, Mem FROM Fmt WHERE Fmt=? AND LBL=?"),
                  {name, kWholeFormatLabel});
    // Without a whole-format row the size and options go unchecked and only the boxes are
    // compared.
    if (whole.RecordCount() > 0 && (!sameSize(mf.Wid, whole.Number(QStringLiteral("W"))) ||
                                    !sameSize(mf.Hie, whole.Number(QStringLiteral("H"))) ||
                                    FormatOptionsChanged(whole.Text(QStringLiteral("Mem")))))
        return true;
    CloseRecordset(whole);
    Grid stored;
    LoadBoxesIntoGrid(stored, name);
    return BoxRowsDiffer(mf.BoxGrid(), stored);
}

bool ResolveLayoutChanges() {
    if (!FormatLayoutChanged()) return true;
    switch (dlg::MsgBox(kLayoutChangedQuestion, dlg::YesNoCancel | dlg::Question)) {
        // Saves the current box grid under the open format's name; a failed save stops the caller.
        case dlg::Yes: {
            QString name = MF().CurrentFormat();
            return SaveFormat(MF().BoxGrid(), name);
        }
        case dlg::No:
            return true;
        // Cancel, or any other answer, returns false so the caller stops.
        default:
            return false;
    }
}

}  // namespace bw
