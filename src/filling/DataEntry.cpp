#include "filling/DataEntry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/Common.h"
#include "common/Database.h"
#include "filling/AutoCalculate.h"
#include "filling/BoxConversion.h"
#include "filling/Dates.h"
#include "filling/Links.h"
#include "filling/ProgramContext.h"
#include "platform/DateTyping.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/SqlText.h"
#include "platform/VbNumbers.h"
#include "store/BoxAccessors.h"
#include "store/BoxDropDown.h"
#include "store/BoxEditing.h"
#include "store/BoxLook.h"
#include "store/BoxModel.h"
#include "store/BoxTabRing.h"
#include "store/Canvas.h"
#include "store/CheckBox.h"
#include "store/DataTypeCodes.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

namespace bw {

namespace {

QPointer<QTimer> externalTimer;
QPointer<QTimer> ownTimer;
QPointer<TextBox> autoCompleteBox;
QPointer<QComboBox> dropDown;
QPointer<TextBox> dropDownBox;

double boxIdentity(const BoxControl* box) {
    const Grid& g = MF().BoxGrid();
    const int row = BoxRow(box);
    if (row < g.FixedRows() || row >= g.Rows()) return 0;
    return Fix(Val(g.TextRef(row, col::ID)));
}

TextBox* textBoxByIndex(int index) {
    const auto& tt = MF().TT;
    if (index < 1 || index > int(tt.size())) return nullptr;
    return tt[index - 1];
}

// The data types whose boxes hold a whole date, which a text that is no date leaves empty.
bool holdsWholeDate(DataKind kind) {
    switch (kind) {
        case DataKind::DateFull:
        case DataKind::DateDashed:
        case DataKind::MonthDay:
        case DataKind::MonthDayDashed:
        case DataKind::CustomDate:
            return true;
        default:
            return false;
    }
}

// A box of a whole date that the clerk leaves holding a day that does not exist
// ("2026-02-30"): the clerk is told, and the box, its text kept, takes the keyboard back with
// the text chosen whole to be typed again; the conversion, which would empty it, does not
// run. True when so.
bool refuseNoSuchDate(TextBox* box) {
    if (!holdsWholeDate(KindOfCash(Fix(BoxDataType(box))))) return false;
    const auto day = NoSuchDate(box->Text(), TheProgramContext().Now().date());
    if (!day) return false;
    // Where the keyboard is going: a button pressed to leave the box takes the press only
    // once the message is closed, and the release never comes.
    const QPointer<QAbstractButton> pressed =
        qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    dlg::MsgBox(NoSuchDateMessage(day->year, day->month, day->day), dlg::OkOnly | dlg::Exclamation);
    // Once the focus has gone where it was going; the button pressed does nothing.
    QTimer::singleShot(0, box, [box, pressed] {
        if (pressed) pressed->setDown(false);
        QTextEdit* editor = box->Editor();
        editor->setFocus(Qt::OtherFocusReason);
        editor->selectAll();
    });
    return true;
}

// Key, mouse and focus events of the canvas boxes, handed to the handlers above.
class BoxEvents : public QObject {
public:
    static BoxEvents& Instance() {
        static BoxEvents* events = new BoxEvents;
        return *events;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A box's other events (a hundred boxes are shown, moved and painted at every format
        // opened) pass on without looking for the box.
        if (!handled(e->type())) return false;
        // Keys and the focus arrive at the editor; the mouse at its viewport, or at the box
        // for the press that made the editor.
        TextBox::Part part = TextBox::Part::None;
        TextBox* box = TextBox::Owning(watched, &part);
        const bool onViewport = part == TextBox::Part::Viewport || part == TextBox::Part::Box;
        const bool onEditor = part == TextBox::Part::Editor;
        if (!box) return false;
        // A box being unloaded is no longer one of the bill's.
        const auto& tt = MF().TT;
        if (std::find(tt.begin(), tt.end(), box) == tt.end()) return false;
        switch (e->type()) {
            case QEvent::KeyPress:
                if (onEditor) return keyPress(box, static_cast<QKeyEvent*>(e));
                break;
            case QEvent::InputMethod:
                if (onEditor) return inputMethod(box, watched, static_cast<QInputMethodEvent*>(e));
                break;
            case QEvent::FocusIn:
                if (onEditor) {
                    // A click into the box gives it the focus before the press arrives: the
                    // press's clearing of the colours comes first, then the box shows its own.
                    if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
                        if (!(QGuiApplication::keyboardModifiers() & Qt::ControlModifier))
                            HideRelationColor();
                        focusedByPress_ = box;
                    }
                    TT_GotFocus(box);
                }
                break;
            case QEvent::FocusOut:
                if (onEditor) {
                    const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
                    // A pop-up menu or another window borrows the focus: the box is not left.
                    if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason &&
                        why != Qt::MenuBarFocusReason && !refuseNoSuchDate(box))
                        TT_LostFocus(box);
                }
                break;
            case QEvent::MouseButtonPress:
                if (!onViewport) break;
                if (focusedByPress_ == box)
                    focusedByPress_ = nullptr;
                else if (!(static_cast<QMouseEvent*>(e)->modifiers() & Qt::ControlModifier))
                    HideRelationColor();
                break;
            case QEvent::MouseButtonRelease:
                if (onViewport && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                    if (afterDoubleClick_ == box)
                        afterDoubleClick_ = nullptr;
                    else
                        TT_Click(box);
                }
                break;
            case QEvent::MouseButtonDblClick:
                if (onViewport) {
                    afterDoubleClick_ = box;
                    TT_DblClick(box);
                    return true;
                }
                break;
            default:
                break;
        }
        return false;
    }

private:
    static bool handled(QEvent::Type type) {
        switch (type) {
            case QEvent::KeyPress:
            case QEvent::InputMethod:
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return false;
        }
    }

