#pragma once

#include <QDialog>

class QTextEdit;

namespace dw {

// The full window in which a formatted text is edited, with a tool bar of the formatting commands.
class RichEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RichEditDialog(QWidget* parent = nullptr);

    QTextEdit* editor() const { return editor_; }
    void setHtml(const QString& html);
    QString html() const;

private:
    QTextEdit* editor_;
};

} // namespace dw
