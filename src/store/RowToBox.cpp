/*
 * Carries a format grid's rows onto the canvas's boxes: each row's position in millimetres,
 * colour, font, alignment and captions are read from its cells and set on the box the row names.
 * ApplyRowToBox finds the box from the row when it is given none, treats a line apart from the
 * other kinds, and returns the box it changed or null. ReloadFormatBoxes unloads every box, then
 * makes each row's box anew and applies the row to it, with an optional progress count.
 * ApplyRowFont sets only a row's font and colour on any widget, at the format's own sizes.
 */
#include "store/RowToBox.h"

#include <cmath>

#include "common/Common.h"
#include "common/Database.h"
#include "common/GridFunctions.h"
#include "common/Indicator.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/BoxCaption.h"
#include "store/BoxModel.h"
#include "store/Canvas.h"
#include "store/CheckBox.h"
#include "store/DataTypeCodes.h"
#include "store/Label.h"
#include "store/Line.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/TextBox.h"

namespace bw {

double CellNumber(const Grid& grid, int row, int column) {
    return Val(grid.TextMatrix(row, column));
}

namespace {

// The cell's millimetres in canvas units, in the ratio of the page widget's width to the paper's
// width in millimetres.
int toCanvas(const Grid& g, int row, int column) {
    MainForm& mf = MF();
    return MmToCanvas(CellNumber(g, row, column), mf.PG->Width(), mf.PaperWidthMm());
}

QColor rowColour(Grid& g, int row) {
    return RgbValueToColor(GetCellProperty(g, row, col::Color, false));
}

bool flag(const Grid& g, int row, int column) {
    return !g.TextMatrix(row, column).isEmpty();
}

// A font from the row's name, size and flags; a size that is no positive number keeps `base`'s.
QFont rowFont(const Grid& g, int row, double scale, QFont base) {
    const QString name = g.TextMatrix(row, col::fName);
    if (!name.isEmpty()) base.setFamily(name);
    // With a scale of 0 the size is 0 and `base`'s size stays; a check box keeps its font size
    // this way.
    const double size = CellNumber(g, row, col::fSize) * scale;
    if (size > 0 && std::isfinite(size)) base.setPointSizeF(size);
    base.setBold(flag(g, row, col::fBold));
    base.setItalic(flag(g, row, col::fItalic));
    base.setUnderline(flag(g, row, col::fUnderline));
    base.setStrikeOut(flag(g, row, col::fStrikethru));
    return base;
}

}  // namespace

BoxControl* ApplyRowToBox(Grid& grid, int row) {
    BoxControl* none = nullptr;
    return ApplyRowToBox(grid, row, none);
}

// When `box` is null it is filled with the row's box, so the caller learns which box was found. A
// box that is passed in has its own class code, not the row's Clas cell, choose what is set.
BoxControl* ApplyRowToBox(Grid& grid, int row, BoxControl*& box) {
    // A fixed row or a row past the end returns null and leaves `box` as it was.
    if (row < grid.FixedRows() || row >= grid.Rows()) return nullptr;
    // Font sizes and line widths are the format's; the canvas shows them at its own scale.
    const double zoom = MF().FontScale();
    int kind;
    if (!box) {
        kind = CLng(CellNumber(grid, row, col::Clas));
        box = BoxOfRow(row);
    } else {
        kind = BoxClassCode(box);
    }
    if (!box) return nullptr;
    // Only kinds up to the picture box have a caption label, found by the box's index.
    BoxCaption* caption = kind <= kPictureBox ? CaptionLabel(box->Index()) : nullptr;

    // A line takes its two ends from X, Y, W and H, its width from fSize at the zoom, and its
    // style from the Cash cell. It takes nothing else from the row.
    if (auto* line = dynamic_cast<Line*>(box)) {
        line->SetEnds(toCanvas(grid, row, col::X), toCanvas(grid, row, col::Y),
                      toCanvas(grid, row, col::W), toCanvas(grid, row, col::H));
        line->SetBorderWidth(CellNumber(grid, row, col::fSize) * zoom);
        line->SetBorderStyle(CLng(Val(grid.TextMatrix(row, col::Cash))));
        line->SetBorderColor(rowColour(grid, row));
        return box;
    }

    // A check box is only moved; its size is not taken from the row.
    if (kind == kCheckBox) {
        box->Move(toCanvas(grid, row, col::X), toCanvas(grid, row, col::Y));
    } else {
        box->Move(toCanvas(grid, row, col::X), toCanvas(grid, row, col::Y),
                  toCanvas(grid, row, col::W), toCanvas(grid, row, col::H));
    }
    box->SetForeColor(rowColour(grid, row));
    const double scale = kind == kCheckBox ? 0.0 : zoom;  // a check box keeps its font size
    QFont f = rowFont(grid, row, scale, box->Font());
    if (kind == kCheckBox) f.setPointSizeF(box->Font().pointSizeF());
    if (auto* t = dynamic_cast<TextBox*>(box)) {
        const MainForm& mf = MF();
        const double frame = mf.DesignFrameWidth();
        // Paper twips per design-frame unit. A frame of no width gives 0, and the box takes 0 as
        // having no paper ratio.
        t->SetPaperScale(zoom, frame > 0 ? mf.PaperWidthMm() * kTwipsPerMm / frame : 0);
    }
    box->SetFont(f);

    // The thousands of |L| are the alignment code: an L of 2500 or -2500 gives 2.
    const int align = static_cast<int>(Fix(std::fabs(CellNumber(grid, row, col::L)) / 1000.0));
    const QString labelText = grid.TextMatrix(row, col::LBL);
    if (auto* t = dynamic_cast<TextBox*>(box)) {
        t->SetAlignment(align);
        const double cash = CellNumber(grid, row, col::Cash);
        t->SetBorderStyle(IsInCells(KindOfCash(CLng(cash))) ? 1 : 0);
        // As the print reads the code.
        t->SetWrapped(PrintsWrapped(KindOfCash(Fix(cash))));
        // A Cash kind that aligns right overrides the code taken from L with 1.
        if (AlignsRight(KindOfCash(Fix(cash)))) t->SetAlignment(1);
        if (labelText.isEmpty()) {
            // A box without a caption shows its preset text.
            const QString idText = grid.TextMatrix(row, col::ID);
            // Only a positive numeric ID is looked up. A missing record or a null Mem leaves the
            // box's text as it was.
            if (IsNumeric(idText) && Val(idText) > 0) {
                Recordset rs;
                OpenRecordset(rs, QStringLiteral("SELECT * FROM Fmt WHERE ID=?"),
                              {static_cast<qlonglong>(CLng64(Val(idText)))});
                if (rs.RecordCount() > 0 && !rs.Value(QStringLiteral("Mem")).isNull())
                    t->SetText(rs.Text(QStringLiteral("Mem")));
                CloseRecordset(rs);
            }
        }
    } else if (auto* l = dynamic_cast<Label*>(box)) {
        l->SetAlignment(align);
        l->SetCaption(labelText);
    }
    // The caption label shows the LBL text in black and is placed again beside the box.
    if (caption) {
        caption->SetCaption(labelText);
        caption->SetForeColor(Qt::black);
        PlaceBoxLabel(box);
    }
    return box;
}

void ReloadFormatBoxes(Grid& grid, bool showProgress) {
    if (showProgress) {
        int start = 0;
        // The progress counts Rows() steps: one after unloading, and one for each row that is not
        // fixed.
        ShowProgress(QStringLiteral("重新加载格式……"), grid.Rows(), start);
    }
    // Every box is unloaded before any is made, so each row's box is new.
    UnloadAllBoxes();
    if (showProgress) UpdateProgress(1, QStringLiteral("pages"));
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const int kind = CLng(CellNumber(grid, row, col::Clas));
        int r = row;
        // The box just made for the row is the row's box: no need to look it up.
        if (BoxControl* box = LoadBoxControl(kind, r)) ApplyRowToBox(grid, row, box);
        if (showProgress) UpdateProgress(1, QStringLiteral("pages"));
    }
    if (showProgress) CloseProgress();
}

void ApplyRowFont(Grid& grid, int row, QWidget* target) {
    if (!target || row < grid.FixedRows() || row >= grid.Rows()) return;
    // A scale of 1 keeps the format's own font size, not the canvas's zoom.
    target->setFont(rowFont(grid, row, 1.0, target->font()));
    QPalette p = target->palette();
    const QColor c = rowColour(grid, row);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    target->setPalette(p);
}

}  // namespace bw
