#pragma once

#include "kit/ActionGuard.h"

#include <QList>
#include <QWidget>

#include <functional>

class TdataMod;

// Creates the program's windows and its data module once, in the order they are asked for, and
// frees them in the opposite order when it ends. A window's constructor lays out its controls; its
// creation handler `FormCreate`, when it has one, runs right after inside the action guard, so that an
// error there is shown, ends only that handler, and start-up goes on with the next window. A window
// created before the data module binds its controls to it (its `linkDataModule`, when it has one)
// once the data module has been created. The first window created becomes the main window: closing
// it ends the message loop.
class FormCreation
{
public:
    FormCreation() = default;
    ~FormCreation();
    FormCreation(const FormCreation&) = delete;
    FormCreation& operator=(const FormCreation&) = delete;

    template <class T> void form(T*& instance)
    {
        instance = nullptr;
        dw::guarded([&instance] { instance = new T(); });
        if (!instance)
            return;
        adopt(instance, [&instance] { instance = nullptr; });
        if constexpr (requires { instance->FormCreate(); })
            dw::guarded([instance] { instance->FormCreate(); });
        if constexpr (requires { instance->linkDataModule(); })
            if (!dataModuleCreated_)
                pendingLinks_.append([&instance] {
                    if (instance)
                        instance->linkDataModule();
                });
    }

    // The data module: builds its tables and runs DataModuleCreate, which opens them; then the
    // windows created before it bind to it.
    void dataModule(const QString& programDirectory);

    QWidget* mainWindow() const { return mainWindow_; }
    // Every window created, in the order of creation.
    QList<QWidget*> windows() const;

private:
    void adopt(QObject* object, std::function<void()> forget);

    QWidget* mainWindow_ = nullptr;
    QList<QPair<QObject*, std::function<void()>>> created_;
    QList<std::function<void()>> pendingLinks_;
    bool dataModuleCreated_ = false;
};

// Creates every window of DWELL and its data module in the order of the program's start-up: the
// main window first and the data module tenth, so that the nine windows before it are created while
// the tables are still closed. The main window keeps dwell.ini in `programDirectory`.
void createForms(FormCreation& create, const QString& programDirectory);
