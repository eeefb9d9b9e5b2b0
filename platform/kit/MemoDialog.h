#pragma once

#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;

namespace dw {

// A dialog that edits one memo field of the current row in a large box. OK puts the table into edit
// and stores the text (only when it changed); Cancel leaves the row alone.
class MemoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MemoDialog(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { source_ = source; }
    void setDataField(const QString& name) { fieldName_ = name; }
    QPlainTextEdit* editor() const { return editor_; }

    // Loads the field's text and shows the dialog (window-modal, not blocking).
    void execute();
    void accept() override;

private:
    Field* field() const;

    QPointer<DataSource> source_;
    QString fieldName_;
    QPlainTextEdit* editor_;
    QString loaded_;
};

} // namespace dw
