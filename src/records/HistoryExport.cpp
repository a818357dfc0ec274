#include "records/HistoryExport.h"

#include "common/GridFunctions.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "records/GridExport.h"
#include "records/History.h"
#include "records/HistoryGrid.h"

namespace bw {

namespace {

// The question before a view that leaves bills out is exported: how many are shown of how
// many (the total left unsaid when it could not be read).
QString leftOutQuestion(int shown, int total) {
    const QString all = total >= 0 ? QStringLiteral("全部%1张").arg(total) : QStringLiteral("全部");
    QString q = QStringLiteral("历史记录表格只显示了最近的%1张单据，").arg(shown);
    q += total >= 0 ? QStringLiteral("该格式的历史记录共有%1张单据。").arg(total)
                    : QStringLiteral("还有单据没有显示。");
    return q + QStringLiteral("\n选“是”导出") + all +
           QStringLiteral("单据，选“否”只导出表格中显示的%1张单据，选“取消”不导出。").arg(shown);
}

// Loads every bill of the grid's format, sorted again by the column that was sorted. False
// when the file refused the load (the clerk has been told).
bool loadEveryBill(Grid& grid) {
    bool descending = false;
    const int sorted = SortedColumn(grid, &descending);
    const QString sortedBox = sorted >= 0 ? grid.TextMatrix(0, sorted) : QString();
    LoadHistoryGrid(grid, HistoryGridFormat(grid), 0);
    if (!GridReadFailure(grid).isEmpty()) return false;
    for (int c = grid.FixedCols(); !sortedBox.isEmpty() && c < grid.Cols(); ++c) {
        if (grid.TextMatrix(0, c) != sortedBox) continue;
        ToggleSortColumn(grid, c);
        if (descending) ToggleSortColumn(grid, c);
        break;
    }
    return true;
}

}  // namespace

void ExportHistoryGrid(Grid& grid) {
    if (HistoryGridLeavesBillsOut(grid) && GridReadFailure(grid).isEmpty()) {
        const int shown = grid.Rows() - grid.FixedRows();
        const int answer = dlg::MsgBox(leftOutQuestion(shown, CountBills(HistoryGridFormat(grid))),
                                       dlg::YesNoCancel | dlg::Question);
        if (answer == dlg::Cancel) return;
        if (answer == dlg::Yes && !loadEveryBill(grid)) return;
    }
    ExportGrid(grid, QStringLiteral("Bellweft打印历史数据"));
}

}  // namespace bw
