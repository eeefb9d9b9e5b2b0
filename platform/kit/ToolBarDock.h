#pragma once

#include <QWidget>

#include <functional>

class QToolBar;
class QToolButton;

namespace dw {

// A strip across a window that holds one tool bar of glyph buttons, each with a hint as tool tip.
class ToolBarDock : public QWidget
{
    Q_OBJECT
public:
    explicit ToolBarDock(QWidget* parent = nullptr);

    QToolBar* toolBar() const { return bar_; }
    void setButtonSize(const QSize& size) { buttonSize_ = size; }
    QToolButton* addButton(const QString& objectName, const QIcon& icon, const QString& hint,
                           std::function<void()> onClick);
    void addSeparator();

private:
    QToolBar* bar_;
    QSize buttonSize_{40, 40};
};

} // namespace dw
