/*
 * A dialog that lists a workbook's worksheets in a three-column grid for ticking. The caller sets
 * Tag and calls Form_Load after ImportFileName is set, before showing the dialog. A press on a row
 * toggles a tick, which is kept as the text of column 1. Either button writes the result into
 * ImportSheetNames and closes. Tag decides whether only one sheet or several may be ticked at
 * once.
 */
#include "records/ui/ImportSheets.h"

#include <QLabel>
#include <QPushButton>

#include "common/GridFunctions.h"
#include "common/Indicator.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/GridView.h"
#include "platform/RegularFile.h"
#include "platform/Twips.h"
#include "records/ExcelImport.h"
#include "records/ui/ImportFile.h"

namespace bw {

Sheets::Sheets(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Sheets"));
    setWindowTitle(QStringLiteral("选择要导入数据所在的工作表"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(420, 320);
    Label1 = new QLabel(QStringLiteral("请在要导入数据所在的表格行打“√”"), this);
    Label1->setGeometry(10, 8, 400, 20);
    SHLGrid = new Grid(this);
    SHLGrid->SetSelectionMode(GridSelectionMode::ByRow);
    SHL = new GridView(SHLGrid, this);
    SHL->setObjectName(QStringLiteral("SHL"));
    SHL->setToolTip(QStringLiteral("要导入的表格文件所含的表格张数据及其名称。"));
    SHL->setGeometry(10, 30, 400, 240);
    const char* captions[2] = {"确定", "取消"};
    for (int i = 0; i < 2; ++i) {
        Img[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        Img[i]->setObjectName(QStringLiteral("Img%1").arg(i));
        Img[i]->setGeometry(230 + i * 90, 280, 80, 28);
        connect(Img[i], &QPushButton::clicked, this, [this, i] { Img_Click(i); });
    }
    connect(SHL, &GridView::MouseDown, this, &Sheets::SHL_MouseDown);
}

Sheets::~Sheets() = default;

bool Sheets::Form_Load() {
    Grid& g = *SHLGrid;
    // The grid starts with only its header row, and worksheet rows are appended below it. Row r
    // therefore shows No. r, beginning at 1.
    g.SetRows(1);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    const int widths[3] = {500, 600, 4400};
    const int aligns[3] = {AlignLeftTop, AlignCenterCenter, AlignLeftCenter};
    const char* heads[3] = {"No.", "选择", "工作表名称"};
    for (int c = 0; c < 3; ++c) {
        g.SetColWidth(c, widths[c]);
        g.SetColAlignment(c, aligns[c]);
        g.SetTextMatrix(0, c, QString::fromUtf8(heads[c]));
    }
    // A provisional 100-step progress is shown while ListWorksheets opens the file. It is shown
    // again with the real sheet count once that is known.
    ShowProgress(QStringLiteral("正在读取EXCEL文件数据……"), 100, 0);
    QStringList names;
    QString why;
    if (ListWorksheets(ImportFileName, &names, &why) != 0) {
        CloseProgress();
        QString text = QStringLiteral("无法打开XLS文件！");
        // The file and its cause are added only when ListWorksheets reported a cause.
        if (!why.isEmpty()) text += QStringLiteral("\r\n") + FileNotReadText(ImportFileName, why);
        dlg::MsgBox(text, dlg::OkOnly | dlg::Exclamation);
        return false;
    }
    ShowProgress(QStringLiteral("正在读取EXCEL文件数据……"), static_cast<int>(names.size()), 0);
    for (const QString& name : names) {
        const int r = g.Rows();
        g.SetRows(r + 1);
        g.SetTextMatrix(r, 0, QString::number(r));
        g.SetTextMatrix(r, 2, name);
        UpdateProgress(1, QStringLiteral("pages"));
    }
    // The first sheet is ticked in advance, so OK without any press imports it. An empty workbook
    // has no row to tick.
    if (g.Rows() > 1) g.SetTextMatrix(1, 1, kTickMark);
    CloseProgress();
    return true;
}

void Sheets::SHL_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double y) {
    Grid& g = *SHLGrid;
    const int row = g.RowAtY(y);
    // Presses on the header row, or beyond the last row, are ignored.
    if (row < 1 || row >= g.Rows()) return;
    if (g.TextMatrix(row, 1).isEmpty()) {
        // In mode "1", ticking a row first clears every other tick, so at most one sheet is
        // ticked. Other modes let ticks accumulate. Unticking the only tick leaves none.
        if (Tag == QLatin1String("1"))
            for (int r = 1; r < g.Rows(); ++r) g.SetTextMatrix(r, 1, QString());
        g.SetTextMatrix(row, 1, kTickMark);
    } else {
        g.SetTextMatrix(row, 1, QString());
    }
}

void Sheets::Img_Click(int index) {
    // Cleared first, so Cancel, or OK with nothing ticked, leaves "". OpenImportMap then shows
    // nothing for a workbook.
    ImportSheetNames.clear();
    if (index == 0) {
        QStringList ticked;
        for (int r = 1; r < SHLGrid->Rows(); ++r)
            if (!SHLGrid->TextMatrix(r, 1).isEmpty()) ticked << SHLGrid->TextMatrix(r, 2);
        // Names are joined in grid order. For example, ticked rows "Sheet1" and "Sheet3" give
        // "Sheet1‖Sheet3".
        ImportSheetNames = ticked.join(kSheetSeparator);
    }
    close();
}

}  // namespace bw
