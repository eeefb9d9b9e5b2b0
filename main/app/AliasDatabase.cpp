/*
 * Resolves the alias to a directory through the engine's session when the connection opens, checks
 * that the directory exists, and keeps it until close. directory() throws while not connected.
 */
#include "AliasDatabase.h"

#include "base/Error.h"
#include "engine/Session.h"

#include <QDir>
#include <QFileInfo>

void AliasDatabase::open()
{
    // Opening twice keeps the first directory.
    if (connected_)
        return;
    const QString directory = dw::Session::instance().aliasDirectory(aliasName_);
    if (!QFileInfo(directory).isDir())
        throw dw::Error(QStringLiteral("Directory not found: %1 (alias %2)")
                            .arg(QDir::toNativeSeparators(directory), aliasName_));
    directory_ = directory;
    connected_ = true;
}

void AliasDatabase::close()
{
    connected_ = false;
    directory_.clear();
}

QString AliasDatabase::directory() const
{
    if (!connected_)
        throw dw::Error(QStringLiteral("Database %1 is not connected").arg(databaseName_));
    return directory_;
}
