/*
 * Picks the data file of a batch import and, for a workbook, runs the worksheet dialog. Both
 * results are left in ImportFileName and ImportSheetNames for the mapping dialog. ChooseImportFile
 * has to run before OpenImportMap, which reads those globals and shows nothing unless they
 * describe a usable choice.
 */
#include "records/ui/ImportFile.h"

#include "platform/Dialogs.h"
#include "platform/RegularFile.h"
#include "platform/ShowAndWait.h"
#include "records/CsvImport.h"
#include "records/ui/ImportSheets.h"
#include "records/ui/InputMap.h"

namespace bw {

QString OpenFileDialog(QString& filter) {
    if (filter.isEmpty())
        filter = QStringLiteral(
            "Microsoft Office Excel 工作簿(*.xls)|*.xls|CSV (逗号分隔)(*.csv)|*.csv");
    return dlg::OpenFileName(filter);
}

void ChooseImportFile(int mode) {
    // Both globals are cleared first, so a cancelled or refused choice leaves no earlier file for
    // OpenImportMap to use.
    ImportFileName.clear();
    ImportSheetNames.clear();
    QString filter;
    const QString name = OpenFileDialog(filter);
    if (name.isEmpty()) return;
    const bool csv = HasExtension(name, QStringLiteral(".csv"));
    // A file that cannot be read (a FIFO, a device, a folder) is named now, and never opened.
    if (QString why; !RegularFileReadable(name, &why)) {
        dlg::MsgBox(
            (csv ? QStringLiteral("CSV文件导入错误！") : QStringLiteral("无法打开XLS文件！")) +
                QStringLiteral("\r\n") + FileNotReadText(name, why),
            dlg::OkOnly | dlg::Exclamation);
        return;
    }
    ImportFileName = name;
    // A CSV file needs no worksheet: ImportSheetNames stays empty, and OpenImportMap accepts the
    // file on its extension alone.
    if (csv) return;
    auto* sheets = new Sheets(nullptr);
    sheets->setAttribute(Qt::WA_DeleteOnClose);
    sheets->Tag = QString::number(mode);
    // On a failed load the dialog is closed and, through WA_DeleteOnClose, deleted.
    // ImportSheetNames stays empty, so OpenImportMap then does nothing.
    if (!sheets->Form_Load()) {
        sheets->close();
        return;
    }
    ShowAndWait(sheets);
}

void OpenImportMap(QWidget* parent) {
    if (ImportFileName.isEmpty()) return;
    if (!HasExtension(ImportFileName, QStringLiteral(".csv")) && ImportSheetNames.isEmpty()) return;
    InputMap::Show(parent);
}

void ImportBatchData(QWidget* parent) {
    ChooseImportFile(1);
    OpenImportMap(parent);
}

}  // namespace bw
