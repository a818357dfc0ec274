/*
 * Carries out the box context menu's commands on the box the menu was opened on
 * (Menus().MenuTarget), read afresh by each command. Text moves between the clipboard and a text
 * box or label, and a picture box gets a file or a bar code. Boxes are added at the menu's point
 * or at 0,0. The selected boxes, together with every box sharing the menu box's Tag, can be copied
 * n times, each copy shifted and its caption's number stepped on. Deleting clears the menu's
 * target once its box is gone, so later commands never reach a freed box.
 */
#include "designer/BoxMenu.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <array>
#include <cmath>
#include <vector>

#include "common/Common.h"
#include "designer/CanvasMenus.h"
#include "filling/LinkWriters.h"
#include "platform/Dialogs.h"
#include "platform/VbNumbers.h"
#include "store/BoxCaption.h"
#include "store/BoxEditing.h"
#include "store/BoxLook.h"
#include "store/BoxModel.h"
#include "store/BoxToRow.h"
#include "store/Label.h"
#include "store/Line.h"
#include "store/PictureBox.h"
#include "store/PictureRefresh.h"
#include "store/TextBox.h"

namespace bw {

namespace {

BoxControl* target() {
    return Menus().MenuTarget;
}

// The text of the clipboard, and a text put onto it.
QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

}  // namespace

void mCopy_Click() {
    BoxControl* box = target();
    QString text;
    // A text box gives its selection with "\n" turned into "\r\n", or its whole text when nothing
    // is selected. A label gives its caption, and any other kind gives nothing.
    if (auto* t = dynamic_cast<TextBox*>(box)) {
        t->Editor();
        text = t->SelectedText();
        text.replace(u'\n', QStringLiteral("\r\n"));
        if (text.isEmpty()) text = t->Text();
    } else if (auto* l = dynamic_cast<Label*>(box)) {
        text = l->Caption();
    }
    // An empty text leaves the clipboard as it was.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void mPaste_Click() {
    const QString text = clipboardText();
    if (text.isEmpty()) return;
    BoxControl* box = target();
    // Into a text box the text goes in at the cursor, with "\r\n" turned back into "\n", and it
    // replaces any selection there. A label takes it as its whole caption, and its grid row is
    // written from the label at once.
    if (auto* t = dynamic_cast<TextBox*>(box)) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor c = t->Editor()->textCursor();
        c.insertText(plain);
        t->Editor()->setTextCursor(c);
    } else if (auto* l = dynamic_cast<Label*>(box)) {
        l->SetCaption(text);
        UpdateRowFromBox(l);
    }
}

void mAddPic_Click() {
    auto* p = dynamic_cast<PictureBox*>(target());
    if (!p) return;
    const QString name = OpenPictureDialog();
    // A cancelled file choice gives "" and changes nothing.
    if (name.isEmpty()) return;
    // Anything else in a picture's place (a FIFO, a folder) is named when it is read.
    if (!QFileInfo::exists(name)) {
        dlg::MsgBox(QStringLiteral("图片文件“") + name + QStringLiteral("”不存在！"));
        return;
    }
    RefreshPictureBox(p, name);
}

void mInputBarCode_Click() {
    auto* p = dynamic_cast<PictureBox*>(target());
    if (!p) return;
    // Offers the box's LinkItem as the starting answer. A cancelled input box passes "" on to
    // RefreshPictureBox, just as an empty answer would.
    const auto answer =
        dlg::InputBox(QStringLiteral("请输入条形码（数字串）："), QString(), p->LinkItem);
    RefreshPictureBox(p, answer.value_or(QString()).trimmed());
}

void mAddCtl_Click() {
    int kind = -1;
    AddBox(kind, 0, 0);
}

void mCtlAdd_Click() {
    int kind = -1;
    const MenuForm& menus = Menus();
    // The menu's point is cut to whole units; mAddCtl_Click puts the box at 0,0 instead.
    AddBox(kind, int(menus.MenuX), int(menus.MenuY));
}

// The answer's leading number, as Val reads it. Text with no number, or a cancelled box, gives 0,
// and then CopyBoxes makes no copies.
long long CopyCountOf(const QString& answer) {
    return CLng64(Val(answer));
}

// Steps the caption's trailing digits on by k, or appends k when there are none. For example,
// "金额12" with k 3 gives "金额15", "A09" with k 1 gives "A10" (the leading zero is lost), and "备注"
// with k 2 gives "备注2". Digits too long for an unsigned 64-bit number are added to as a double, so
// they lose exactness.
QString CopyCaption(const QString& caption, long long k) {
    qsizetype start = caption.size();
    while (start > 0 && caption[start - 1] >= u'0' && caption[start - 1] <= u'9') --start;
    const QString digits = caption.mid(start);
    bool fits = false;
    const qulonglong number = digits.isEmpty() ? 0 : digits.toULongLong(&fits);
    if (!digits.isEmpty() && !fits)  // more digits than a whole number holds
        return caption.left(start) + NumText(Val(digits) + double(k));
    return caption.left(start) + QString::number(qulonglong(number + qulonglong(k)));
}

