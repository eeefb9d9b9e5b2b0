#include "RecordWindow.h"

#include "DialogService.h"
#include "engine/Table.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace dw {

RecordWindow::RecordWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

bool RecordWindow::closeQuery(const QList<CloseQuestion>& questions, CloseDecision decision)
{
    bool lastWasCancel = false;
    bool anyCancel = false;
    for (const CloseQuestion& q : questions) {
        // Each test sees the table as the answers before it left it.
        if (!q.table || !q.table->isEditing())
            continue;
        const Answer answer =
            DialogService::ask(q.question, Button::Yes | Button::No | Button::Cancel, Answer::Yes, this);
        switch (answer) {
        case Answer::Yes:
            if (!guarded([&q] { q.table->post(); }, this))
                return false;
            lastWasCancel = false;
            break;
        case Answer::No:
            if (!guarded([&q] { q.table->cancel(); }, this))
                return false;
            lastWasCancel = false;
            break;
        default:
            lastWasCancel = true;
            anyCancel = true;
            break;
        }
    }
    return decision == CloseDecision::LastAnswer ? !lastWasCancel : !anyCancel;
}

void RecordWindow::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    // A post that the engine refuses is reported and keeps the window open with the edits pending.
    guarded([&] { mayClose = FormCloseQuery(); }, this);
    event->setAccepted(mayClose);
}

void RecordWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the window only when the control with the focus left them alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            if (cancelButton_)
                cancelButton_->click();
            else
                close();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // A focused button is pressed itself, as in a dialog; otherwise the default button.
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QPushButton* target = focused ? focused : defaultButton_.data();
            if (target && target->isEnabled()) {
                target->click();
                event->accept();
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace dw
