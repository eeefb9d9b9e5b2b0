/*
 * Tests CsvReader and CsvWriter through in-memory buffers. readAll collects every record a byte
 * string holds, and readError runs the reader to the end and returns the message of the Error it
 * throws. Table-driven cases cover line ends, quoting and UTF-8, and error cases check that each
 * message names its line. Further tests cover the limits on field size and field count, the
 * writer's quoting, byte order mark and CRLF, a round trip from writer to reader, and a device
 * that refuses writes.
 */
#include "base/CsvReader.h"
#include "base/CsvWriter.h"
#include "base/Error.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <ostream>

using namespace dw;

namespace {

// When lines is given, it receives each record's recordLine in step with the records, so both
// lists have the same length.
QList<QStringList> readAll(const QByteArray& bytes, QList<qint64>* lines = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    QList<QStringList> records;
    QStringList fields;
    // readRecord returns false once the input is used up, so an empty input yields no records
    // rather than one empty record.
    while (reader.readRecord(fields)) {
        records << fields;
        if (lines)
            *lines << reader.recordLine();
    }
    return records;
}

// The error text the reader gives for the bytes; empty when they read without one.
QString readError(const QByteArray& bytes, qsizetype maxField = CsvReader::DefaultMaxFieldBytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    // The default is the reader's own limit; a small maxField lets a test reach the limit with a
    // short input.
    reader.setMaxFieldBytes(maxField);
    QStringList fields;
    try {
        while (reader.readRecord(fields)) {
        }
    } catch (const Error& e) {
        return e.message();
    }
    return {};
}

struct ReadCase
{
    const char* name;
    QByteArray input;
    QList<QStringList> records;
};

// Lets gtest print a failing case by its name instead of dumping the raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class CsvReadTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CsvReadTest, ReadsRecords)
{
    EXPECT_EQ(readAll(GetParam().input), GetParam().records);
}

// The name generator turns each case's name into the test name, so names must stay unique and use
// only letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Csv, CsvReadTest,
    ::testing::Values(ReadCase{"plain", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
                      ReadCase{"lastLineWithoutEnd", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
                      ReadCase{"lineFeedsOnly", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
                      ReadCase{"carriageReturnsOnly", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
                      ReadCase{"byteOrderMarkDropped", "\xEF\xBB\xBFName\r\nx\r\n", {{"Name"}, {"x"}}},
                      ReadCase{"emptyFields", ",,\r\na,,\r\n", {{"", "", ""}, {"a", "", ""}}},
                      ReadCase{"emptyLinesSkipped", "a\r\n\r\n\nb\r\n", {{"a"}, {"b"}}},
                      ReadCase{"quotedComma", "\"a,b\",c\r\n", {{"a,b", "c"}}},
                      ReadCase{"doubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\r\n", {{"say \"hi\"", "\""}}},
                      ReadCase{
                          "quotedLineBreaks", "\"one\r\ntwo\nthree\",x\r\n", {{"one\r\ntwo\nthree", "x"}}},
                      ReadCase{"emptyQuoted", "\"\",\"\"\r\n", {{"", ""}}},
                      ReadCase{"spacesKept", " a , b \r\n", {{" a ", " b "}}},
                      ReadCase{"utf8",
                               "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\xE2\x82\xAC,\xF0\x9F\x8D\xB0\r\n",
                               {{QString::fromUtf8("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\xE2\x82\xAC"),
                                 QString::fromUtf8("\xF0\x9F\x8D\xB0")}}},
                      ReadCase{"empty", "", {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(Csv, RecordLinesCountLineBreaksInsideFields)
{
    QList<qint64> lines;
    readAll("h\r\n\"a\r\nb\nc\"\r\n\r\nnext\r\n", &lines);
    EXPECT_EQ(lines, (QList<qint64>{1, 2, 6}));
}

struct ErrorCase
{
    const char* name;
    QByteArray input;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

class CsvErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(CsvErrorTest, NamesTheLine)
{
    EXPECT_EQ(readError(GetParam().input), QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvErrorTest,
    ::testing::Values(
        ErrorCase{"unclosedQuote", "a\r\nb\r\n\"never\r\nclosed\r\n",
                  "Line 3: a quoted field that begins on this line is not closed"},
        ErrorCase{"quoteInUnquoted", "a\r\nsay \"hi\"\r\n",
                  "Line 2: a quotation mark inside a field that does not begin with one"},
        ErrorCase{"textAfterClosingQuote", "a\r\n\"x\"y\r\n",
                  "Line 2: text follows the closing quotation mark of a field"},
        ErrorCase{"loneContinuationByte", "a\r\nb\x80\r\n",
                  "Line 2: the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."},
        ErrorCase{"windows1252", "a\r\nCr\xE8me\r\n",
                  "Line 2: the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."},
        ErrorCase{"overlong", "a\r\n\xC0\xAF\r\n",
                  "Line 2: the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."},
        ErrorCase{"surrogate", "a\r\n\xED\xA0\x80\r\n",
                  "Line 2: the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."},
        ErrorCase{"truncatedAtEnd", "a\r\n\xE2\x82",
                  "Line 2: the text is not valid UTF-8. Save the file as UTF-8 (CSV UTF-8) and try again."}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(Csv, FieldOverTheLimitIsRefusedWithoutReadingOn)
{
    QByteArray huge = "Name\r\nok\r\n\"";
    huge.append(QByteArray(10 * 1024 * 1024, 'x'));
    huge.append("\"\r\n");
    EXPECT_EQ(readError(huge), QStringLiteral("Line 3: a field is longer than 1 MB"));
    EXPECT_EQ(readError("a\r\n" + QByteArray(11, 'y') + "\r\n", 10),
              QStringLiteral("Line 2: a field is longer than 10 bytes"));
}

TEST(Csv, TooManyFieldsAreRefused)
{
    QBuffer buffer;
    // Ten commas on one line make eleven empty fields, over the limit of 5 set below.
    buffer.setData(QByteArray(10, ','));
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    reader.setMaxFields(5);
    QStringList fields;
    try {
        reader.readRecord(fields);
        // Reached only if readRecord returns without throwing.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Line 1: the record has more than 5 fields"));
    }
}

TEST(Csv, WriterQuotesOnlyWhatNeedsIt)
{
    // Quoting happens only for a comma, a quotation mark, LF or CR. Inner quotes are doubled, and
    // non-ASCII text is written as plain UTF-8 bytes.
    EXPECT_EQ(CsvWriter::encoded("plain text"), "plain text");
    EXPECT_EQ(CsvWriter::encoded("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvWriter::encoded("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvWriter::encoded("one\ntwo"), "\"one\ntwo\"");
    EXPECT_EQ(CsvWriter::encoded("cr\r"), "\"cr\r\"");
    EXPECT_EQ(CsvWriter::encoded(QString::fromUtf8("\xC3\xA9")), "\xC3\xA9");
}

TEST(Csv, WriterStartsWithByteOrderMarkAndEndsRecordsWithCrLf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        writer.writeRecord({"a", "b"});
        writer.writeRecord({"1", ""});
    }
    // The byte order mark comes once before the first record, each record ends in CRLF, and an
    // empty last field leaves nothing after its comma.
    EXPECT_EQ(buffer.data(), QByteArray("\xEF\xBB\xBF"
                                        "a,b\r\n1,\r\n"));
}

TEST(Csv, WhatTheWriterWritesTheReaderReadsBack)
{
    // The records mix commas, LF and CRLF inside a field, quotes, curly quotes and non-ASCII text,
    // spaces at both ends, a lone quote and a lone newline, each of which must survive quoting and
    // unquoting.
    const QList<QStringList> records = {
        {"Title", "Notes", "Empty"},
        {"Comma, inside", "Line one\nLine two\r\nLine three", ""},
        {"\"Quoted\"",
         QString::fromUtf8("\xE2\x80\x9C"
                           "Curly\xE2\x80\x9D \xC3\xA9\xC3\xA8 \xF0\x9F\x8E\xB5"),
         ","},
        {" lead and trail ", "\"", "\n"}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CsvWriter writer(buffer);
        for (const QStringList& r : records)
            writer.writeRecord(r);
    }
    EXPECT_EQ(readAll(buffer.data()), records);
}

TEST(Csv, WriterReportsADeviceThatRefuses)
{
    // The buffer is never opened, so writes to it fail. writeRecord does not throw here; the
    // failure surfaces only at flush.
    QBuffer closed;
    CsvWriter writer(closed);
    writer.writeRecord({"a"});
    EXPECT_THROW(writer.flush(), Error);
}

} // namespace
