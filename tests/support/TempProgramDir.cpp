/*
 * Sets up and tears down a program directory for one test. The constructor points the engine
 * variable at a configuration file inside the temporary directory and replaces the shared Session
 * with one over that file. openDataModule registers the alias, then builds the module, and the
 * destructor closes the module before restoring the earlier variable.
 */
#include "TempProgramDir.h"

#include "MakeDB.h"
#include "dmDwell.h"
#include "engine/Session.h"

#include <QDir>

namespace dw::test {

TempProgramDir::TempProgramDir(bool createTables)
{
    previousConfig_ = qgetenv("DWELL_ENGINE_CONFIG");
    qputenv("DWELL_ENGINE_CONFIG", engineConfigPath().toUtf8());
    Session::instance() = Session(engineConfigPath());
    if (createTables)
        schema::createMissingTables(path());
}

TempProgramDir::~TempProgramDir()
{
    // The destructor body runs before the members are destroyed, so the module closes while dir_
    // and its tables still exist.
    closeDataModule();
    qputenv("DWELL_ENGINE_CONFIG", previousConfig_);
}

QString TempProgramDir::path() const
{
    return QDir(dir_.path()).absolutePath() + QLatin1Char('/');
}

QString TempProgramDir::filePath(const QString& name) const
{
    return path() + name;
}

QString TempProgramDir::engineConfigPath() const
{
    return filePath(QStringLiteral("engine-config.ini"));
}

void TempProgramDir::registerAlias()
{
    Session& session = Session::instance();
    if (!session.isAlias(QString::fromLatin1(TdataMod::AliasName))) {
        session.addStandardAlias(QString::fromLatin1(TdataMod::AliasName), path(), QStringLiteral("PARADOX"));
        session.saveConfigFile();
    }
}

TdataMod& TempProgramDir::openDataModule()
{
    closeDataModule();
    registerAlias();
    module_ = std::make_unique<TdataMod>(path());
    dataMod = module_.get();
    module_->DataModuleCreate();
    return *module_;
}

void TempProgramDir::closeDataModule()
{
    // The global pointer is cleared only if it still points at this module, so a module installed
    // elsewhere is left in place.
    if (dataMod == module_.get())
        dataMod = nullptr;
    module_.reset();
}

} // namespace dw::test
