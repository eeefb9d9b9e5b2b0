#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages as text, not as arrays of code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace dw::test {

inline void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Text that Deflate shrinks well.
inline QByteArray textData(int size, int seed = 1)
{
    QByteArray out;
    int n = seed;
    while (out.size() < size)
        out +=
            QByteArray("Line ") + QByteArray::number(n++) + " of the household inventory, kitchen, 12.50\n";
    out.truncate(size);
    return out;
}

// Bytes that Deflate cannot shrink.
inline QByteArray randomData(int size, quint32 seed = 7)
{
    QRandomGenerator generator(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char(generator.bounded(256));
    return out;
}

struct ToolResult
{
    int exitCode = -1;
    QString output;
};

// Runs a program of the machine (unzip, zip, python3) and collects what it prints.
inline ToolResult runTool(const QString& program, const QStringList& arguments, const QString& directory = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(30000) || !process.waitForFinished(300000)) {
        result.output = QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// Every entry of an archive as Python's zipfile reads it, after its own test of every CRC:
// "name|compress_type|flag bits 1-2|size|unix mode" per line, or the error.
inline QStringList pythonEntries(const QString& archive)
{
    const QString script = QStringLiteral("import sys, zipfile\n"
                                          "z = zipfile.ZipFile(sys.argv[1])\n"
                                          "bad = z.testzip()\n"
                                          "if bad is not None:\n"
                                          "    print('BAD ' + bad); sys.exit(1)\n"
                                          "for i in z.infolist():\n"
                                          "    print('%s|%d|%d|%d|%o' % (i.filename, i.compress_type, "
                                          "i.flag_bits & 6, i.file_size, i.external_attr >> 16))\n");
    const ToolResult r = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive});
    if (r.exitCode != 0)
        return {QStringLiteral("ERROR: ") + r.output};
    return r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace dw::test
