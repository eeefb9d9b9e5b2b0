#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: a fixed dialog centred on the screen without system buttons, shown modally by the
// main window's "&About..." and destroyed after it closes.
class TFAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QPushButton* OKButton;
};
