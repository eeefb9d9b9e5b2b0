/*
 * Keeps the engine's aliases and configuration parameters in memory; reload() fills them from an
 * INI file and saveConfigFile() writes them all back. Groups named with the alias prefix become
 * aliases, and groups named with the config prefix become parameter paths. Lookups use upper-cased
 * names and normalized paths, while each stored pair keeps its original spelling for writing.
 * Changes made through the add, modify and set calls exist only in memory until they are saved.
 */
#include "Session.h"

#include "base/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace dw {

namespace {
const QString AliasGroupPrefix = QStringLiteral("Alias ");
const QString ParamGroupPrefix = QStringLiteral("Config ");
} // namespace

Session& Session::instance()
{
    // The function-local static is built on the first call with the default path, so the file is
    // read at that point.
    static Session session(defaultConfigPath());
    return session;
}

QString Session::defaultConfigPath()
{
    const QString fromEnvironment = qEnvironmentVariable("DWELL_ENGINE_CONFIG");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Dwellkeeper/engine.ini"));
}

Session::Session(const QString& configPath) : path_(configPath)
{
    reload();
}

QString Session::normalPath(const QString& path)
{
    // Makes paths compare equal whatever their case, slash style or leading backslash; '|' is
    // accepted because saveConfigFile writes backslashes as '|' in group names. For example,
    // 'system/init' becomes '\SYSTEM\INIT'.
    QString p = path.trimmed().toUpper();
    p.replace(QLatin1Char('/'), QLatin1Char('\\')).replace(QLatin1Char('|'), QLatin1Char('\\'));
    if (!p.startsWith(QLatin1Char('\\')))
        p.prepend(QLatin1Char('\\'));
    return p;
}

void Session::reload()
{
    // Clears first, so unsaved changes are dropped even when the file does not exist.
    aliases_.clear();
    aliasSpelling_.clear();
    params_.clear();
    if (!QFileInfo::exists(path_))
        return;
    QSettings file(path_, QSettings::IniFormat);
    for (const QString& group : file.childGroups()) {
        file.beginGroup(group);
        const QStringList keys = file.childKeys();
        if (group.startsWith(AliasGroupPrefix)) {
            const QString name = group.mid(AliasGroupPrefix.size());
            // The spelling map keeps the name as written, for aliasNames() and for the group name
            // on save.
            aliasSpelling_[name.toUpper()] = name;
            auto& entry = aliases_[name.toUpper()];
            for (const QString& key : keys)
                entry[key.toUpper()] = {key, file.value(key).toString()};
        } else if (group.startsWith(ParamGroupPrefix)) {
            // The path after the prefix is normalized, which turns '|' back into backslashes:
            // group 'Config |SYSTEM|INIT' gives the key '\SYSTEM\INIT'.
            auto& entry = params_[normalPath(group.mid(ParamGroupPrefix.size()))];
            for (const QString& key : keys)
                entry[key.toUpper()] = {key, file.value(key).toString()};
        }
        file.endGroup();
    }
}

bool Session::isAlias(const QString& name) const
{
    return aliases_.contains(name.toUpper());
}

QStringList Session::aliasNames() const
{
    return aliasSpelling_.values();
}

void Session::addStandardAlias(const QString& name, const QString& path, const QString& driver)
{
    if (isAlias(name))
        throw Error(QStringLiteral("Alias %1 already exists").arg(name));
    aliasSpelling_[name.toUpper()] = name;
    auto& entry = aliases_[name.toUpper()];
    entry[QStringLiteral("PATH")] = {QStringLiteral("PATH"), path};
    entry[QStringLiteral("TYPE")] = {QStringLiteral("TYPE"), driver};
}

void Session::modifyAlias(const QString& name, const QStringList& parameters)
{
    if (!isAlias(name))
        throw Error(QStringLiteral("Unknown alias: %1").arg(name));
    auto& entry = aliases_[name.toUpper()];
    for (const QString& line : parameters) {
        // The test eq <= 0 rejects both a line without '=' (index -1) and one with an empty name
        // ('=x' gives 0).
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw Error(QStringLiteral("Invalid alias parameter: %1").arg(line));
        const QString key = line.left(eq).trimmed();
        // Keys not named in parameters keep their values, and the value after '=' is stored
        // untrimmed.
        entry[key.toUpper()] = {key, line.mid(eq + 1)};
    }
}

QString Session::aliasParameter(const QString& alias, const QString& parameter) const
{
    // An unknown alias or parameter yields an empty string, not an error.
    return aliases_.value(alias.toUpper()).value(parameter.toUpper()).second;
}

QString Session::aliasDirectory(const QString& name) const
{
    if (!isAlias(name))
        throw Error(QStringLiteral("Unknown database: %1").arg(name));
    return aliasParameter(name, QStringLiteral("PATH"));
}

QMap<QString, QString> Session::configParameters(const QString& path) const
{
    QMap<QString, QString> out;
    // The result is keyed by the stored spelling, not by the upper-case key.
    const auto entry = params_.value(normalPath(path));
    for (auto it = entry.cbegin(); it != entry.cend(); ++it)
        out.insert(it->first, it->second);
    return out;
}

bool Session::hasConfigParameter(const QString& path, const QString& name) const
{
    return params_.value(normalPath(path)).contains(name.toUpper());
}

QString Session::configParameter(const QString& path, const QString& name) const
{
    return params_.value(normalPath(path)).value(name.toUpper()).second;
}

void Session::setConfigParameter(const QString& path, const QString& name, const QString& value)
{
    params_[normalPath(path)][name.toUpper()] = {name, value};
}

void Session::saveConfigFile()
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings file(path_, QSettings::IniFormat);
    // The file is cleared and rewritten in full, so groups removed from memory disappear from it
    // as well.
    file.clear();
    for (auto alias = aliases_.cbegin(); alias != aliases_.cend(); ++alias) {
        file.beginGroup(AliasGroupPrefix + aliasSpelling_.value(alias.key(), alias.key()));
        for (const auto& [key, value] : *alias)
            file.setValue(key, value);
        file.endGroup();
    }
    for (auto group = params_.cbegin(); group != params_.cend(); ++group) {
        // Backslashes are written as '|' in the group name, and reload() turns them back.
        file.beginGroup(ParamGroupPrefix + QString(group.key()).replace(QLatin1Char('\\'), QLatin1Char('|')));
        for (const auto& [key, value] : *group)
            file.setValue(key, value);
        file.endGroup();
    }
    file.sync();
    // sync() flushes before status() is read, so a failed write surfaces here as an Error.
    if (file.status() != QSettings::NoError)
        throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path_)));
}

} // namespace dw
