/*
 * Sixteen whole-format options travel as one "|"-terminated text. WholeFormatOptionItems reads
 * them off the main form's menu items, option boxes and globals, and WholeFormatOptions joins
 * them. OptionItemsOf parses a stored text back into the same sixteen items, which
 * ApplyWholeFormatOptions sets on the view. LoadWholeFormatRow and SaveWholeFormatRow move that
 * text, with the paper size, offsets and design width, between the view and the format's row
 * labelled kWholeFormatLabel. The application row, the one whose Fmt is empty, keeps the last
 * format in LBL and three option-box values in fName.
 */
#include "store/FormatRows.h"

#include "barcode/BarcodeStandard.h"
#include "common/Database.h"
#include "common/Globals.h"
#include "common/Schema.h"
#include "platform/VbNumbers.h"
#include "store/LayoutChanges.h"
#include "store/MainForm.h"
#include "store/PsdPara.h"

namespace bw {

namespace {
QString boolText(const QAction* a) {
    return a->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}
bool isTrue(const QString& s) {
    return s.toLower() == QLatin1String("true");
}
}  // namespace

QStringList WholeFormatOptionItems() {
    MainForm& mf = MF();
    QStringList items;
    // The order fixes the index that OptionItemsOf and ApplyWholeFormatOptions read each item at:
    // 0–1 menu flags, 2–6 the five option boxes, 7–8 flags, 9 the currency sign, 10–11 flags, 12
    // the PsdPara text, 13–14 flags and 15 the barcode standard.
    items << boolText(mf.mSetPaper) << boolText(mf.mDiTuPrint);
    for (int i = 0; i < 5; ++i) items << QString::number(mf.O2Value(i));
    items << boolText(mf.mPrintRulers) << boolText(mf.mMonthZero) << CurrencySign
          << boolText(mf.mPagesAutoJump) << boolText(mf.mClearAfterPrint) << PsdParaString()
          << boolText(mf.mForbidPicClear) << boolText(mf.mAutoFontsize)
          << QString::number(BarcodeStandard());
    return items;
}

QString WholeFormatOptions() {
    QString mem;
    // The "|" after the last item makes the split text 17 parts, and OptionItemsOf needs n >= 17
    // to read the sixteenth item.
    for (const QString& i : WholeFormatOptionItems()) mem += i + u'|';
    return mem;
}

QStringList OptionItemsOf(const QString& mem, const QStringList& shown) {
    const QStringList p = mem.isEmpty() ? QStringList() : mem.split(u'|');
    const qsizetype n = p.size();
    // Item i of the text, present when the text holds `needed` parts.
    const auto flag = [&](int i, qsizetype needed) {
        return n >= needed && isTrue(p[i]) ? QStringLiteral("True") : QStringLiteral("False");
    };
    QStringList items;
    // The first eight items count only together: a text of fewer than eight parts leaves both
    // flags clear, even when their parts are present.
    items << flag(0, 8) << flag(1, 8);
    for (int i = 0; i < 5; ++i) {
        if (n < 8) {
            items << shown.value(2 + i, QStringLiteral("0"));
            continue;
        }
        // Any other stored value, 3 for example, becomes 0.
        const int v = CInt(Val(p[2 + i]));  // a check box is ticked, greyed or clear
        items << QString::number(v == 1 || v == 2 ? v : 0);
    }
    // Each later item needs the part after it to exist. The currency sign at index 9 needs n >=
    // 11, so a text ending "…|$" with no closing "|" gives the default "￥".
    items << flag(7, 8) << flag(8, 9) << (n >= 11 ? p[9] : QStringLiteral("￥")) << flag(10, 12)
          << flag(11, 13) << PsdParaText(ParsePsdPara(n >= 14 ? p[12] : QString())) << flag(13, 15)
          << flag(14, 16) << QString::number(n >= 17 ? CInt(Val(p[15])) : 0);
    return items;
}

void ApplyWholeFormatOptions(const QString& mem) {
    MainForm& mf = MF();
    const QStringList items = OptionItemsOf(mem, WholeFormatOptionItems());
    // Comparing with "True" works because OptionItemsOf has already turned every flag into exactly
    // "True" or "False".
    const auto ticked = [&items](int i) { return items[i] == QLatin1String("True"); };
    mf.mSetPaper->setChecked(ticked(0));
    mf.mDiTuPrint->setChecked(ticked(1));
    mf.mPrintRulers->setChecked(ticked(7));
    for (int i = 0; i < 5; ++i) mf.SetO2Value(i, items[2 + i].toInt());
    mf.mMonthZero->setChecked(ticked(8));
    CurrencySign = items[9];
    mf.mPagesAutoJump->setChecked(ticked(10));
    mf.mClearAfterPrint->setChecked(ticked(11));
    LoadPsdPara(items[12]);
    mf.mForbidPicClear->setChecked(ticked(13));
    mf.mAutoFontsize->setChecked(ticked(14));
    BarcodeStandard() = items[15].toInt();
}

void LoadWholeFormatRow(QString& name) {
    MainForm& mf = MF();
    // The sign is reset before the lookup, so a format without the row shows "￥" while its other
    // settings stay as they were.
    CurrencySign = QStringLiteral("￥");
    if (name.isEmpty()) name = mf.CurrentFormat();
    // The first such row (a second one goes at the next save): the search ends there rather
    // than reading every box of the format.
    Recordset rs;
    OpenRecordset(rs, QStringLiteral("SELECT * FROM Fmt WHERE Fmt=? AND LBL=? ORDER BY ID LIMIT 1"),
                  {name, kWholeFormatLabel});
    if (rs.RecordCount() < 1) return;
    mf.Wid->setText(rs.Text(QStringLiteral("W")));
    mf.Hie->setText(rs.Text(QStringLiteral("H")));
    mf.M_X->setText(rs.Text(QStringLiteral("X")));
    mf.M_Y->setText(rs.Text(QStringLiteral("Y")));
    mf.SetDesignWidth(rs.Number(QStringLiteral("Color")));
    ApplyWholeFormatOptions(rs.Text(QStringLiteral("Mem")));
}

bool SaveWholeFormatRow(const QString& w, const QString& h, const QString& x, const QString& y,
                        QString& name) {
    MainForm& mf = MF();
    if (name.isEmpty()) name = mf.CurrentFormat();
    const QString mem = WholeFormatOptions();
    Recordset rs;
    if (!OpenRecordset(rs, QStringLiteral("SELECT * FROM Fmt WHERE Fmt=? AND LBL=?"),
                       {name, kWholeFormatLabel}))
        return false;
    const bool stored = rs.RecordCount() > 0;
    // When the row is missing a new record is added; otherwise the record the recordset stands on
    // is rewritten.
    if (!stored) rs.AddNew();
    rs.SetValue(QStringLiteral("Fmt"), name);
    rs.SetValue(QStringLiteral("LBL"), kWholeFormatLabel);
    rs.SetValue(QStringLiteral("W"), Val(w));
    rs.SetValue(QStringLiteral("H"), Val(h));
    rs.SetValue(QStringLiteral("X"), Val(x));
    rs.SetValue(QStringLiteral("Y"), Val(y));
    rs.SetValue(QStringLiteral("Color"), mf.DesignWidth());
    // Options the view still has as stored keep their stored text, whatever way it wrote
    // them.
    if (!stored || FormatOptionsChanged(rs.Text(QStringLiteral("Mem"))))
        rs.SetValue(QStringLiteral("Mem"), mem);
    return rs.Update();
}

QString LoadAppOptionsRow() {
    MainForm& mf = MF();
    QString name, options;
    Recordset rs;
    if (OpenRecordset(rs, QStringLiteral("SELECT LBL, fName FROM Fmt WHERE Fmt=''")) &&
        rs.RecordCount() > 0) {
        name = rs.Value(0).toString();
        options = rs.Value(1).toString();
    }
    if (!options.isEmpty()) {
        // "1§☆§2§☆§0" sets the first three option boxes to 1, 2 and 0. A list with fewer parts
        // sets only that many boxes.
        const QStringList p = options.split(QStringLiteral("§☆§"));
        for (int i = 0; i < 3 && i < p.size(); ++i) mf.SetO2Value(i, CInt(Val(p[i])));
    }
    return name;
}

void SaveAppOptionsRow(QString& name) {
    MainForm& mf = MF();
    const QString s = QString::number(mf.O2Value(0)) + QStringLiteral("§☆§") +
                      QString::number(mf.O2Value(1)) + QStringLiteral("§☆§") +
                      QString::number(mf.O2Value(2));
    if (name.isEmpty()) name = mf.CurrentFormat();
    // This is an UPDATE only: without a row whose Fmt is empty, nothing is stored.
    ExecuteSql(QStringLiteral("UPDATE Fmt SET LBL=?, fName=? WHERE Fmt=''"), {name, s});
}

}  // namespace bw
