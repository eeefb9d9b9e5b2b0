/*
 * Renders a Markdown manual into a paged PDF with Qt's text layout. write() splits the source at
 * the first chapter heading. It then builds a styled document for the chapters through
 * Manual::document, which loads and scales the pictures, styles headings and tables, and lays the
 * text out at the writer's page size. The page of each level-2 and level-3 heading is read back
 * from that layout. The title part and its contents are built twice, so that chapter numbers can
 * be offset by the front's own page count. Both documents are then painted slice by slice through
 * one QPainter, with a footer on every page but the first.
 */
#include "ManualWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Lengths inside a text document (margins, borders, picture sizes) are in pixels of a 96 dpi screen;
// the layout scales them to the PDF's resolution.
constexpr qreal DocumentDpi = 96.0;
const QColor HeadingColour(31, 58, 96);
const QColor RuleColour(150, 150, 150);
const QColor HeaderGround(232, 236, 242);

// The single base font: the contents title uses 1.5 times its size (15 pt), and the footer makes
// its own 8 pt copy.
QFont textFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

// One entry of the contents: level 2 is a chapter, level 3 a section.
struct Heading
{
    int level = 0;
    QString text;
    int page = 0; // 1-based, counted from the manual's first page
};

// The page geometry both parts of a manual share: the writer's paint area less the footer.
struct PageBox
{
    QSizeF body;      // device units
    qreal footer;     // device units below the body
    qreal toDocument; // device units to document units
};

// The title part (up to the first chapter) and the chapters.
std::pair<QString, QString> splitAtFirstChapter(const QString& markdown)
{
    // MultilineOption makes ^ match at each line start. A line must begin with exactly two hashes
    // and a space, so "### Section" and "# Title" do not split. With "# Guide\nIntro\n## Start\n…"
    // the head is "# Guide\nIntro\n" and the chapters begin at "## Start". With no such line, the
    // chapters part is empty, and write() then reports that there are no chapters.
    static const QRegularExpression chapter(QStringLiteral("^## "), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = chapter.match(markdown);
    if (!m.hasMatch())
        return {markdown, QString()};
    return {markdown.left(m.capturedStart()), markdown.mid(m.capturedStart())};
}

void mergeBlock(const QTextBlock& block, const QTextBlockFormat& blockFormat,
                const QTextCharFormat& charFormat)
{
    QTextCursor cursor(block);
    cursor.mergeBlockFormat(blockFormat);
    // A block's length counts its trailing separator, hence the −1: the char format covers exactly
    // the block's characters.
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(charFormat);
}

class Manual
{
public:
    Manual(QPdfWriter& writer, PageBox box, QString pictureFolder)
        : writer_(writer), box_(box), pictureFolder_(std::move(pictureFolder))
    {
    }

    // A document of the manual over `markdown`, laid out on the manual's pages. Empty, with error()
    // set, when a picture it names cannot be read.
    std::unique_ptr<QTextDocument> document(const QString& markdown)
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(textFont());
        doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
        // No side margins (the page has its own), but a little room at the top and bottom of every
        // page: the layout keeps lines and pictures that far from a page break, so nothing of a
        // picture moved to the next page shows at the foot of this one.
        doc->setDocumentMargin(0);
        // These margins are in document units, so they scale with the layout like every other
        // length inside the document.
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        root.setTopMargin(6);
        root.setBottomMargin(6);
        doc->rootFrame()->setFrameFormat(root);
        // If any picture cannot be read, the half-built document is dropped and an empty pointer
        // is returned, with error_ naming the picture and the path tried.
        if (!placePictures(*doc))
            return {};
        styleHeadings(*doc);
        styleTables(*doc);
        layOut(*doc);
        return doc;
    }

    void layOut(QTextDocument& doc)
    {
        // With the PDF writer as paint device, fonts and document-unit lengths scale to its
        // resolution. The page size is the body in device units, so pageCount() and block
        // positions count in body-sized pages.
        doc.documentLayout()->setPaintDevice(&writer_);
        doc.setPageSize(box_.body);
    }

    // The headings of levels 2 and 3, with their page within `doc` (1-based).
    static QList<Heading> headings(QTextDocument& doc, qreal pageHeight)
    {
        QList<Heading> found;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level != 2 && level != 3)
                continue;
            // The block's top and pageHeight are in the same units, so the integer quotient is the
            // 0-based page. With pageHeight 11160 and top 25000, int(2.24) + 1 gives page 3.
            const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
            found.append({level, block.text().trimmed(), int(top / pageHeight) + 1});
        }
        return found;
    }

    QString error() const { return error_; }

