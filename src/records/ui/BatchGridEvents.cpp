/*
 * Connects the batch, history and box-property grid views to their handlers. The batch grid gets
 * an in-cell line editor that opens over the clicked cell and writes every change straight back
 * into that cell. A scroll of any registered grid hides that editor, and a press on the history
 * grid goes to the shared column sort. Views may arrive later through AddView, so each handler
 * checks its stored view first. The shared EditRow/EditCol carry the edited cell from the click to
 * the text changes.
 */
#include "records/ui/BatchGridEvents.h"

#include <QLineEdit>

#include "common/GridFunctions.h"
#include "platform/CellEditor.h"
#include "platform/Grid.h"
#include "platform/GridView.h"
#include "platform/Twips.h"

namespace bw {

BatchGridEvents::BatchGridEvents(GridView* batch, GridView* history, GridView* boxes, QWidget* form)
    : QObject(form), form_(form) {
    AddView(1, batch);
    AddView(2, history);
    AddView(3, boxes);
}

void BatchGridEvents::AddView(int index, GridView* view) {
    // Null views and indexes outside 1..3 are ignored. For index 3 only the scroll connection
    // below is made, so the box grid is neither edited nor sorted.
    if (!view || index < 1 || index > 3) return;
    connect(&view->grid(), &Grid::Scroll, this, &BatchGridEvents::MSF_Scroll);
    if (index == 1) {
        batch_ = view;
        // The editor is a child of the view's parent, so MSF_Click places it in the parent's
        // coordinates: the view's top-left plus its viewport offset.
        TM = new CellEditor(view, view->parentWidget());
        TM->setObjectName(QStringLiteral("TM"));
        TM->setFrame(false);
        connect(view, &GridView::Click, this, [this] { MSF_Click(1); });
        connect(TM, &QLineEdit::textChanged, this, &BatchGridEvents::TM_Change);
    } else if (index == 2) {
        history_ = view;
        connect(view, &GridView::MouseDown, this,
                [this](int button, int shift, double x, double y) {
                    MSF_MouseDown(2, button, shift, x, y);
                });
    }
}

void BatchGridEvents::MSF_Click(int index) {
    if (index != 1 || !batch_) return;
    Grid& g = batch_->grid();
    if (!g.HasDataRows() || g.ColWidth(g.Col()) <= kNarrowestUneditable) return;
    // The cell is stored before setText below, because setText fires textChanged and TM_Change
    // writes to EditRow/EditCol.
    EditRow = g.Row();
    EditCol = g.Col();
    double x = 0, y = 0;
    GetCellPosition(g, EditRow, EditCol, x, y);
    const QPoint origin = batch_->geometry().topLeft() + batch_->ViewportOffset();
    // The editor sits 15 twips inside the cell's top-left corner and is 15 twips smaller. For
    // example, a cell at x = 600 that is 1200 wide gives an editor from 615 twips, 1185 wide.
    TM->setGeometry(origin.x() + TwipsToPixels(x + 15), origin.y() + TwipsToPixels(y + 15),
                    TwipsToPixels(g.ColWidth(EditCol) - 15),
                    TwipsToPixels(g.RowHeight(EditRow) - 15));
    TM->setText(g.TextMatrix(EditRow, EditCol));
    TM->show();
    TM->raise();
    TM->setFocus();
}

void BatchGridEvents::TM_Change() {
    if (batch_) batch_->grid().SetTextMatrix(EditRow, EditCol, TM->text());
}

void BatchGridEvents::MSF_Scroll() {
    // Only hidden, because every keystroke has already been written into the cell.
    if (TM) TM->hide();
}

void BatchGridEvents::MSF_MouseDown(int index, int /*button*/, int /*shift*/, double x, double y) {
    if (index == 2 && history_) SortGridByColumn(form_, history_->grid(), x, y);
}

}  // namespace bw
