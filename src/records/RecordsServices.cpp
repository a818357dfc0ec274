/*
 * Fills the records' entry of the shared doors with lambdas that forward each request to the
 * default-record, batch-row and history-count functions, so other code reaches them through the
 * doors alone.
 */
#include "records/RecordsServices.h"

#include "common/Services.h"
#include "records/BatchRows.h"
#include "records/Defaults.h"
#include "records/History.h"
#include "store/MainForm.h"

namespace bw {

void InstallRecordsServices() {
    RecordsServices& s = Doors().records;
    s.loadDefaultData = [](const QString& format) { LoadDefaultData(format); };
    s.saveDefaultData = [](const QString& format) { return SaveDefaultData(format); };
    s.setupBatchRows = [](Grid& grid) { SetupBatchRows(grid, MF().HS); };
    s.countBills = [](const QString& format) { return CountBills(format); };
}

}  // namespace bw