private:
    bool placePictures(QTextDocument& doc)
    {
        // Positions are gathered in a first pass and formats are changed in a second, so the
        // fragment walk never runs over a document that is being edited.
        struct Picture
        {
            int position;
            int length;
            QTextImageFormat format;
        };
        QList<Picture> pictures;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isImageFormat())
                    pictures.append(
                        {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
            }

        const qreal maxWidth = box_.body.width() * box_.toDocument;
        const qreal maxHeight = box_.body.height() * box_.toDocument * 0.8;
        for (Picture& picture : pictures) {
            const QString name = picture.format.name();
            // The name from the Markdown is percent-decoded only for the file lookup, so
            // "My%20Shot.png" is read as "My Shot.png" in the folder. The resource below keeps the
            // undecoded name that the format refers to.
            const QString path = QDir(pictureFolder_).filePath(QUrl::fromPercentEncoding(name.toUtf8()));
            const QImage image(path);
            if (image.isNull()) {
                error_ = QStringLiteral("the picture \"%1\" cannot be read (looked for %2)")
                             .arg(name, QDir::toNativeSeparators(QDir::cleanPath(path)));
                return false;
            }
            // Pictures shrink to fit and are never enlarged: a 1600×900 image with maxWidth 643.2
            // gets scale 0.402 and is drawn 643.2×361.8.
            const qreal scale = std::min({1.0, maxWidth / image.width(), maxHeight / image.height()});
            picture.format.setWidth(image.width() * scale);
            picture.format.setHeight(image.height() * scale);
            // The loaded image is registered under the format's own name, so the layout draws this
            // QImage rather than looking the name up itself.
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            QTextCursor cursor(&doc);
            // The updated size is applied over exactly the picture's characters found in the first
            // pass.
            cursor.setPosition(picture.position);
            cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture.format);
            // A picture on a line of its own stands in the middle of the page.
            const QTextBlock block = doc.findBlock(picture.position);
            // The trimmed block text is no longer than the picture, so the block holds nothing
            // else.
            if (block.text().trimmed().size() == picture.length) {
                QTextBlockFormat centred;
                centred.setAlignment(Qt::AlignHCenter);
                centred.setTopMargin(6);
                centred.setBottomMargin(10);
                QTextCursor(block).mergeBlockFormat(centred);
            }
        }
        return true;
    }

    static void styleHeadings(QTextDocument& doc)
    {
        bool firstChapter = true;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            if (level == 0)
                continue;
            QTextBlockFormat format;
            // Levels 1 and 2 get a top margin of 4, deeper headings 14, to set sections off from
            // the text above them.
            format.setTopMargin(level <= 2 ? 4 : 14);
            format.setBottomMargin(6);
            // Every chapter starts a page; the first already does.
            if (level == 2 && !firstChapter)
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            if (level == 2)
                firstChapter = false;
            QTextCharFormat colour;
            colour.setForeground(HeadingColour);
            // Merging keeps the size and weight that the Markdown import gave each heading level
            // and changes only margins, page break and colour.
            mergeBlock(block, format, colour);
        }
    }

    static void styleTables(QTextDocument& doc)
    {
        // Only tables directly in the root frame are visited, so a table nested in another frame
        // keeps its imported format.
        for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table)
                continue;
            QTextTableFormat format = table->format();
            format.setBorder(0.5);
            format.setBorderBrush(RuleColour);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorderCollapse(false);
            format.setCellSpacing(0);
            format.setCellPadding(4);
            format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            // The first row is marked as the header, which the layout repeats at the top of each
            // page a long table runs onto.
            format.setHeaderRowCount(1);
            format.setTopMargin(4);
            format.setBottomMargin(8);
            table->setFormat(format);
            // The header row on a light ground, as the program's grids show their titles.
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(0, column);
                // The ground is set on each header cell's own format, one cell per column of row
                // 0.
                QTextCharFormat ground = cell.format();
                ground.setBackground(HeaderGround);
                cell.setFormat(ground);
            }
        }
    }

    QPdfWriter& writer_;
    PageBox box_;
    QString pictureFolder_;
    QString error_;
};

