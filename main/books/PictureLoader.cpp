/*
 * Accepts picture files by name, decodes them by content and hands back BMP bytes. load() reads
 * the whole file into memory once and decodes it from a buffer. That lets a file whose content is
 * already BMP be returned byte for byte. Any other format is decoded and then re-encoded by
 * toBitmap(). Every failure to open or decode throws dw::Error with the message from
 * unreadableText().
 */
#include "PictureLoader.h"

#include "base/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace {

constexpr const char* PictureExtensions[] = {".bmp", ".gif", ".jpg", ".jpeg", ".png"};

} // namespace

QString PictureLoader::openDialogFilter()
{
    // Each choice also offers the upper-case spelling, which file dialogs on case-sensitive file
    // systems would otherwise leave out.
    return QStringLiteral("BMP (*.bmp *.BMP);;GIF (*.gif *.GIF);;JPG (*.jpg *.JPG);;JPEG (*.jpeg *.JPEG);;"
                          "PNG (*.png *.PNG)");
}

bool PictureLoader::isPictureName(const QString& path)
{
    // An extension found anywhere in the path, compared without regard to letter case, makes it a
    // picture name.
    for (const char* extension : PictureExtensions)
        if (path.contains(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    return false;
}

QString PictureLoader::unreadableText(const QString& path)
{
    return QStringLiteral("The file %1 does not hold a picture that can be read.\n"
                          "The picture and its path are unchanged.")
        .arg(QDir::toNativeSeparators(path));
}

std::optional<QByteArray> PictureLoader::load(const QString& path)
{
    // A name with no picture extension returns nothing before the file is opened.
    if (!isPictureName(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw dw::Error(unreadableText(path));
    const QByteArray bytes = file.readAll();
    file.close();

    // Decoding from the bytes already read keeps them at hand, so they can be returned unchanged
    // below.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // No stored orientation is applied, so the image is converted as it was encoded.
    reader.setAutoTransform(false);
    const QByteArray format = reader.format(); // told by the content; asked before reading
    const QImage image = reader.read();
    if (image.isNull())
        throw dw::Error(unreadableText(path));
    // The content decides, not the name: a ".png" file holding BMP data is returned as it is, and
    // a ".bmp" file holding PNG data is converted.
    if (format.compare("bmp", Qt::CaseInsensitive) == 0)
        return bytes; // a bitmap file is already what the table keeps
    return toBitmap(image);
}

QByteArray PictureLoader::toBitmap(const QImage& image)
{
    QImage opaque = image;
    // RGB32 has no alpha, so a transparent image is painted over a white canvas of the same size,
    // and its resolution is copied so the bitmap keeps it.
    if (image.hasAlphaChannel()) {
        opaque = QImage(image.size(), QImage::Format_RGB32);
        opaque.setDotsPerMeterX(image.dotsPerMeterX());
        opaque.setDotsPerMeterY(image.dotsPerMeterY());
        opaque.fill(Qt::white);
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // Writing goes into the in-memory buffer; any failure is reported with the writer's own error
    // text.
    if (!writer.write(opaque))
        throw dw::Error(
            QStringLiteral("The picture cannot be converted to a bitmap: %1").arg(writer.errorString()));
    return out;
}
