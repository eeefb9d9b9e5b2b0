#include "FormCreation.h"

#include "dmDwell.h"

FormCreation::~FormCreation()
{
    while (!created_.isEmpty()) {
        auto [object, forget] = created_.takeLast();
        forget();
        delete object;
    }
}

void FormCreation::adopt(QObject* object, std::function<void()> forget)
{
    created_.append({object, std::move(forget)});
    auto* window = qobject_cast<QWidget*>(object);
    if (!window)
        return;
    if (!mainWindow_)
        mainWindow_ = window;
    else
        window->setAttribute(Qt::WA_QuitOnClose, false); // only the main window's closing ends the run
}

void FormCreation::dataModule(const QString& programDirectory)
{
    dataMod = nullptr;
    dw::guarded([&programDirectory] { dataMod = new TdataMod(programDirectory); });
    if (!dataMod)
        return;
    adopt(dataMod, [] { dataMod = nullptr; });
    dw::guarded([] { dataMod->DataModuleCreate(); });
}
