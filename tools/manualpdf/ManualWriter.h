#pragma once

#include <QString>

// Turns a manual written in Markdown into a PDF file on Letter paper: a title page with the contents
// (chapters and sections with their page numbers), every chapter on a new page, the pictures the text
// names taken from a folder and fitted to the page, and the page number in a footer.
//
// The source's first-level heading is the manual's title; the text up to the first second-level
// heading stands under it on the title page. Second-level headings start chapters; they and the
// third-level headings make up the contents.
class ManualWriter
{
public:
    ManualWriter(QString pictureFolder, QString outputFile);

    // Writes the PDF; on failure the reason, with the file it concerns, is in error().
    bool write(const QString& markdown);

    QString error() const { return error_; }
    int pageCount() const { return pages_; }

private:
    QString pictureFolder_;
    QString outputFile_;
    QString error_;
    int pages_ = 0;
};
