#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace cookbook {

// Where a reader of recipe files takes its lines from: a file, or lines held in memory.
class LineSource
{
public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at the end of the input. Throws dw::Error when the
    // input cannot be read.
    virtual bool readLine(QString& line) = 0;
};

// A Meal-Master file, read line by line and never held whole. A first pass counts the lines and
// finds the text's encoding: UTF-8 when the file begins with a UTF-8 byte-order mark (which is
// dropped) or is valid UTF-8 throughout, Windows-1252 otherwise. Lines end at a line feed, with a
// carriage return before it dropped. Errors name the file.
class MealMasterFile : public LineSource
{
public:
    // Characters of one line that are kept; the rest of a longer line is passed over, so that a file
    // without line ends is never held whole.
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    explicit MealMasterFile(const QString& path);

    // The first pass: opens the file, counts its lines, settles the encoding and closes it again.
    qint64 countLines();
    bool isUtf8() const { return utf8_; }

    // The second pass: opens the file afresh; readLine then gives its lines.
    void open();
    bool readLine(QString& line) override;
    void close();

private:
    [[noreturn]] void fail(const char* what) const;
    bool fill(); // reads more of the file behind what is left in the buffer; false at its end

    QString path_;
    QFile file_;
    bool utf8_ = false;
    QByteArray buffer_;
    qsizetype at_ = 0; // the first byte of the buffer not yet given out
    bool atEnd_ = false;
};

} // namespace cookbook
