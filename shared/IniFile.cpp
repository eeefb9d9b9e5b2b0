#include "IniFile.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace dw {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one, and reading it would only
// cost memory.
constexpr qint64 SizeLimit = 1024 * 1024;

// One line as it is stored: its bytes and the line end that followed them (empty after the last line).
// Lines that are not written are put back exactly as they were, whatever their encoding.
struct Line
{
    QByteArray text;
    QByteArray end;
};

struct Lines
{
    QList<Line> lines;
    QByteArray newline = "\r\n"; // for lines that are added
};

// Text of the file: UTF-8 where the bytes are valid UTF-8, otherwise the Windows code page that files
// written by older programs and by hand on Windows use.
QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? windows(bytes) : QString::fromLatin1(bytes);
}

Lines splitLines(const QByteArray& bytes)
{
    Lines out;
    bool sawLf = false, sawCrLf = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        qsizetype endLength = 1;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            endLength = 2;
            sawCrLf = true;
        } else if (c == '\n') {
            sawLf = true;
        }
        out.lines.append({bytes.mid(start, i - start), bytes.mid(i, endLength)});
        i += endLength - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        out.lines.append({bytes.mid(start), QByteArray()});
    if (sawLf && !sawCrLf)
        out.newline = "\n";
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

Location locate(const QList<Line>& lines, const QString& section, const QString& key)
{
    Location at;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = decoded(lines[i].text);
        if (const auto name = sectionName(line)) {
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
        if (!line.trimmed().isEmpty())
            at.lastLineOfSection = i;
        const auto k = keyName(line);
        if (at.keyLine < 0 && k && k->compare(key, Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    return at;
}

} // namespace

QString IniFile::problem() const
{
    const QFileInfo info(path_);
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString where = QDir::toNativeSeparators(path_);
    if (!info.isFile())
        return QStringLiteral(
                   "The settings file %1 is not a regular file, so its settings cannot be read; the "
                   "defaults are used.")
            .arg(where);
    if (info.size() > SizeLimit)
        return QStringLiteral("The settings file %1 is %2 MB, far too large for a settings file, so its "
                              "settings cannot be read; the defaults are used.")
            .arg(where)
            .arg(double(info.size()) / (1024.0 * 1024.0), 0, 'f', 1);
    return {};
}

// The file's lines, or nothing when it is missing, unreadable or no settings file (see problem()).
static std::optional<Lines> readLines(const QString& path, const QString& problem)
{
    // Only a regular file is opened: a pipe of that name would block the program for good.
    if (!problem.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitLines(file.read(SizeLimit + 1));
}

std::optional<QString> IniFile::readValue(const QString& section, const QString& key) const
{
    const std::optional<Lines> file = readLines(path_, problem());
    if (!file)
        return std::nullopt;
    const Location at = locate(file->lines, section, key);
    if (at.keyLine < 0)
        return std::nullopt;
    const QString line = decoded(file->lines[at.keyLine].text);
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return readValue(section, key).has_value();
}

QString IniFile::readText(const QString& section, const QString& key, const QString& defaultValue) const
{
    return readValue(section, key).value_or(defaultValue);
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 defaultValue) const
{
    const auto text = readValue(section, key);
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
    const QString unusable = problem();
    const auto failed = [this](const QString& reason) {
        QString text = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path_));
        if (!reason.isEmpty())
            text += QStringLiteral(": ") + reason;
        return Error(text);
    };
    if (!unusable.isEmpty())
        throw failed(QFileInfo(path_).isFile() ? QStringLiteral("it is far too large for a settings file")
                                               : QStringLiteral("it is not a regular file"));
    Lines file = readLines(path_, unusable).value_or(Lines{});
    const Location at = locate(file.lines, section, key);
    if (!file.lines.isEmpty() && file.lines.last().end.isEmpty())
        file.lines.last().end = file.newline;
    if (at.keyLine >= 0) {
        QByteArray& old = file.lines[at.keyLine].text;
        old = old.left(old.indexOf('=')) + '=' + value.toUtf8();
    } else {
        const Line entry{(key + QLatin1Char('=') + value).toUtf8(), file.newline};
        if (at.sectionLine >= 0) {
            file.lines.insert(at.lastLineOfSection + 1, entry);
        } else {
            if (!file.lines.isEmpty() && !decoded(file.lines.last().text).trimmed().isEmpty())
                file.lines.append({QByteArray(), file.newline});
            file.lines.append({(QLatin1Char('[') + section + QLatin1Char(']')).toUtf8(), file.newline});
            file.lines.append(entry);
        }
    }
    QByteArray bytes;
    for (const Line& line : std::as_const(file.lines))
        bytes += line.text + line.end;
    // Written whole under a temporary name and put in place at once, so a failed write loses nothing.
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw failed(QString());
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeText(section, key, QString::number(value));
}

} // namespace dw