    // The character a key types, as the key filter sees it: Backspace 8, Enter 13, a
    // printable character its code; 0 for keys that type nothing (arrows, Delete, Tab,
    // shortcuts such as Ctrl+V, which pastes unfiltered).
    static int keyAscii(const QKeyEvent* e) {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
        if (e->key() == Qt::Key_Backspace) return 8;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
        const QString text = e->text();
        if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127) return 0;
        return text[0].unicode();
    }

    // Alt+Down or F4, the keys that open a list.
    static bool opensList(const QKeyEvent* e) {
        const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
        return (e->key() == Qt::Key_Down && m == Qt::AltModifier) ||
               (e->key() == Qt::Key_F4 && m == Qt::NoModifier);
    }

    bool keyPress(TextBox* box, QKeyEvent* e) {
        if (opensList(e)) {
            TT_OpenList(box);
            return true;
        }
        const int key = keyAscii(e);
        if (key == 0) return false;
        return TT_KeyPress(box, key) == 0;
    }

    // Text committed by an input method is typed text too: it passes the key filter, and
    // what the filter refuses never reaches the editor.
    static bool inputMethod(TextBox* box, QObject* editor, QInputMethodEvent* e) {
        const QString committed = e->commitString();
        if (committed.isEmpty()) return false;
        const QString kept = TT_CommitFilter(box, committed);
        if (kept == committed) return false;
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(kept, e->replacementStart(), e->replacementLength());
        QCoreApplication::sendEvent(editor, &filtered);
        return true;
    }

    QPointer<TextBox> afterDoubleClick_;
    QPointer<TextBox> focusedByPress_;
};

// Hides the drop-down when the keyboard leaves it, but not for its own list: the list opens
// in a pop-up window of its own, and the window system hands it the keyboard with whatever
// reason it likes (under an X window manager not a pop-up's), so where the keyboard went
// decides.
class DropDownEvents : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusOut) return false;
        auto* c = qobject_cast<QComboBox*>(watched);
        if (!c || static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) return false;
        const QWidget* list = c->view()->window();
        const QWidget* to = QApplication::focusWidget();
        if (list->isVisible() || (to && to->window() == list)) return false;
        c->setVisible(false);
        return false;
    }
};

// The drop-down over a box stands in the box's place in the Tab ring: Tab and Shift+Tab go
// to the boxes after and before the one it belongs to, never to the canvas's own order.
class DropDownList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    bool focusNextPrevChild(bool next) override {
        return (dropDownBox && FocusNeighbourBox(dropDownBox, next)) ||
               QComboBox::focusNextPrevChild(next);
    }
};

