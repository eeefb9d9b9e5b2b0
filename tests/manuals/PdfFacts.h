#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What the tests can tell of a PDF file without a PDF reader: Qt writes one "/Type /Page" line per
// page object and one "/Subtype /Image" per embedded picture.
struct PdfFacts
{
    QByteArray bytes;

    static PdfFacts read(const QString& path)
    {
        QFile file(path);
        return {file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()};
    }

    bool looksComplete() const { return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"); }
    qsizetype pages() const { return bytes.count("/Type /Page\n"); }
    qsizetype pictures() const { return bytes.count("/Subtype /Image"); }
};
