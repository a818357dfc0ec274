#include "store/FormatTable.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/Database.h"
#include "common/GridFunctions.h"
#include "common/Indicator.h"
#include "common/Schema.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/FormatRows.h"
#include "store/MainForm.h"
#include "store/RowToRecord.h"

namespace bw {

const QStringList& BoxGridFields() {
    static const QStringList f{"ID",    "",      "LBL",     "Dir",        "X",           "Y",
                               "W",     "H",     "S",       "L",          "Color",       "fName",
                               "fSize", "fBold", "fItalic", "fUnderline", "fStrikethru", "Clas",
                               "Cash",  "RCtl",  "SumID",   "SumID1",     "RCtl1"};
    return f;
}

const QStringList& BoxGridCaptions() {
    static const QStringList c{"ID",         "序号",           "标签内容",
                               "标签位置",   "横向位置(毫米)", "纵向位置(毫米)",
                               "宽度(毫米)", "高度(毫米)",     "字间距(毫米)",
                               "行距(毫米)", "字体颜色",       "字体",
                               "字号",       "黑体",           "斜体",
                               "下划线",     "删除线",         "类别",
                               "数据类别",   "关联项",         "累加框",
                               "累加框1",    "相关项1"};
    return c;
}

namespace {

// The grid shows numbers with two decimals; a format's numbers are kept whole in it, so that
// a save writes back what was read (a place dragged to a thousandth of a millimetre, a size
// of any precision). The whole texts are taken from the records as the grid fills, and put
// in once it is filled, its widths fitted to the texts it shows.
class WholeNumbers {
    static constexpr int kStoredInteger = 1, kStoredReal = 2;  // as sql::StoredValue::type

public:
    // Notes the whole texts of the row's numbers.
    void Take(int row, const sql::BatchRow& record) {
        static const int columns[] = {col::X,    col::Y,     col::W,      col::H,
                                      col::S,    col::L,     col::fSize,  col::Cash,
                                      col::RCtl, col::SumID, col::SumID1, col::RCtl1};
        if (fields_.empty())
            for (int c : columns)
                fields_.push_back({c, record.ColumnIndex(BoxGridFields()[c]), false, 0, {}});
        for (Field& f : fields_) {
            if (f.index < 0) continue;
            // The numbers the record gives as doubles: a real (but in a Boolean column), and
            // an integer in a column declared as a double.
            const sql::StoredValue v = record.Stored(f.index);
            const sql::FieldType type = record.Type(f.index);
            double d = 0;
            if (v.type == kStoredInteger && type == sql::FieldType::Double)
                d = static_cast<double>(v.integer);
            else if (v.type == kStoredReal && type != sql::FieldType::Boolean)
                d = v.real;
            else
                continue;
            // Columns repeat their values from box to box (sizes, links of 0).
            if (!f.seen || std::memcmp(&d, &f.lastValue, sizeof d) != 0) {
                f.seen = true;
                f.lastValue = d;
                f.last = NumText(d);
            }
            texts_.push_back({row, f.column, f.last});
        }
    }
    // Puts them into the grid, each over the two-decimal text.
    void Put(Grid& grid) const {
        for (const Text& t : texts_)
            if (t.row < grid.Rows()) grid.SetTextMatrix(t.row, t.column, t.text);
    }

private:
    struct Field {
        int column;
        int index;
        bool seen = false;
        double lastValue = 0;
        QString last;
    };
    struct Text {
        int row;
        int column;
        QString text;
    };
    std::vector<Field> fields_;
    std::vector<Text> texts_;
};

}  // namespace

void LoadBoxesIntoGrid(Grid& grid, QString& name) {
    if (name.isEmpty()) name = MF().CurrentFormat();
    SetupGrid(grid, BoxGridFields(), BoxGridCaptions());
    grid.SetTag(QStringLiteral("Fmt"));
    WholeNumbers whole;
    FillGridFromSql(grid, QStringLiteral("Fmt=? AND LBL<>?"), QStringLiteral("Clas,ID"),
                    {name, kWholeFormatLabel},
                    [&](int row, const sql::BatchRow& record) { whole.Take(row, record); });
    // Sizes stay in the format's own units, whatever the screen: the canvas scales them
    // (MainForm::FontScale).
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, col::Dir, SideName(CLng(Val(grid.TextMatrix(r, col::Dir)))));
    whole.Put(grid);
}

void BoxGridLinks::take(const Grid& g) {
    cells.clear();
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        cells.push_back({g.TextMatrix(r, col::ID), g.TextMatrix(r, col::RCtl),
                         g.TextMatrix(r, col::SumID), g.TextMatrix(r, col::SumID1),
                         g.TextMatrix(r, col::RCtl1)});
}