// The title part followed by the contents: each chapter and section with its page.
void addContents(QTextDocument& doc, const QList<Heading>& headings, int pageOffset)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat titleFormat;
    titleFormat.setTopMargin(18);
    titleFormat.setBottomMargin(8);
    QTextCharFormat titleChars;
    titleChars.setFontPointSize(textFont().pointSizeF() * 1.5);
    titleChars.setFontWeight(QFont::Bold);
    titleChars.setForeground(HeadingColour);
    cursor.insertBlock(titleFormat, titleChars);
    cursor.insertText(QStringLiteral("Contents"));
    // Without headings only the "Contents" title is added; write() refuses a manual without
    // chapters before this is reached.
    if (headings.isEmpty())
        return;

    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(1.5);
    tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // Titles take 90% of the row and the page numbers the right-hand 10%.
    tableFormat.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 90), QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable* table = cursor.insertTable(int(headings.size()), 2, tableFormat);
    for (int row = 0; row < headings.size(); ++row) {
        const Heading& heading = headings[row];
        QTextCharFormat chars;
        chars.setFontWeight(heading.level == 2 ? QFont::Bold : QFont::Normal);
        QTextBlockFormat left;
        left.setLeftMargin(heading.level == 2 ? 0 : 18);
        // Sections indent 18; every chapter after the first row gets 5 of space above, grouping
        // its sections under it.
        left.setTopMargin(heading.level == 2 && row > 0 ? 5 : 0);
        QTextCursor text = table->cellAt(row, 0).firstCursorPosition();
        text.setBlockFormat(left);
        text.insertText(heading.text, chars);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        // The page cell copies the title cell's top margin so the number sits level with its
        // title.
        right.setTopMargin(left.topMargin());
        QTextCursor page = table->cellAt(row, 1).firstCursorPosition();
        page.setBlockFormat(right);
        // heading.page counts within the body, so the offset turns it into the page of the whole
        // PDF: a chapter on body page 2 after a 3-page front reads 5.
        page.insertText(QString::number(heading.page + pageOffset), chars);
    }
}

} // namespace

ManualWriter::ManualWriter(QString pictureFolder, QString outputFile)
    : pictureFolder_(std::move(pictureFolder)), outputFile_(std::move(outputFile))
{
}

