/*
 * Creates, finds, fills and deletes the input boxes of the open format. LoadBoxControl makes a
 * box, appends it to its kind's array on MF(), gives it index kind x 1000 + count, and adds a
 * caption (kinds 0 to 2) under the same index. It also ties the box to a grid row through its Tag.
 * BoxCount is the shared state that index lookups trust, so it changes only together with the
 * arrays. The delete functions remove grid rows and then rebuild every box from the grid with
 * ReloadFormatBoxes.
 */
#include "store/BoxModel.h"

#include "common/Common.h"
#include "common/Globals.h"
#include "common/GridFunctions.h"
#include "common/SelFormat.h"
#include "common/Services.h"
#include "platform/Dialogs.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/BoxCaption.h"
#include "store/BoxEditing.h"
#include "store/BoxToRow.h"
#include "store/Canvas.h"
#include "store/CheckBox.h"
#include "store/Label.h"
#include "store/Line.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/PictureRefresh.h"
#include "store/RowToBox.h"
#include "store/TextBox.h"

namespace bw {

// Only the counts are zeroed; any boxes still in the arrays stay.
void InitBoxModule() {
    BoxCount.fill(0);
}

void UnloadAllBoxes() {
    MainForm& mf = MF();
    // The arrays are emptied before the boxes go: a box losing the focus as it is deleted
    // must not find its neighbours half destroyed.
    auto tt = std::move(mf.TT);
    auto cc = std::move(mf.CC);
    auto ii = std::move(mf.II);
    auto ln = std::move(mf.LN);
    auto lb = std::move(mf.LB);
    auto ll = std::move(mf.LL);
    // A moved-from vector is left valid but unspecified, so each one is cleared to be surely
    // empty.
    mf.TT.clear();
    mf.CC.clear();
    mf.II.clear();
    mf.LN.clear();
    mf.LB.clear();
    mf.LL.clear();
    // With the counts at zero, LastBoxIndex yields no index of a box while the boxes are being
    // deleted.
    BoxCount.fill(0);
    for (auto* b : tt) delete b;
    for (auto* b : cc) delete b;
    for (auto* b : ii) delete b;
    for (auto* b : ln) delete b;
    for (auto* b : lb) delete b;
    // LL maps a box index to its caption; the captions go after every box.
    for (auto& [i, l] : ll) delete l;
}

BoxControl* LoadBoxControl(int kind, int& row) {
    // Only kinds 0 to 4 exist; any other kind returns null without a message.
    if (kind < 0 || kind > 4) return nullptr;
    if (BoxCount[kind] >= kMaxBoxesPerKind) {
        dlg::MsgBox(QStringLiteral("每类输入框最多只能有%1个，无法再添加！").arg(kMaxBoxesPerKind),
                    dlg::OkOnly);
        return nullptr;
    }
    MainForm& mf = MF();
    // Worked example: with two check boxes loaded, the next one gets 1 x 1000 + 2 + 1 = 1003.
    const int index = kind * 1000 + BoxCount[kind] + 1;
    BoxControl* box = nullptr;
    switch (kind) {
        case kTextBox: {
            auto* t = new TextBox(mf.PG);
            mf.TT.push_back(t);
            box = t;
            break;
        }
        case kCheckBox: {
            auto* c = new CheckBox(mf.PG);
            mf.CC.push_back(c);
            box = c;
            break;
        }
        case kPictureBox: {
            auto* p = new PictureBox(mf.PG);
            mf.II.push_back(p);
            box = p;
            break;
        }
        case kLine: {
            auto* l = new Line(mf.PG);
            l->SetBorderColor(Qt::black);
            mf.LN.push_back(l);
            box = l;
            break;
        }
        // Only kind 4 reaches here, given the range check above.
        default: {
            auto* l = new Label(mf.PG);
            mf.LB.push_back(l);
            box = l;
            break;
        }
    }
    box->SetIndex(index);
    box->SetVisible(true);
    BoxCount[kind] += 1;
    // The attach hook is optional; it runs only when set, after the index and count are in place.
    if (const auto& attach = Doors().filling.attachBox) attach(box);
    if (kind <= kPictureBox) {
        auto* caption = new BoxCaption(mf.PG);
        caption->SetIndex(index);
        mf.LL[index] = caption;
    }
    // Clearing the Tag first lets UpdateRowFromBox append a fresh row; its number is handed back
    // through row.
    if (row < 1) {
        box->Tag.clear();
        row = UpdateRowFromBox(box);
    }
    box->Tag = QString::number(row);
    // The hint lets BoxOfRow find this box by row without walking its kind.
    NoteBoxOfRow(row, index);
    return box;
}

BoxCaption* CaptionLabel(int index) {
    auto& ll = MF().LL;
    auto it = ll.find(index);
    return it == ll.end() ? nullptr : it->second;
}

void PlaceBoxLabel(BoxControl* box) {
    int side = -1;
    PlaceBoxLabel(box, nullptr, side);
}

void PlaceBoxLabel(BoxControl* box, BoxCaption* label, int& side) {
    if (!box || box->Kind() > kPictureBox) return;
    if (!label) {
        // A box of the arrays is its row's box; finding it by its row walks the whole kind,
        // which a drag of many boxes would do for every box at every step.
        const int index =
            GetBoxByIndex(box->Index()) == box ? box->Index() : BoxIndexOfRow(BoxRow(box));
        label = CaptionLabel(index);
    }
    if (!label) return;
    // The side is read from the grid only once and written back, so a caller can reuse it for
    // further calls.
    if (side == -1) side = BoxLabelSide(box);
    switch (side) {
        // Code 0 puts the caption above the box, its bottom on the box's top.
        case 0:
            label->Move(box->Left(), box->Top() - label->Height());
            break;
        // Code 1 puts it on the left, its right edge on the box's left and 40 twips lower; code 2
        // mirrors this on the right.
        case 1:
            label->Move(box->Left() - label->Width(), box->Top() + 40);
            break;
        case 2:
            label->Move(box->Left() + box->Width(), box->Top() + 40);
            break;
        case 3:
            // Code 3 puts it below; any other code leaves the caption where it was.
            label->Move(box->Left(), box->Top() + box->Height());
            break;
        default:
            break;
    }
}

QString AskBoxClass() {
    return RunChooser(QStringLiteral("CtlClas"), false, QStringLiteral("请选择要添加的输入框类型"));
}

BoxControl* AddBox(int& kind, int x, int y) {
    if (kind == -1) {
        const QString s = AskBoxClass();
        if (s.isEmpty()) return nullptr;
        // The kind is the number the chooser's text starts with.
        kind = CLng(Val(s));
    }
    int row = 0;
    BoxControl* box = LoadBoxControl(kind, row);
    if (!box) return nullptr;
    // A position of (0, 0) means none is given. A line is placed by its first end (X1, Y1). Worked
    // example: a box at left 100 asked to go to x = 500 is moved by 400.
    if (x != 0 || y != 0) {
        int rx = box->Left(), ry = box->Top();
        if (auto* l = dynamic_cast<Line*>(box)) {
            rx = l->X1();
            ry = l->Y1();
        }
        MoveBox(x - rx, y - ry, box);
    }
    if (kind <= kPictureBox) PlaceBoxLabel(box);
    return box;
}

void DeleteBoxRows(Grid& grid, bool confirm) {
    // A grid holding only fixed rows has nothing to delete.
    if (grid.Rows() == grid.FixedRows()) return;
    int first = grid.Row(), last = grid.RowSel();
    // A selection dragged upwards gives Row above RowSel; OrderPair sorts the two.
    OrderPair(first, last);
    if (confirm) {
        // The numbers in the question are the grid rows minus one.
        const QString q = QStringLiteral("您确定要删除第") + QString::number(first - 1) +
                          QStringLiteral("行至第") + QString::number(last - 1) +
                          QStringLiteral("行对应的输入框？");
        if (dlg::MsgBox(q, dlg::YesNo | dlg::Question) != dlg::Yes) return;
    }
    DeleteGridRows(grid, first, last, false);
    // The boxes are rebuilt from the grid's remaining rows, and then the format's default data is
    // loaded again.
    ReloadFormatBoxes(grid, true);
    if (const auto& load = Doors().records.loadDefaultData) load(MF().CurrentFormat());
}

void DeleteSelectedBoxes(BoxControl* current) {
    if (dlg::MsgBox(QStringLiteral("您确定要删除选定的输入框和当前输入框？"),
                    dlg::YesNo | dlg::Question) != dlg::Yes)
        return;
    MainForm& mf = MF();
    // The canvas stays hidden while the rows go and the boxes are rebuilt.
    mf.PG->hide();
    std::vector<int> rows;
    for (int kind = 0; kind <= 4; ++kind) {
        for (int i = LastBoxIndex(kind); i >= FirstBoxIndex(kind); --i) {
            BoxControl* b = GetBoxByIndex(i);
            if (!b) continue;
            if ((current && b->Index() == current->Index()) || IsBoxSelected(b))
                rows.push_back(BoxRow(b));
        }
    }
    // The rows are sorted from high to low and made unique, so deleting one row never shifts a row
    // still waiting to be deleted.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Grid& grid = mf.BoxGrid();
    for (int r : rows) {
        // Rows outside the data rows, such as 0 for a box without a row, are skipped.
        if (r < grid.FixedRows() || r >= grid.Rows()) continue;
        int a = r, b = r;
        DeleteGridRows(grid, a, b, false);
    }
    ReloadFormatBoxes(grid, true);
    if (const auto& load = Doors().records.loadDefaultData) load(mf.CurrentFormat());
    mf.PG->show();
}

int BoxClassCode(const BoxControl* box) {
    return box ? static_cast<int>(box->Kind()) : 0;
}

BoxControl* GetBoxByIndex(int index) {
    MainForm& mf = MF();
    // n is 1-based within the kind's array; anything outside 1 .. size gives null.
    auto pick = [](auto& vec, int n) -> BoxControl* {
        return (n >= 1 && n <= static_cast<int>(vec.size())) ? vec[n - 1] : nullptr;
    };
    // Index 0 here, and indices 1000, 2000, 3000 and 4000, find no box.
    if (index >= 0 && index <= 999) return pick(mf.TT, index);
    if (index >= 1000 && index <= 1999) return pick(mf.CC, index - 1000);
    if (index >= 2001 && index <= 2999) return pick(mf.II, index - 2000);
    if (index >= 3001 && index <= 3999) return pick(mf.LN, index - 3000);
    if (index >= 4001 && index <= 4999) return pick(mf.LB, index - 4000);
    return nullptr;
}

void SetBoxValue(BoxControl* box, const QString& text) {
    if (!box) return;
    switch (box->Kind()) {
        case kTextBox: {
            auto* t = static_cast<TextBox*>(box);
            QString v = text;
            // The stored line-break mark is turned back into "\r\n" before the text is set.
            if (!LineBreakMark.isEmpty()) v.replace(LineBreakMark, QStringLiteral("\r\n"));
            t->SetText(v);
            // The optional hook replaces the text with a version converted by the box's data type.
            if (const auto& convert = Doors().filling.convertByDataType)
                t->SetText(convert(t, t->Text()));
            break;
        }
        case kCheckBox:
            // A blank or whitespace-only text unchecks the box; any other text checks it.
            static_cast<CheckBox*>(box)->SetValue(text.trimmed().isEmpty() ? 0 : 1);
            break;
        case kPictureBox:
            RefreshPictureBox(static_cast<PictureBox*>(box), text);
            break;
        default:
            break;
    }
}

QString GetBoxValue(const BoxControl* box) {
    if (!box) return {};
    switch (box->Kind()) {
        case kTextBox:
            return static_cast<const TextBox*>(box)->Text();
        case kCheckBox: {
            const int v = static_cast<const CheckBox*>(box)->Value();
            // An unchecked box gives an empty string, and a checked one its value as digits, such
            // as "1".
            return v == 0 ? QString() : QString::number(v);
        }
        case kPictureBox:
            // A picture box gives its LinkItem, not the picture itself.
            return static_cast<const PictureBox*>(box)->LinkItem;
        default:
            return {};
    }
}

}  // namespace bw