// The data types whose boxes take digits only as they are typed: amounts in cells with the
// symbol, amounts without it, and years, months and days in figures.
bool TypedInDigits(DataKind kind) {
    switch (kind) {
        case DataKind::AmountCells:
        case DataKind::AmountNoSign:
        case DataKind::DigitYear:
        case DataKind::DigitMonth:
        case DataKind::DigitDay:
            return true;
        default:
            return false;
    }
}

}  // namespace

int TT_KeyPress(TextBox* box, int keyAscii) {
    if (!box) return keyAscii;
    if (TypedInDigits(KindOfCash(CLng(BoxDataType(box))))) NumericKeyFilter(keyAscii);
    if (keyAscii != 8) ArmAutoFind(box);
    return keyAscii;
}

QString TT_CommitFilter(TextBox* box, const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (TT_KeyPress(box, c.unicode()) != 0) kept += c;
    return kept;
}

void SetAutoFindTimer(QTimer* timer) {
    externalTimer = timer;
}

QTimer* AutoFindTimer() {
    if (externalTimer) return externalTimer;
    if (!ownTimer) {
        ownTimer = new QTimer;
        ownTimer->setInterval(50);
        ownTimer->setSingleShot(true);
        QObject::connect(ownTimer, &QTimer::timeout, [] { AutoFindTick(); });
    }
    return ownTimer;
}

void ArmAutoFind(TextBox* box) {
    autoCompleteBox = box;
    AutoFindTimer()->start();
}

QString CompletionFor(const QString& format, double boxId, const QString& typed) {
    // The box's values in the order of the history's index on (CID, Fmt, Con): in each span
    // of texts that may begin with the typed text, the first that does and the first after
    // it; two values end the search, however often each recurs in the history.
    const QString pattern = LikeLiteral(typed) + u'%';
    QStringList found;
    for (const sql::TextSpan& span : sql::LikePrefixSpans(typed)) {
        QString where =
            QStringLiteral("SELECT Con FROM 历史 WHERE Fmt=? AND CID=? AND Con LIKE ? ESCAPE '\\'");
        Params params{format, static_cast<qlonglong>(boxId), pattern};
        if (!span.low.isEmpty()) {
            where += QStringLiteral(" AND Con>=?");
            params << span.low;
        }
        if (!span.high.isNull()) {
            where += QStringLiteral(" AND Con<?");
            params << span.high;
        }
        for (bool after = false; found.size() < 2; after = true) {
            Recordset rs;
            OpenRecordset(rs,
                          where + (after ? QStringLiteral(" AND Con>?") : QString()) +
                              QStringLiteral(" ORDER BY Con LIMIT 1"),
                          after ? params + Params{found.last()} : params);
            if (rs.RecordCount() < 1) break;
            rs.MoveFirst();
            found << rs.Text(QStringLiteral("Con"));
            if (after) break;
        }
    }
    return found.size() == 1 ? found.first() : QString();
}

