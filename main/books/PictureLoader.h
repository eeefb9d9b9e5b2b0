#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Turns a picture file into what the picture table keeps: a complete BMP file image. A bitmap file is
// kept as it is; GIF, JPEG and PNG pictures are converted in memory, so nothing is ever written beside
// the chosen file. Which files are pictures at all is told by their names, without regard to letter
// case (cameras write ".JPG"); what they hold is told by their content.
class PictureLoader
{
public:
    // The choices of the open dialog: the four picture types by their names first, then PNG.
    static QString openDialogFilter();

    // The name names a picture type: it contains ".bmp", ".gif", ".jpg", ".jpeg" or ".png".
    static bool isPictureName(const QString& path);

    // The BMP file image of the picture in the file, or nothing when the name names no picture type.
    // Throws dw::Error naming the file when it cannot be read or does not decode as a picture.
    static std::optional<QByteArray> load(const QString& path);

    // A BMP file image of the picture; transparent parts are laid over white.
    static QByteArray toBitmap(const QImage& image);

    // The message for a file that holds no picture that can be read.
    static QString unreadableText(const QString& path);
};
