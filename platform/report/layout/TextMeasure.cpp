#include "report/layout/TextMeasure.h"

#include <QTextLayout>

#include <cmath>

namespace dw::report {

TextMeasure::TextMeasure() : device_(1, 1, QImage::Format_ARGB32)
{
    const int dotsPerMetre = static_cast<int>(std::lround(Dpi / 0.0254));
    device_.setDotsPerMeterX(dotsPerMetre);
    device_.setDotsPerMeterY(dotsPerMetre);
}

QFont TextMeasure::font(const FontSpec& spec)
{
    QFont f(spec.family);
    f.setPointSizeF(spec.pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // Unhinted outlines scale linearly, so widths measured here hold at every zoom and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

TextMeasure::Entry& TextMeasure::entry(const FontSpec& spec)
{
    if (last_ && lastValue_ == spec)
        return *last_;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(spec.family)
                            .arg(spec.pointSize)
                            .arg(spec.bold)
                            .arg(spec.italic)
                            .arg(spec.underline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        Entry e;
        e.font = QFont(font(spec), &device_);
        e.metrics = std::make_unique<QFontMetricsF>(e.font, &device_);
        it = fonts_.emplace(key, std::move(e)).first;
    }
    lastValue_ = spec;
    last_ = &it->second;
    return it->second;
}

Micrometres TextMeasure::lineHeight(const FontSpec& spec)
{
    return fromPixels(entry(spec).metrics->lineSpacing());
}

Micrometres TextMeasure::ascent(const FontSpec& spec)
{
    return fromPixels(entry(spec).metrics->ascent());
}

Micrometres TextMeasure::width(const FontSpec& spec, const QString& text)
{
    return fromPixels(entry(spec).metrics->horizontalAdvance(text));
}

QString TextMeasure::fit(const FontSpec& spec, const QString& text, Micrometres width)
{
    const auto& m = *entry(spec).metrics;
    const double limit = toPixels(width) + 0.01;
    if (m.horizontalAdvance(text) <= limit)
        return text;
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (m.horizontalAdvance(text.left(mid)) <= limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

QStringList TextMeasure::wrap(const FontSpec& spec, const QString& text, Micrometres width)
{
    QStringList lines;
    Entry& e = entry(spec);
    const double limit = toPixels(width);
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty() || e.metrics->horizontalAdvance(paragraph) <= limit) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, e.font, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines.append(part);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace dw::report
