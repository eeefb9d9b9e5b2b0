#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace dw {

// The engine's configuration store: named aliases that map to data directories, and configuration
// parameters by path ("\SYSTEM\INIT" holds "LOCAL SHARE"; "\STRUCTURE CHECKER" holds "DLLPath").
// It lives in an INI file of its own: the file named by DWELL_ENGINE_CONFIG, else one in the user's
// configuration folder. Changes stay in memory until saveConfigFile().
class Session
{
public:
    static Session& instance();
    static QString defaultConfigPath();

    explicit Session(const QString& configPath);
    const QString& configPath() const { return path_; }
    void reload(); // re-reads the file, dropping unsaved changes

    bool isAlias(const QString& name) const;
    QStringList aliasNames() const;
    void addStandardAlias(const QString& name, const QString& path, const QString& driver);
    // Replaces the alias's parameters by the given "NAME=value" lines.
    void modifyAlias(const QString& name, const QStringList& parameters);
    QString aliasParameter(const QString& alias, const QString& parameter) const;
    // The directory an alias points at; throws when the alias is not defined.
    QString aliasDirectory(const QString& name) const;

    // Parameters of a configuration path such as "\SYSTEM\INIT" or "\DRIVERS\PARADOX\INIT".
    QMap<QString, QString> configParameters(const QString& path) const;
    bool hasConfigParameter(const QString& path, const QString& name) const;
    QString configParameter(const QString& path, const QString& name) const;
    void setConfigParameter(const QString& path, const QString& name, const QString& value);

    void saveConfigFile();

    static constexpr const char* SystemInit = "\\SYSTEM\\INIT";
    static constexpr const char* LocalShare = "LOCAL SHARE";
    static constexpr const char* StructureChecker = "\\STRUCTURE CHECKER";
    static constexpr const char* DllPath = "DLLPath";

private:
    static QString normalPath(const QString& path);

    QString path_;
    // alias name (upper case) -> parameter name (upper case) -> (spelling, value)
    QMap<QString, QMap<QString, QPair<QString, QString>>> aliases_;
    QMap<QString, QString> aliasSpelling_;
    // config path -> parameter name (upper case) -> (spelling, value)
    QMap<QString, QMap<QString, QPair<QString, QString>>> params_;
};

} // namespace dw
