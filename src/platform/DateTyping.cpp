#include "platform/DateTyping.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <array>

#include "platform/Dialogs.h"

namespace bw {

namespace {

bool isDatePart(QDateTimeEdit::Section part) {
    return part == QDateTimeEdit::YearSection || part == QDateTimeEdit::MonthSection ||
           part == QDateTimeEdit::DaySection;
}

class PickerTyping : public QObject {
public:
    // The field and its line are kept as plain objects to compare with, too: the line is
    // destroyed before this filter, and its last events come while it is no line any more.
    PickerTyping(QDateTimeEdit* field, QLineEdit* line)
        : QObject(field), fieldObject_(field), lineObject_(line), field_(field), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == lineObject_ && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The click has put the cursor into a part; once the field has taken it, the part
            // is chosen whole (a drag that chose text keeps its choice).
            QTimer::singleShot(0, field_, [field = field_, line = line_] {
                if (field && line && field->hasFocus() && !line->hasSelectedText())
                    field->setSelectedSection(field->currentSection());
            });
        } else if (watched == fieldObject_ && e->type() == QEvent::KeyPress && !passing_) {
            auto* key = static_cast<QKeyEvent*>(e);
            return separatorAfterFullPart(key) || typeDigit(key);
        }
        return false;
    }

private:
    // A separator typed while the part the cursor moved on to is chosen whole and untouched.
    bool separatorAfterFullPart(const QKeyEvent* e) const {
        const QString text = e->text();
        if (text.size() != 1 || text[0].isLetterOrNumber() || !text[0].isPrint()) return false;
        if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
        const QDateTimeEdit::Section part = field_->currentSection();
        return part != QDateTimeEdit::NoSection && line_->hasSelectedText() &&
               line_->selectedText() == field_->sectionText(part) && line_->selectionStart() > 0;
    }

    // A digit typed into the year, month or day, handed to the field here: when the field
    // refuses it, shows the part otherwise than typed (a 29 February of a common year as
    // the 28th, a 30 February as the 3rd), or takes a date whose other parts are not those
    // it showed (the year 2025 typed over 29 February 2024 as the 28th, the month 2 typed
    // over 31 January as the 28th), the date typed does not exist. The field then goes back
    // to the date it showed before the part was typed, the part chosen whole for the digits
    // typed next, and the clerk is told. True: the key is dealt with.
    bool typeDigit(QKeyEvent* e) {
        const QString text = e->text();
        if (text.size() != 1 || !text[0].isDigit()) return false;
        if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
        const QDateTimeEdit::Section part = field_->currentSection();
        if (!isDatePart(part)) return false;
        // Followed from a part chosen whole (by a click, Tab, a separator or the field moving
        // on), as long as the part shows what was typed into it; a cursor put between the
        // digits by the arrows is the field's alone.
        const QString partText = field_->sectionText(part);
        if (line_->hasSelectedText() && line_->selectedText() == partText) {
            part_ = part;
            typed_.clear();
            before_ = field_->date();
        } else if (part != part_ || typed_.isEmpty() || partText.toInt() != typed_.toInt()) {
            part_ = QDateTimeEdit::NoSection;
            return false;
        }
        typed_ += text;
        const QDate shown = field_->date();
        passing_ = true;
        QCoreApplication::sendEvent(field_, e);
        passing_ = false;
        // The part shows the number typed, and once it is whole the date holds it.
        const int width = part == QDateTimeEdit::YearSection ? 4 : 2;
        if (typed_.size() > width) return true;
        const int value = typed_.toInt();
        const QDate taken = field_->date();
        if (field_->sectionText(part).toInt() != value ||
            (typed_.size() == width && partOf(taken, part) != value) ||
            (taken != shown && taken != typedDate(part, value)))
            refuse(part);
        return true;
    }

    static int partOf(const QDate& date, QDateTimeEdit::Section part) {
        return part == QDateTimeEdit::YearSection    ? date.year()
               : part == QDateTimeEdit::MonthSection ? date.month()
                                                     : date.day();
    }

    // The date the field showed before the part was typed with `value` in the part, as year,
    // month and day (the date itself is invalid when there is no such day).
    std::array<int, 3> typedParts(QDateTimeEdit::Section part, int value) const {
        return {part == QDateTimeEdit::YearSection ? value : before_.year(),
                part == QDateTimeEdit::MonthSection ? value : before_.month(),
                part == QDateTimeEdit::DaySection ? value : before_.day()};
    }
    QDate typedDate(QDateTimeEdit::Section part, int value) const {
        const auto [year, month, day] = typedParts(part, value);
        return QDate(year, month, day);
    }

    // The date typed into `part` does not exist: the field shows what it showed before the
    // part was typed, with the part chosen, and the clerk is told which date that was.
    void refuse(QDateTimeEdit::Section part) {
        const auto [year, month, day] = typedParts(part, typed_.toInt());
        typed_.clear();
        field_->setDate(before_);
        field_->setSelectedSection(part);
        dlg::MsgBox(NoSuchDateMessage(year, month, day), dlg::OkOnly | dlg::Exclamation);
        if (field_->currentSection() == part) field_->setSelectedSection(part);
    }

    QObject* const fieldObject_;
    QObject* const lineObject_;
    QDateTimeEdit* field_;
    QPointer<QLineEdit> line_;
    bool passing_ = false;  // a key handed on to the field
    // The part being typed, the digits typed into it, and the date before it was typed.
    QDateTimeEdit::Section part_ = QDateTimeEdit::NoSection;
    QString typed_;
    QDate before_;
};

}  // namespace

QString NoSuchDateMessage(int year, int month, int day) {
    return QStringLiteral("没有%1年%2月%3日这个日期，请重新输入！").arg(year).arg(month).arg(day);
}

void TypeDatesAsInAPicker(QDateTimeEdit* field) {
    if (!field) return;
    auto* line = field->findChild<QLineEdit*>();
    if (!line) return;
    auto* typing = new PickerTyping(field, line);
    field->installEventFilter(typing);
    line->installEventFilter(typing);
}

}  // namespace bw
