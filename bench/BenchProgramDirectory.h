#pragma once

#include "MakeDB.h"
#include "dmDwell.h"
#include "engine/Session.h"

#include <QDir>
#include <QTemporaryDir>

// A program directory of the benchmark's own, with an engine configuration no user shares: made before
// the application object, whose platform and configuration it chooses; `createTables` then makes the
// thirty tables, and `registerAlias` makes the next start a later run, so that no first-run message
// stops it.
class BenchProgramDirectory
{
public:
    BenchProgramDirectory()
        : path(QDir(dir.path()).absolutePath() + QLatin1Char('/')),
          config(path + QStringLiteral("engine-config.ini"))
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("DWELL_ENGINE_CONFIG", config.toUtf8());
    }

    void createTables() const
    {
        dw::Session::instance() = dw::Session(config);
        dw::schema::createMissingTables(path);
    }

    void registerAlias() const
    {
        dw::Session::instance().addStandardAlias(QString::fromLatin1(TdataMod::AliasName), path,
                                                 QStringLiteral("PARADOX"));
        dw::Session::instance().saveConfigFile();
    }

    QTemporaryDir dir;
    const QString path;   // ends in a separator
    const QString config; // the engine's configuration file
};