// Copies go kind by kind. A source is any box that is selected or has the menu box's Tag. A count
// of 0 or less makes no copies but still shows every source as selected. The result is false only
// when a kind would pass kMaxBoxesPerKind, and then nothing is copied.
bool CopyBoxes(BoxControl* menuBox, long long n) {
    // The sources of each kind, from the last index down; copies get higher indexes.
    std::array<std::vector<BoxControl*>, 5> sources;
    for (int kind = kTextBox; kind <= kLabel; ++kind) {
        for (int i = LastBoxIndex(kind); i >= FirstBoxIndex(kind); --i) {
            BoxControl* b = GetBoxByIndex(i);
            if (b && (IsBoxSelected(b) || (menuBox && b->Tag == menuBox->Tag)))
                sources[kind].push_back(b);
        }
    }
    if (n > 0) {
        for (int kind = kTextBox; kind <= kLabel; ++kind) {
            // Counted in double so that a huge n cannot overflow. For example, 3 boxes of a kind,
            // 2 sources and n 5 give a total of 13.
            const double total = double(BoxCount[kind]) + double(sources[kind].size()) * double(n);
            if (!sources[kind].empty() && total > kMaxBoxesPerKind) {
                dlg::MsgBox(QStringLiteral("每类输入框最多只能有%1个，无法复制这么多个！")
                                .arg(kMaxBoxesPerKind),
                            dlg::OkOnly | dlg::Exclamation);
                return false;
            }
        }
    }
    for (int kind = kTextBox; kind <= kLabel; ++kind) {
        for (BoxControl* src : sources[kind]) {
            for (long long k = 1; k <= n; ++k) {
                int copyKind = kind;
                BoxControl* copy = AddBox(copyKind, 0, 0);
                // When AddBox gives no box, the remaining copies of this source are given up, the
                // next source is still tried, and the result stays true.
                if (!copy) break;
                CopyBoxProperties(src, copy, true);
                // The k-th copy sits 200·k units left of and above its source: the third copy is
                // 600 off. A line has both its ends moved.
                const int d = int(k * 200);
                if (auto* line = dynamic_cast<Line*>(copy)) {
                    line->SetEnds(line->X1() - d, line->Y1() - d, line->X2() - d, line->Y2() - d);
                } else {
                    copy->Move(src->Left() - d, src->Top() - d);
                }
                // Only text and picture boxes have a caption label: the copy gets the source's
                // caption with its number stepped on by k, and the label is placed beside it.
                if (kind <= kPictureBox) {
                    BoxCaption* srcCaption = CaptionLabel(src->Index());
                    BoxCaption* caption = CaptionLabel(copy->Index());
                    if (srcCaption && caption)
                        caption->SetCaption(CopyCaption(srcCaption->Caption(), k));
                    PlaceBoxLabel(copy);
                }
                UpdateRowFromBox(copy);
                // Copies are shown unselected and their sources selected, so the selection stays
                // on the originals.
                SetBoxSelectLook(copy, false);
            }
            SetBoxSelectLook(src, true);
        }
    }
    return true;
}

void mCopyCtl_Click() {
    const auto answer =
        dlg::InputBox(QStringLiteral("请输入要复制输入框个数："), QString(), QStringLiteral("1"));
    CopyBoxes(target(), CopyCountOf(answer.value_or(QString())));
}

void mDeleteCtl_Click() {
    MenuForm& menus = Menus();
    BoxControl* box = menus.MenuTarget;
    // Deleting reloads every box: the menu must not keep a box that is gone, even when a
    // new box takes the old one's place in memory.
    const int index = box ? box->Index() : 0;
    // The index and a guarded pointer are taken before deleting. Afterwards, a box with a widget
    // counts as gone once its QPointer is null. A line counts as gone once its old index no longer
    // holds the same box.
    const bool widget = box && box->Widget();  // a line has none
    const QPointer<QWidget> alive = widget ? box->Widget() : nullptr;
    DeleteSelectedBoxes(box);
    if (box && (widget ? !alive : GetBoxByIndex(index) != box)) menus.MenuTarget = nullptr;
}

void mRtlCtl_Click() {
    // Hands the menu's target to the overload that takes a box; mReCtlList_Click below does the
    // same.
    mRtlCtl_Click(target());
}

void mReCtlList_Click() {
    mReCtlList_Click(target());
}

}  // namespace bw
