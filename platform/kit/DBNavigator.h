#pragma once

#include "engine/DataSource.h"
#include "engine/Table.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QGridLayout;
class QToolButton;

namespace dw {

enum class NavButton {
    First,
    Prior,
    Next,
    Last,
    PriorTen,
    NextTen,
    Insert,
    Delete,
    Edit,
    Post,
    Cancel,
    Refresh
};

// A row of buttons that move through, change and refresh the table of one data source, plus custom
// buttons with their own handlers. The moving buttons repeat while held: first after 500 ms, then
// every 100 ms. Buttons are named after the navigator and their kind ("dbNavPost"); custom buttons
// carry the names they are given. Buttons share the bar's width unless given a fixed size.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RepeatDelay = 500;
    static constexpr int RepeatInterval = 100;

    explicit DBNavigator(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }

    void setButtons(const QList<NavButton>& kinds);
    QList<NavButton> buttons() const;
    QToolButton* button(NavButton kind) const;
    QToolButton* addCustomButton(const QString& objectName, const QIcon& icon, const QString& hint,
                                 std::function<void()> onClick);

    // A fixed size for every button; an empty size lets them share the bar.
    void setButtonSize(const QSize& size);
    // Lays the buttons out in this many columns (0: all in one row).
    void setColumnCount(int columns);
    void setConfirmDelete(bool confirm) { askBeforeDelete_ = confirm; }

    // Runs before the standard action of a pressed button; throwing stops the action.
    void setBeforeAction(std::function<void(NavButton)> handler) { beforeAction_ = std::move(handler); }

    // What pressing the button does, whether or not it is shown or enabled; throws the engine's errors.
    void btnClick(NavButton kind);

    static QString hint(NavButton kind);
    static QString kindName(NavButton kind);

signals:
    void clicked(dw::NavButton kind); // after the action ran through

private:
    struct Entry
    {
        QToolButton* button = nullptr;
        bool custom = false;
        NavButton kind = NavButton::First;
    };

    QToolButton* makeButton(const QIcon& icon, const QString& hint);
    void pressed(NavButton kind);
    void relayout();
    void renameButtons();
    void updateButtons();

    QPointer<DataSource> source_;
    QList<Entry> entries_;
    QGridLayout* layout_;
    QSize buttonSize_;
    int columns_ = 0;
    bool askBeforeDelete_ = true;
    std::function<void(NavButton)> beforeAction_;
};

} // namespace dw
