#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace cookbook {

// Turns text into Windows-1252 bytes, the code page of Meal-Master files. A character that code page
// lacks is written as the nearest text it has: its letters without their accents (by Unicode's
// compatibility decomposition, so "ō" gives "o" and "ﬁ" gives "fi"), the ASCII form of the few dashes,
// quotes and slashes that Windows-1252 does not hold, and "?" for anything else.
//
// The encoder also follows whether the bytes given out so far would pass for UTF-8: the import reads
// a file that is valid UTF-8 throughout as UTF-8, so a writer whose output holds bytes above 127 and
// still passes must add one byte that does not (see needsNonUtf8Mark()).
class Windows1252Encoder
{
public:
    // Appends the bytes of `text` to `out`.
    void append(QStringView text, QByteArray& out);
    QByteArray encode(QStringView text)
    {
        QByteArray out;
        append(text, out);
        return out;
    }

    // The text with every character that Windows-1252 lacks replaced by its nearest text: what the
    // text reads back as. Layouts measure this, since a replacement can be longer than the character.
    static QString nearestText(const QString& text);

    // True when the bytes given out so far hold a byte above 127 and are valid UTF-8 all the same.
    bool needsNonUtf8Mark() const { return highBytes_ && utf8Valid_ && utf8Need_ == 0; }
    // A byte that no UTF-8 text holds and Windows-1252 reads as a no-break space.
    static constexpr char NonUtf8Mark = '\xA0';

private:
    void appendCode(int code, QByteArray& out);
    static void appendNearest(char32_t character, QString& out);
    void follow(unsigned char byte);

    bool highBytes_ = false;
    bool utf8Valid_ = true;
    int utf8Need_ = 0;
    unsigned char utf8Low_ = 0x80, utf8High_ = 0xBF;
};

} // namespace cookbook
