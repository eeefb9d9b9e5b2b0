/*
 * A fixed strip holding one tool bar of icon-only buttons, each of which runs its callback through
 * the action guard when clicked.
 */
#include "ToolBarDock.h"

#include "ActionGuard.h"

#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>

namespace dw {

ToolBarDock::ToolBarDock(QWidget* parent) : QWidget(parent), bar_(new QToolBar(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setIconSize(QSize(28, 28));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(bar_);
    // The stretch after the tool bar keeps the buttons packed at the left.
    layout->addStretch(1);
}

QToolButton* ToolBarDock::addButton(const QString& objectName, const QIcon& icon, const QString& hint,
                                    std::function<void()> onClick)
{
    auto* button = new QToolButton(bar_);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // The size is read here, so setButtonSize affects only buttons added after it; the icon is 12
    // pixels smaller each way, which gives 28 by 28 for the default 40 by 40.
    button->setFixedSize(buttonSize_);
    button->setIconSize(buttonSize_ - QSize(12, 12));
    connect(button, &QToolButton::clicked, this, [this, onClick] {
        // An empty callback makes the click do nothing.
        if (onClick)
            guarded(onClick, this);
    });
    bar_->addWidget(button);
    return button;
}

void ToolBarDock::addSeparator()
{
    bar_->addSeparator();
}

} // namespace dw