void BoxGridLinks::restore(Grid& g) const {
    int r = g.FixedRows();
    for (const auto& c : cells) {
        if (r >= g.Rows()) break;
        g.SetTextMatrix(r, col::ID, c[0]);
        g.SetTextMatrix(r, col::RCtl, c[1]);
        g.SetTextMatrix(r, col::SumID, c[2]);
        g.SetTextMatrix(r, col::SumID1, c[3]);
        g.SetTextMatrix(r, col::RCtl1, c[4]);
        ++r;
    }
}

namespace {

bool writeLinks(const Grid& grid, int row, Recordset& rs) {
    for (auto [field, c] : {std::pair{"RCtl", col::RCtl}, std::pair{"RCtl1", col::RCtl1},
                            std::pair{"SumID", col::SumID}, std::pair{"SumID1", col::SumID1}}) {
        const QString t = grid.TextMatrix(row, c).trimmed();
        if (IsNumeric(t)) rs.SetValue(QLatin1String(field), Val(t));
    }
    return rs.Update();
}

}  // namespace

bool SaveFormat(Grid& grid, QString& name) {
    MainForm& mf = MF();
    if (name.isEmpty()) name = mf.CurrentFormat();
    int start = 0;
    ShowProgress(QStringLiteral("正在保存格式……"), grid.Rows() + 1, start);
    BoxGridLinks before;
    before.take(grid);
    bool ok = true;
    {
        Transaction transaction;
        ok = transaction.Active();
        Recordset rs;
        ok = ok &&
             OpenRecordset(rs, QStringLiteral("SELECT * FROM Fmt WHERE Fmt=? ORDER BY ID"), {name});

        // Records of boxes no longer in the grid go; the whole-format row stays where it is
        // (SaveWholeFormatRow writes it), a second one of the same format goes.
        QSet<qint64> inGrid;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QString t = grid.TextMatrix(r, col::ID);
            if (IsNumeric(t)) inGrid.insert(CLng64(Val(t)));
        }
        bool wholeFormatRow = false;
        rs.MoveFirst();
        while (ok && !rs.Eof()) {
            const bool whole = rs.Text(QStringLiteral("LBL")) == kWholeFormatLabel;
            if (whole && !wholeFormatRow) {
                wholeFormatRow = true;
                rs.MoveNext();
            } else if (whole || !inGrid.contains(rs.Value(QStringLiteral("ID")).toLongLong())) {
                ok = rs.Delete();
                if (!ok) NoteDatabaseFailure();
            } else {
                rs.MoveNext();
            }
        }
        UpdateProgress(1, QStringLiteral("pages"));

        QHash<qint64, int> position;
        for (int i = 0; i < rs.RecordCount(); ++i) {
            rs.MoveTo(i);
            position.insert(rs.Value(QStringLiteral("ID")).toLongLong(), i);
        }
        FormatSaveState state;
        for (int r = grid.FixedRows(); ok && r < grid.Rows(); ++r) {
            const QString t = grid.TextMatrix(r, col::ID);
            auto it = IsNumeric(t) ? position.find(CLng64(Val(t))) : position.end();
            if (it != position.end()) {
                rs.MoveTo(it.value());
            } else {
                rs.AddNew();
            }
            rs.SetValue(QStringLiteral("Fmt"), name);
            const int id = SaveRowToRecord(grid, r, rs, &state);
            if (id <= 0 || !rs.Update()) {
                NoteDatabaseFailure();
                ok = false;
                break;
            }
            position.insert(id, rs.Position());
            UpdateProgress(1, QStringLiteral("pages"));
        }
        // Links stored while they pointed at a row saved later are written again.
        for (int r : state.unsettled) {
            if (!ok) break;
            auto it = position.find(CLng64(Val(grid.TextMatrix(r, col::ID))));
            if (it == position.end()) {
                ok = false;
                break;
            }
            rs.MoveTo(it.value());
            ok = writeLinks(grid, r, rs);
            if (!ok) NoteDatabaseFailure();
        }
        CloseRecordset(rs);
        if (ok) {
            ok = SaveWholeFormatRow(mf.Wid->text(), mf.Hie->text(), mf.M_X->text(), mf.M_Y->text(),
                                    name);
            if (!ok) NoteDatabaseFailure();
        }
        ok = ok && transaction.Commit();
    }
    if (ok) {
        SetGridBackColour(grid, 0);
    } else {
        before.restore(grid);
    }
    CloseProgress();
    if (!ok) {
        dlg::MsgBox(QStringLiteral("格式“") + name + QStringLiteral("”保存失败（") +
                        LastDatabaseError() + QStringLiteral("），原有格式未作改动！"),
                    dlg::OkOnly | dlg::Exclamation);
    }
    return ok;
}

}  // namespace bw
