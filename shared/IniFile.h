#pragma once

#include <QString>

#include <optional>

namespace dw {

// A plain INI file, read and written one operation at a time: each call opens the file, does its
// work and closes it, so that two programs can share the file. Section and key names match without
// regard to case; a write keeps every other line byte for byte as it was. Values are read as UTF-8
// where they are valid UTF-8 and as the Windows code page otherwise; values are written as UTF-8.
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

    // Why the file cannot serve as a settings file (it is a folder, a pipe or far too large), in words
    // for the user; empty when it can or does not exist. Reads then give their defaults and writes fail.
    QString problem() const;

    // Creates the file, the section and the key as needed. Throws dw::Error "Unable to write to <path>".
    void writeText(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);

private:
    std::optional<QString> readValue(const QString& section, const QString& key) const;

    QString path_;
};

} // namespace dw
