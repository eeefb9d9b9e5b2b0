#include "IniFile.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace dw {

namespace {

struct Lines
{
    QStringList lines;
    QString newline = QStringLiteral("\r\n");
};

Lines readLines(const QString& path)
{
    Lines out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    const QString text = QString::fromUtf8(file.readAll());
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        out.newline = QStringLiteral("\n");
    out.lines = text.split(QLatin1Char('\n'));
    for (QString& line : out.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!out.lines.isEmpty() && out.lines.last().isEmpty())
        out.lines.removeLast();
    return out;
}

std::optional<QString> sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// The key of a "Key=Value" line, or nothing for comments and other lines.
std::optional<QString> keyName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

struct Location
{
    int sectionLine = -1; // the header of the first matching section
    int lastLineOfSection = -1;
    int keyLine = -1;
};

Location locate(const QStringList& lines, const QString& section, const QString& key)
{
    Location at;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (at.sectionLine >= 0 && inSection && at.keyLine >= 0)
                break;
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && at.sectionLine < 0) {
                at.sectionLine = i;
                at.lastLineOfSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            at.lastLineOfSection = i;
        const auto k = keyName(lines[i]);
        if (at.keyLine < 0 && k && k->compare(key, Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    return at;
}

std::optional<QString> readValue(const QString& path, const QString& section, const QString& key)
{
    const Lines file = readLines(path);
    const Location at = locate(file.lines, section, key);
    if (at.keyLine < 0)
        return std::nullopt;
    const QString& line = file.lines[at.keyLine];
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return readValue(path_, section, key).has_value();
}

QString IniFile::readText(const QString& section, const QString& key, const QString& defaultValue) const
{
    return readValue(path_, section, key).value_or(defaultValue);
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 defaultValue) const
{
    const auto text = readValue(path_, section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    qint64 value = 0;
    if (text->size() > 2 && (text->startsWith(QLatin1String("0x")) || text->startsWith(QLatin1String("0X"))))
        value = text->mid(2).toLongLong(&ok, 16);
    else
        value = text->toLongLong(&ok, 10);
    return ok ? value : defaultValue;
}

void IniFile::writeText(const QString& section, const QString& key, const QString& value)
{
    Lines file = readLines(path_);
    const Location at = locate(file.lines, section, key);
    const QString entry = key + QLatin1Char('=') + value;
    if (at.keyLine >= 0) {
        const QString& old = file.lines[at.keyLine];
        file.lines[at.keyLine] = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
    } else if (at.sectionLine >= 0) {
        file.lines.insert(at.lastLineOfSection + 1, entry);
    } else {
        if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty())
            file.lines.append(QString());
        file.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        file.lines.append(entry);
    }
    // Written whole under a temporary name and put in place at once, so a failed write loses nothing.
    QSaveFile out(path_);
    const QByteArray bytes = (file.lines.join(file.newline) + file.newline).toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path_)));
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeText(section, key, QString::number(value));
}

} // namespace dw
