/*
 * Writes a canvas box back into its row of the box property grid, the box's Tag naming that row. A
 * Tag of 0 appends a row with a provisional identity from NewProvisionalId. Each call rewrites the
 * box's place and size when they differ from the row, but writes its font, colour and line width
 * only into a new row. In that case the box's own sizes are then rescaled by FontScale.
 * CopyBoxProperties copies one row onto another and reapplies it through ApplyRowToBox.
 * StoreControlFont writes a dialog control's font unscaled.
 */
#include "store/BoxToRow.h"

#include <cmath>

#include "common/Common.h"
#include "common/Database.h"
#include "common/GridFunctions.h"
#include "platform/Grid.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/BoxCaption.h"
#include "store/BoxEditing.h"
#include "store/BoxModel.h"
#include "store/Canvas.h"
#include "store/Label.h"
#include "store/Line.h"
#include "store/MainForm.h"
#include "store/RowToBox.h"

namespace bw {

namespace {

// Writes a length of the canvas into a millimetre cell, unless the cell already gives that
// length on the canvas: a box that was not moved keeps its stored numbers to the last digit.
void setLength(Grid& g, int row, int column, int units, bool fresh) {
    MainForm& mf = MF();
    const double canvas = mf.PG->Width(), paper = mf.PaperWidthMm();
    // The stored millimetres are converted back to canvas units and compared. Rewriting a cell
    // from the rounded canvas units would otherwise change its digits every time the box is saved,
    // even when the box never moved.
    if (!fresh && MmToCanvas(Val(g.TextRef(row, column)), canvas, paper) == units) return;
    g.SetTextMatrix(row, column, NumText(CanvasToMm(units, canvas, paper)));
}

}  // namespace

int NewProvisionalId(const Grid& grid) {
    double lowest = 0;
    const int linkCols[] = {col::ID, col::RCtl, col::SumID, col::SumID1, col::RCtl1};
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c : linkCols) {
            // Negated absolute values put every identity and link at or below zero. For example,
            // IDs 5 and -7 with a database sequence of 12 leave lowest at -12, and the result is
            // -13.
            const double v = -std::fabs(Fix(Val(grid.TextRef(r, c))));
            if (v < lowest) lowest = v;
        }
    }
    const QVariant maxId = ValueWhere(QStringLiteral("sqlite_sequence"),
                                      QStringLiteral("name='Fmt'"), QStringLiteral("seq"));
    const double seq = Val(maxId.toString());
    // The database's highest Fmt sequence is also counted, so a provisional ID cannot equal the
    // negation of a stored record's ID.
    if (-seq < lowest) lowest = -seq;
    return CLng(lowest - 1);
}