bool ManualWriter::write(const QString& markdown)
{
    static const QRegularExpression titleLine(QStringLiteral("^# (.+)$"),
                                              QRegularExpression::MultilineOption);
    // captured(1) is empty when nothing matches, so a missing title and a "# " followed only by
    // spaces both fail here. A "## " line never matches, because the first hash must be followed
    // by a space.
    const QString title = titleLine.match(markdown).captured(1).trimmed();
    if (title.isEmpty()) {
        error_ = QStringLiteral("the manual has no title (a first line \"# Title\")");
        return false;
    }

    QPdfWriter writer(outputFile_);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // Margins are in inches (left, top, right, bottom); the body and footer are carved from the
    // paint area that remains.
    writer.setPageMargins(QMarginsF(0.9, 0.75, 0.9, 0.55), QPageLayout::Inch);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Dwellkeeper"));
    const qreal dpi = writer.resolution();
    const qreal footer = 0.4 * dpi;
    const PageBox box{QSizeF(writer.width(), writer.height() - footer), footer, DocumentDpi / dpi};

    Manual manual(writer, box, pictureFolder_);
    const auto [head, chapters] = splitAtFirstChapter(markdown);
    // The chapters are built first because their heading pages are needed before the contents can
    // be written.
    std::unique_ptr<QTextDocument> body = manual.document(chapters);
    if (!body) {
        error_ = manual.error();
        return false;
    }
    const QList<Heading> headings = Manual::headings(*body, box.body.height());
    if (headings.isEmpty()) {
        error_ = QStringLiteral("the manual has no chapters (lines \"## Chapter\")");
        return false;
    }
    // The contents' own length does not depend on the numbers in it: lay it out once to count its
    // pages, then number the chapters after it.
    std::unique_ptr<QTextDocument> front = manual.document(head);
    if (!front) {
        error_ = manual.error();
        return false;
    }
    // This copy, numbered with offset 0, is used only to count the front's pages.
    addContents(*front, headings, 0);
    const int frontPages = front->pageCount();
    // A fresh document is built, since the first copy already holds a contents table that a second
    // addContents would append to.
    front = manual.document(head);
    addContents(*front, headings, frontPages);
    manual.layOut(*front);

    QPainter painter;
    // Failing to begin painting on the writer is reported as the output file not being writable.
    if (!painter.begin(&writer)) {
        error_ = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(outputFile_));
        return false;
    }
    QFont footerFont = textFont();
    footerFont.setPointSizeF(8);
    int page = 0;
    // Front pages come first, then body pages, counted together in `page`. Page i of a document is
    // drawn by shifting its layout up i body heights and clipping to the body, so only that slice
    // shows.
    for (QTextDocument* doc : {front.get(), body.get()}) {
        for (int i = 0; i < doc->pageCount(); ++i) {
            // The painter starts on the first page, so every later page needs newPage() first.
            if (page > 0 && !writer.newPage()) {
                error_ = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(outputFile_));
                return false;
            }
            ++page;
            const QRectF bodyRect(QPointF(0, 0), box.body);
            painter.save();
            painter.setClipRect(bodyRect);
            painter.translate(0, -i * box.body.height());
            QAbstractTextDocumentLayout::PaintContext context;
            // The context's clip is in layout coordinates: page i covers the layout from i·height
            // to (i+1)·height, e.g. 11160 to 22320 for i = 1.
            context.clip = bodyRect.translated(0, i * box.body.height());
            context.palette.setColor(QPalette::Text, Qt::black);
            doc->documentLayout()->draw(&painter, context);
            painter.restore();
            // The title page, page 1 of the PDF, carries no footer.
            if (page == 1)
                continue;
            // The footer: a thin rule, the manual's title and the page number.
            const QRectF footerRect(0, box.body.height() + box.footer * 0.35, box.body.width(),
                                    box.footer * 0.65);
            // A width of dpi/144 is 1/144 inch, about 8.3 units at 1200 dpi. The rule sits 35% of
            // the way into the footer band and the text fills the remaining 65%.
            painter.setPen(QPen(RuleColour, dpi / 144));
            painter.drawLine(footerRect.topLeft(), footerRect.topRight());
            painter.setPen(Qt::black);
            painter.setFont(footerFont);
            painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignBottom, title);
            painter.drawText(footerRect, Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Page %1").arg(page));
        }
    }
    if (!painter.end()) {
        error_ = QStringLiteral("cannot write %1").arg(QDir::toNativeSeparators(outputFile_));
        return false;
    }
    // The page count is stored only after the whole file has been written.
    pages_ = page;
    return true;
}
