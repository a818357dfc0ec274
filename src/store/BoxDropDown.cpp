/*
 * Fills a text box's combo list in one pass. It finds the box by its record ID and turns the box's
 * data-type code into a kind. Gender and custom-list kinds first get fixed items. Every kind then
 * gets the distinct earlier values from table 历史. Last, the text that was showing before the list
 * was cleared is put back.
 */
#include "store/BoxDropDown.h"

#include <QComboBox>

#include "common/Common.h"
#include "common/Database.h"
#include "common/Params.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/DataTypeCodes.h"
#include "store/MainForm.h"

namespace bw {

void FillBoxDropDown(QComboBox* list, qint64 recordId) {
    if (!list) return;
    BoxControl* box = BoxOfRecordId(static_cast<double>(recordId));
    const int type = CLng(BoxDataType(box));
    const DataKind kind = KindOfCash(type);
    // The shown text is kept across clear(); for the gender and custom kinds an empty text becomes
    // the first fixed item.
    QString remembered = list->currentText();
    list->clear();
    int k = 0;
    if (kind == DataKind::Gender || kind == DataKind::CustomList) {
        if (kind == DataKind::Gender) {
            list->addItem(QStringLiteral("男"));
            list->addItem(QStringLiteral("女"));
        } else {
            const QString items = GetParam(MF().CurrentFormat() + QStringLiteral("=>自定义类型") +
                                           QString::number(type));
            // An empty parameter adds no items; within the parameter, repeated items are added
            // only once.
            if (!items.isEmpty()) {
                for (const QString& item : items.split(u';'))
                    if (list->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                        list->addItem(item);
            }
        }
        if (remembered.isEmpty() && list->count() > 0) remembered = list->itemText(0);
        // k counts only the fixed items, and history values are checked for duplicates against
        // these alone; GROUP BY Con already makes the history values distinct among themselves.
        k = list->count();
    }
    QString label = ValueById(QStringLiteral("Fmt"), recordId, QStringLiteral("LBL")).toString();
    const int number = CLng(Val(SplitAtSeparator(label, QStringLiteral("_"), 0)));
    Recordset rs;
    // Below 1 only this box's own history is read; otherwise the history of every box sharing the
    // caption prefix.
    if (number < 1) {
        OpenRecordset(rs,
                      QStringLiteral("SELECT Con FROM 历史 WHERE CID=? GROUP BY Con ORDER BY Con"),
                      {recordId});
    } else {
        // Every box whose caption is the prefix, "_" and at least one more character.
        OpenRecordset(
            rs,
            QStringLiteral("SELECT Con FROM 历史 WHERE CID IN (SELECT ID FROM Fmt WHERE LBL LIKE ? "
                           "ESCAPE '\\') GROUP BY Con ORDER BY Con"),
            {LikeLiteral(label + u'_') + QStringLiteral("_%")});
    }
    // Rows are visited in the query's Con order, after the fixed items.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString con = rs.Text(QStringLiteral("Con"));
        bool present = false;
        for (int i = 0; i < k && !present; ++i) present = list->itemText(i) == con;
        if (!present) list->addItem(con);
    }
    CloseRecordset(rs);
    list->setCurrentText(remembered);
}

}  // namespace bw
