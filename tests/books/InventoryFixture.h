#pragma once

#include "WindowFixture.h"
#include "scrInv.h"
#include "scrInvEdit.h"
#include "scrInvPicture.h"
#include "scrMain.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace dw::test {

// Every window and the data module created as the program creates them (the window tests' own
// fixture), and a few helpers to fill the inventory.
class InventoryTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_NE(fmInv, nullptr);
        ASSERT_NE(fmInvenEdit, nullptr);
        ASSERT_NE(fmInvPicture, nullptr);
    }

    Table* items() { return dataMod->tbHomeInv; }
    Table* maintenance() { return dataMod->tbHomeInvMaint; }
    Table* pictures() { return dataMod->tbHomeInvPic; }

    // A new item, numbered by the data module; returns its number.
    int addItem(const QString& item, const QString& room = {})
    {
        addRow(items(), {{"Item", item}, {"Room", room.isEmpty() ? QVariant() : QVariant(room)}});
        return int(items()->fieldByName("InvID")->asInteger());
    }

    bool gotoItem(int invId) { return items()->findKey({invId}); }

    static QImage sampleImage(QSize size, QColor base)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y,
                                    QColor((base.red() + x * 7) % 256, (base.green() + y * 5) % 256,
                                           (base.blue() + x + y) % 256));
        return image;
    }

    static QByteArray encoded(const QImage& image, const char* format)
    {
        if (QByteArray(format) == "GIF")
            return gifBytes(image);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return out;
    }

    // A GIF file of the picture (at most 256 colours). Qt reads GIF but does not write it, so the test
    // writes it itself: every pixel as a literal LZW code, with a clear code often enough that the
    // code size never grows.
    static QByteArray gifBytes(const QImage& picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        QByteArray out("GIF89a");
        auto word = [&out](int v) {
            out.append(char(v & 0xff));
            out.append(char((v >> 8) & 0xff));
        };
        word(image.width());
        word(image.height());
        out.append(char(0xf7)); // a global colour table of 256 entries
        out.append(char(0));
        out.append(char(0));
        const QList<QRgb> colours = image.colorTable();
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < colours.size() ? colours[i] : 0;
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
        out.append(char(0x2c));
        word(0);
        word(0);
        word(image.width());
        word(image.height());
        out.append(char(0));
        out.append(char(8)); // LZW minimum code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto code = [&](int value) {
            bits |= quint32(value) << count;
            count += 9;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        };
        int sinceClear = 0;
        code(256);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (sinceClear == 100) {
                    code(256);
                    sinceClear = 0;
                }
                code(image.pixelIndex(x, y));
                ++sinceClear;
            }
        code(257);
        if (count > 0)
            data.append(char(bits & 0xff));
        for (int at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
        out.append(char(0x3b));
        return out;
    }

    // A picture of the current item, stored directly.
    void addPicture(const QString& desc, const QImage& image)
    {
        addRow(pictures(), {{"Desc", desc}, {"Pic", encoded(image, "BMP")}});
    }

    QStringList pictureDescs()
    {
        QStringList out;
        for (int r = 0; r < pictures()->recordCount(); ++r)
            out << pictures()->valueAt(r, pictures()->fieldByName("Desc")->index()).toString();
        return out;
    }
};

} // namespace dw::test
