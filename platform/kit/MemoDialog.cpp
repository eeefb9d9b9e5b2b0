/*
 * Edits one memo field in a plain-text box: execute loads the current text and opens the dialog,
 * and accept writes the text back only when it differs from what was loaded. The field is looked
 * up again by name through the data source on each call, so if the table is inactive or the source
 * has no table, no field is found.
 */
#include "MemoDialog.h"

#include "ActionGuard.h"
#include "engine/Field.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace dw {

MemoDialog::MemoDialog(QWidget* parent) : QDialog(parent), editor_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Memo"));
    resize(420, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &MemoDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &MemoDialog::reject);
}

Field* MemoDialog::field() const
{
    Table* t = source_ ? source_->dataSet() : nullptr;
    return t && t->isActive() ? t->findField(fieldName_) : nullptr;
}

void MemoDialog::execute()
{
    Field* f = field();
    loaded_ = f ? f->asString() : QString();
    editor_->setPlainText(loaded_);
    // Without a field the box is read-only and shows empty text, and accept then only closes the
    // dialog.
    editor_->setReadOnly(!f);
    setWindowModality(Qt::WindowModal);
    open();
}

void MemoDialog::accept()
{
    Field* f = field();
    const QString text = editor_->toPlainText();
    if (f && text != loaded_) {
        const bool stored = guarded(
            [&] {
                f->table()->edit();
                f->setAsString(text);
            },
            this);
        // If entering edit or storing the text fails, the dialog stays open with the user's text
        // still in the box.
        if (!stored)
            return;
    }
    QDialog::accept();
}

} // namespace dw
