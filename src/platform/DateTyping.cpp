#include "platform/DateTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace bw {

namespace {

class PickerTyping : public QObject {
public:
    PickerTyping(QDateTimeEdit* field, QLineEdit* line)
        : QObject(field), field_(field), line_(line) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == line_ && e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // The click has put the cursor into a part; once the field has taken it, the part
            // is chosen whole (a drag that chose text keeps its choice).
            QTimer::singleShot(0, field_, [field = field_, line = line_] {
                if (field && line && field->hasFocus() && !line->hasSelectedText())
                    field->setSelectedSection(field->currentSection());
            });
        } else if (watched == field_ && e->type() == QEvent::KeyPress) {
            return separatorAfterFullPart(static_cast<QKeyEvent*>(e));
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

    QDateTimeEdit* field_;
    QPointer<QLineEdit> line_;
};

}  // namespace

void TypeDatesAsInAPicker(QDateTimeEdit* field) {
    if (!field) return;
    auto* line = field->findChild<QLineEdit*>();
    if (!line) return;
    auto* typing = new PickerTyping(field, line);
    field->installEventFilter(typing);
    line->installEventFilter(typing);
}

}  // namespace bw