void AutoFindTick() {
    AutoFindTimer()->stop();
    TextBox* box = autoCompleteBox;
    if (!box) return;
    const QString typed = box->Text();
    const QString value = CompletionFor(MF().CurrentFormat(), boxIdentity(box), typed);
    if (value.isEmpty() || value == typed) return;
    QTextEdit* editor = box->Editor();
    const int n = int(box->Text().remove(u'\r').size());
    box->SetText(value);
    QTextCursor c = editor->textCursor();
    const int end = box->EditorPosition(int(box->Text().remove(u'\r').size()));
    c.setPosition(std::min(box->EditorPosition(n), end));
    c.setPosition(end, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

QComboBox* BoxDropDown() {
    if (!dropDown) {
        static DropDownEvents* events = new DropDownEvents;
        dropDown = new DropDownList(MF().PG);
        dropDown->setObjectName(QStringLiteral("COMB"));
        dropDown->setEditable(true);
        dropDown->setInsertPolicy(QComboBox::NoInsert);
        dropDown->setVisible(false);
        dropDown->installEventFilter(events);
        QObject::connect(dropDown, &QComboBox::editTextChanged, [] { COMB_Change(); });
        QObject::connect(dropDown, &QComboBox::textActivated, [] { COMB_Click(); });
    }
    return dropDown;
}

void TT_Click(TextBox* box) {
    if (!box) return;
    if (KindOfCash(BoxDataType(box)) == DataKind::Tick)
        box->SetText(box->Text().isEmpty() ? QStringLiteral("√") : QString());
    if (dropDown) dropDown->setVisible(false);
}

void TT_DblClick(TextBox* box) {
    if (!box) return;
    QComboBox* comb = BoxDropDown();
    const QSignalBlocker quiet(comb);
    dropDownBox = nullptr;
    comb->clear();
    const QRect r = box->geometry();
    comb->setGeometry(r.x(), r.y(), r.width() + 20, comb->sizeHint().height());
    comb->setVisible(true);
    comb->raise();
    comb->setEditText(box->Text());
    FillBoxDropDown(comb, static_cast<qint64>(boxIdentity(box)));
    // The list opens on the box's value when it is one of the choices.
    const int at = comb->findText(box->Text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0) comb->setCurrentIndex(at);
    comb->setEditText(box->Text());
    dropDownBox = box;
    comb->setFocus(Qt::OtherFocusReason);
}

void TT_OpenList(TextBox* box) {
    if (!box) return;
    TT_DblClick(box);
    if (dropDown && dropDown->isVisible()) dropDown->showPopup();
}

void COMB_Change() {
    if (!dropDown || !dropDownBox) return;
    dropDownBox->SetText(dropDown->currentText());
    TT_LostFocus(dropDownBox);
}

void COMB_Click() {
    COMB_Change();
    // A choice made as the list opens (the edited text taken as the list takes the
    // keyboard) leaves the drop-down open; one made in the list closes it.
    if (dropDown && !dropDown->view()->isVisible()) dropDown->setVisible(false);
}

void TT_GotFocus(TextBox* box) {
    MainForm& mf = MF();
    if (!box || IsBoxSelected(box) || mf.O2Value(2) == 1) return;
    const int index = box->Index();
    if (index > 1) {
        TextBox* before = textBoxByIndex(index - 1);
        if (before && !before->isEnabled()) return;
    }
    const Grid& g = mf.BoxGrid();
    const IdentityIndex ids(g);
    QHash<int, TextBox*> boxOfRow;
    for (TextBox* t : mf.TT) boxOfRow.insert(BoxRow(t), t);
    auto cell = [&](int row, int column) {
        return row >= g.FixedRows() && row < g.Rows() ? Val(g.TextRef(row, column)) : 0.0;
    };
    // The chains: same-value or history, as the first link says; at most 201 steps.
    for (int column : {col::RCtl, col::RCtl1}) {
        TextBox* current = box;
        int sign = 0;
        for (int k = 0; k <= 200; ++k) {
            const LinkRef link = ids.Resolve(cell(BoxRow(current), column));
            if (k == 0) sign = link.mode >= 1 ? 1 : -1;
            if (link.mode == 0 || link.mode != sign) break;
            TextBox* next = boxOfRow.value(link.row, nullptr);
            if (!next) break;
            if (!IsBoxSelected(next))
                next->SetBackColor(link.mode < 0 ? kHistoryChainColor : kSameValueChainColor);
            if (next == box) break;
            current = next;
        }
    }
    // The boxes adding or multiplying into the focused box.
    const int own = BoxRow(box);
    for (int column : {col::SumID, col::SumID1}) {
        for (TextBox* t : mf.TT) {
            const LinkRef target = ids.Resolve(cell(BoxRow(t), column));
            if (target.mode == 0 || target.row != own || IsBoxSelected(t)) continue;
            t->SetBackColor(target.mode < 0 ? kMultiplySourceColor : kAddSourceColor);
        }
    }
}

void TT_LostFocus(TextBox* box) {
    if (!box) return;
    box->SetText(ConvertByDataType(box, box->Text()));
    AutoCalculate(boxIdentity(box), MF().BoxGrid());
}

void TT_LostFocus(TextBox* box, const GivenBoxes& given) {
    if (!box) return;
    box->SetText(ConvertByDataType(box, box->Text()));
    AutoCalculate(boxIdentity(box), MF().BoxGrid(), &given);
}

void TT_LostFocus(int index) {
    TT_LostFocus(textBoxByIndex(index));
}

void AttachBoxEvents(BoxControl* box) {
    if (auto* t = dynamic_cast<TextBox*>(box)) {
        t->WatchEvents(&BoxEvents::Instance());
    } else if (auto* c = dynamic_cast<CheckBox*>(box)) {
        QObject::connect(c, &QCheckBox::clicked, c, [c] {
            if (c->Value() == 1) SetCheckBoxRCtl(c);
        });
    }
}

}  // namespace bw
