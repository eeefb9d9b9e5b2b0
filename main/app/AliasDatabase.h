#pragma once

#include <QString>

// A connection to the tables by alias name: the engine's configuration maps the alias to the
// directory of the tables. Connecting fails with the engine's error when the alias is not defined or
// its directory is not there.
class AliasDatabase
{
public:
    AliasDatabase(const QString& aliasName, const QString& databaseName)
        : aliasName_(aliasName), databaseName_(databaseName)
    {
    }

    const QString& aliasName() const { return aliasName_; }
    const QString& databaseName() const { return databaseName_; }

    void open();
    void close();
    bool connected() const { return connected_; }
    // The directory of the connection; only while connected.
    QString directory() const;

private:
    QString aliasName_;
    QString databaseName_;
    QString directory_;
    bool connected_ = false;
};
