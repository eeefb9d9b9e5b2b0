#pragma once

#include <QString>

namespace dw {

// A plain INI file, read and written one operation at a time: each call opens the file, does its
// work and closes it, so that two programs can share the file. Section and key names match without
// regard to case; a write keeps every other line exactly as it was.
class IniFile
{
public:
    explicit IniFile(const QString& path) : path_(path) {}
    const QString& path() const { return path_; }

    // The stored text as an integer; "0x"/"0X" followed by digits reads as hexadecimal. A missing key,
    // or a text that is not an integer, gives the default.
    qint64 readInteger(const QString& section, const QString& key, qint64 defaultValue) const;
    // The stored text; the default only when the key is missing (an empty value stays empty).
    QString readText(const QString& section, const QString& key, const QString& defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Creates the file, the section and the key as needed. Throws dw::Error "Unable to write to <path>".
    void writeText(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);

private:
    QString path_;
};

} // namespace dw
