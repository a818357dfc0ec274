/*
 * Takes the values of every text, check and picture box of the open bill, keyed by box index, and
 * puts such a snapshot back. RecordBills uses the pair to produce one set of values per requested
 * grid row: it saves the shown bill, restores it before each row is filled, snapshots the result,
 * and restores the shown bill at the end, so the boxes finish as they began.
 */
#include "records/RecordBills.h"

#include "platform/Grid.h"
#include "records/BatchRows.h"
#include "store/BoxControl.h"
#include "store/BoxModel.h"
#include "store/CheckBox.h"
#include "store/PictureBox.h"
#include "store/PictureRefresh.h"
#include "store/TextBox.h"

namespace bw {

BillValues BillValues::Take() {
    BillValues bill;
    for (int kind = kTextBox; kind <= kPictureBox; ++kind) {
        for (int index = FirstBoxIndex(kind); index <= LastBoxIndex(kind); ++index) {
            BoxControl* box = GetBoxByIndex(index);
            if (!box) continue;
            QString value;
            if (kind == kTextBox)
                value = static_cast<TextBox*>(box)->Text();
            else if (kind == kCheckBox)
                value = QString::number(static_cast<CheckBox*>(box)->Value());
            else
                value = static_cast<PictureBox*>(box)->LinkItem;
            bill.values_.insert(index, value);
        }
    }
    return bill;
}

void BillValues::Put() const {
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        BoxControl* box = GetBoxByIndex(it.key());
        if (!box) continue;
        switch (box->Kind()) {
            case kTextBox:
                static_cast<TextBox*>(box)->SetText(it.value());
                break;
            case kCheckBox:
                static_cast<CheckBox*>(box)->SetValue(it.value().toInt());
                break;
            case kPictureBox:
                // A picture box is refreshed only when its link item differs, so an unchanged
                // picture is not loaded again.
                if (static_cast<PictureBox*>(box)->LinkItem != it.value())
                    RefreshPictureBox(static_cast<PictureBox*>(box), it.value());
                break;
            default:
                break;
        }
    }
}

std::vector<BillValues> RecordBills(Grid& grid, const std::vector<long long>& rows, int ahead) {
    std::vector<BillValues> bills;
    bills.reserve(rows.size());
    const BillValues shown = BillValues::Take();
    for (const long long row : rows) {
        // A row counts only between FixedRows and Rows - 1: with 2 fixed rows and 5 rows, rows 2
        // to 4.
        const bool record = row >= grid.FixedRows() && row < grid.Rows();
        if (record) {
            // Each record starts from the bill shown, as the first bill of a batch does.
            shown.Put();
            FillBillFromRecord(grid, int(row), ahead++);
        }
        // Any other row still gets an entry, a copy of the shown bill, so the result has one entry
        // per requested row.
        bills.push_back(record ? BillValues::Take() : shown);
    }
    shown.Put();
    return bills;
}

}  // namespace bw