int UpdateRowFromBox(BoxControl* box) {
    if (!box) return 0;
    MainForm& mf = MF();
    Grid& g = mf.BoxGrid();
    const int kind = BoxClassCode(box);
    // The box's Tag holds its grid row as text; 0 marks a box that has no row yet.
    int row = CLng(Val(box->Tag));
    const bool fresh = row == 0;
    if (fresh) {
        const int id = NewProvisionalId(g);
        g.SetRows(g.Rows() + 1);
        row = g.Rows() - 1;
        g.SetTextMatrix(row, col::ID, QString::number(id));
        // The serial counts data rows from 1, so the first row after the fixed rows gets 1.
        g.SetTextMatrix(row, col::Serial, QString::number(row - g.FixedRows() + 1));
        g.SetTextMatrix(row, col::Dir, QStringLiteral("左边"));
        for (int c : {col::S, col::L, col::Cash, col::RCtl, col::RCtl1, col::SumID, col::SumID1})
            g.SetTextMatrix(row, c, QStringLiteral("0"));
    }
    // A Tag naming a row outside the grid's data rows leaves the grid untouched, and that row
    // number is returned unchanged.
    if (row < g.FixedRows() || row >= g.Rows()) return row;

    // Kinds up to kPictureBox take their LBL text from their separate caption label, if one exists
    // at the box's index. A line's LBL is set only once, when its row is new. A Label writes its
    // own caption.
    if (kind <= kPictureBox) {
        BoxCaption* caption = CaptionLabel(box->Index());
        if (caption) g.SetTextMatrix(row, col::LBL, caption->Caption());
    } else if (kind == kLine) {
        if (fresh) g.SetTextMatrix(row, col::LBL, QStringLiteral("线条"));
    } else if (auto* l = dynamic_cast<Label*>(box)) {
        g.SetTextMatrix(row, col::LBL, l->Caption());
    }

    // A box's font, colour and line width come from its row and nothing on the canvas
    // changes them: only a new box's row takes them from the box, whose own sizes become the
    // format's, shown from now on at the canvas's scale as every box's are.
    const double scale = mf.FontScale();
    if (auto* line = dynamic_cast<Line*>(box)) {
        // A line keeps its two end points in the X, Y, W and H columns rather than a place and a
        // size.
        setLength(g, row, col::X, line->X1(), fresh);
        setLength(g, row, col::Y, line->Y1(), fresh);
        setLength(g, row, col::W, line->X2(), fresh);
        setLength(g, row, col::H, line->Y2(), fresh);
        if (fresh) {
            g.SetTextMatrix(row, col::fName, QStringLiteral("宋体"));
            // The fSize column stores the line's unscaled width. The line itself is then widened
            // by the font scale, so the canvas shows it at the same scale as the fonts.
            g.SetTextMatrix(row, col::fSize, NumText(line->BorderWidth()));
            line->SetBorderWidth(line->BorderWidth() * scale);
            // While the line is selected its border colour is not copied into the Color cell.
            if (!IsBoxSelected(line))
                SetGridCellColour(g, row, col::Color,
                                  static_cast<GridColor>(ColorToRgbValue(line->BorderColor())),
                                  false);
            // For a line, the Cash column holds its border style.
            g.SetTextMatrix(row, col::Cash, QString::number(line->BorderStyle()));
        }
    } else {
        setLength(g, row, col::X, box->Left(), fresh);
        setLength(g, row, col::Y, box->Top(), fresh);
        setLength(g, row, col::W, box->Width(), fresh);
        setLength(g, row, col::H, box->Height(), fresh);
        if (fresh) {
            QFont f = box->Font();
            g.SetTextMatrix(row, col::fName, f.family());
            g.SetTextMatrix(row, col::fSize, NumText(f.pointSizeF()));
            SetGridCellColour(g, row, col::Color,
                              static_cast<GridColor>(ColorToRgbValue(box->ForeColor())), false);
            g.SetTextMatrix(row, col::fBold, CheckMark(f.bold()));
            g.SetTextMatrix(row, col::fItalic, CheckMark(f.italic()));
            g.SetTextMatrix(row, col::fUnderline, CheckMark(f.underline()));
            g.SetTextMatrix(row, col::fStrikethru, CheckMark(f.strikeOut()));
            if (kind != kCheckBox) {  // a check box keeps its font size on the canvas
                f.setPointSizeF(f.pointSizeF() * scale);
                box->SetFont(f);
            }
        }
    }
    // The class code is written on every call, for new and existing rows alike.
    g.SetTextMatrix(row, col::Clas, QString::number(kind));
    return row;
}

void CopyBoxProperties(BoxControl* source, BoxControl* target, bool copyIntoTarget) {
    if (!source) return;
    Grid& g = MF().BoxGrid();
    const int srcRow = BoxRow(source);
    // Without copyIntoTarget or a target, dstRow equals srcRow. Nothing is copied, and the call
    // only reapplies the source's row to the canvas.
    const int dstRow = copyIntoTarget && target ? BoxRow(target) : srcRow;
    if (srcRow != dstRow && srcRow >= g.FixedRows() && srcRow < g.Rows() &&
        dstRow >= g.FixedRows() && dstRow < g.Rows()) {
        // Every non-fixed column is copied, ID and links included, so the target's row becomes a
        // full copy of the source's.
        for (int c = g.FixedCols(); c < g.Cols(); ++c)
            g.SetTextMatrix(dstRow, c, g.TextMatrix(srcRow, c));
        // The colour lives in a cell property rather than the cell text, so it needs its own copy.
        SetGridCellColour(g, dstRow, col::Color, GetCellProperty(g, srcRow, col::Color, false),
                          false);
    }
    ApplyRowToBox(g, dstRow);
}

void StoreControlFont(Grid& grid, int row, QWidget* source) {
    if (!source || row < grid.FixedRows() || row >= grid.Rows()) return;
    const QFont f = source->font();
    grid.SetTextMatrix(row, col::fName, f.family());
    grid.SetTextMatrix(row, col::fSize, NumText(f.pointSizeF()));
    // The colour is taken from the palette's Text role of the sample control.
    SetGridCellColour(
        grid, row, col::Color,
        static_cast<GridColor>(ColorToRgbValue(source->palette().color(QPalette::Text))), false);
    grid.SetTextMatrix(row, col::fBold, CheckMark(f.bold()));
    grid.SetTextMatrix(row, col::fItalic, CheckMark(f.italic()));
    grid.SetTextMatrix(row, col::fStrikethru, CheckMark(f.strikeOut()));
    grid.SetTextMatrix(row, col::fUnderline, CheckMark(f.underline()));
}

}  // namespace bw
