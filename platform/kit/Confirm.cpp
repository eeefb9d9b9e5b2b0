/*
 * Asks the delete question with OK and Cancel buttons, OK as default.
 */
#include "Confirm.h"

#include "DialogService.h"

namespace dw {

bool confirmDelete(QWidget* parent)
{
    const Answer answer = DialogService::ask(QString::fromLatin1(DeleteRecordQuestion),
                                             Button::Ok | Button::Cancel, Answer::Ok, parent);
    // Yes is also taken as agreement, though only OK and Cancel are offered.
    return answer == Answer::Ok || answer == Answer::Yes;
}

} // namespace dw
