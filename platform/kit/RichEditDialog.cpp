/*
 * A dialog for editing formatted text: a tool bar of the shared formatting commands above a text
 * box, and OK and Cancel buttons that accept or reject it.
 */
#include "RichEditDialog.h"

#include "RichTextTools.h"

#include <QDialogButtonBox>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace dw {

RichEditDialog::RichEditDialog(QWidget* parent) : QDialog(parent), editor_(new QTextEdit(this))
{
    resize(640, 480);
    editor_->setObjectName(QStringLiteral("richEditor"));
    auto* bar = new QToolBar(this);
    richtext::addFormatCommands(editor_, bar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    // The stretch factor gives the text box all the height that the tool bar and the buttons
    // leave.
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void RichEditDialog::setHtml(const QString& html)
{
    editor_->setHtml(html);
    // Loading text counts as no change, so the document's modified flag afterwards shows whether
    // the user edited it.
    editor_->document()->setModified(false);
}

QString RichEditDialog::html() const
{
    return editor_->toHtml();
}

} // namespace dw
