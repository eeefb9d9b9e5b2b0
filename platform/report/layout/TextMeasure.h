#pragma once

#include "report/model/Style.h"
#include "report/model/Units.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <map>
#include <memory>

namespace dw::report {

// Measures text at a fixed resolution, never the screen's, so that a report breaks its lines and
// pages the same on every machine and at every zoom. Needs a QGuiApplication.
class TextMeasure
{
public:
    static constexpr int Dpi = 1200;

    TextMeasure();

    static QFont font(const FontSpec& fontSpec);

    Micrometres lineHeight(const FontSpec& fontSpec);
    Micrometres ascent(const FontSpec& fontSpec);
    Micrometres width(const FontSpec& fontSpec, const QString& text);
    // The longest start of `text` that fits in `width`.
    QString fit(const FontSpec& fontSpec, const QString& text, Micrometres width);
    // Breaks the text into lines no wider than `width`, at line ends and between words.
    QStringList wrap(const FontSpec& fontSpec, const QString& text, Micrometres width);

    const QPaintDevice* device() const { return &device_; }
    static Micrometres fromPixels(double px)
    {
        return static_cast<Micrometres>(px * MicrometresPerInch / Dpi + 0.5);
    }
    static double toPixels(Micrometres um) { return static_cast<double>(um) * Dpi / MicrometresPerInch; }

private:
    struct Entry
    {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> words; // widths of words met before, in pixels
        double space = 0;
    };
    double wordWidth(Entry& e, const QString& word);
    QStringList wrapSimple(Entry& e, const QString& paragraph, double limit);
    Entry& entry(const FontSpec& fontSpec);

    QImage device_;
    std::map<QString, Entry> fonts_; // nodes stay put, so references into it hold
    FontSpec lastValue_;
    Entry* last_ = nullptr;
};

} // namespace dw::report
