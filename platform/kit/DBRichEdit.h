#pragma once

#include "DataControl.h"
#include "RichEditDialog.h"

#include <QMarginsF>
#include <QPointer>
#include <QTextEdit>

namespace dw {

class UrlHighlighter;

// A formatted-text box on one memo or blob field. The field holds the text as an HTML document; a
// field that holds anything else (plain text from an import) shows as plain text. Typing or
// formatting puts the table into edit once, and the text reaches the field when the table asks for it
// or on leaving. The right mouse button offers the editing and formatting commands, printing with the
// given margins and the full editor window, whose caption the window gives. Web addresses are marked
// and open with Ctrl+click, unless the window switches that off.
class DBRichEdit : public QTextEdit, public DataControl
{
    Q_OBJECT
public:
    explicit DBRichEdit(QWidget* parent = nullptr);
    ~DBRichEdit() override;

    using DataControl::setReadOnly;
    void setEditorCaption(const QString& caption) { editorCaption_ = caption; }
    QString editorCaption() const { return editorCaption_; }
    void setPrintMargins(const QMarginsF& inches) { printMargins_ = inches; }
    QMarginsF printMargins() const { return printMargins_; }
    void setDetectUrls(bool on);
    bool detectsUrls() const { return highlighter_ != nullptr; }
    // The web address at a position of the text, if one is there.
    QString urlAt(int position) const;

    void updateRecord() override;
    void showField() override;

    // Opens the full editor window on the text (not blocking); OK takes its text back as a user edit.
    RichEditDialog* openFullEditor();
    RichEditDialog* fullEditor() const { return dialog_; }

    // The menu the right mouse button shows.
    QMenu* createEditMenu();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void updateReadOnly() override;

private:
    void contentChanged();
    void takeFromEditor();

    QString editorCaption_ = QStringLiteral("Edit Rich Text");
    QMarginsF printMargins_{1, 1, 1, 1};
    UrlHighlighter* highlighter_ = nullptr;
    QPointer<RichEditDialog> dialog_;
    bool loading_ = false;
};

} // namespace dw
