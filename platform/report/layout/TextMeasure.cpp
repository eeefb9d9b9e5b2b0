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

QFont TextMeasure::font(const FontSpec& fontSpec)
{
    QFont f(fontSpec.family);
    f.setPointSizeF(fontSpec.pointSize);
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    // Unhinted outlines scale linearly, so widths measured here hold at every zoom and on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

TextMeasure::Entry& TextMeasure::entry(const FontSpec& fontSpec)
{
    if (last_ && lastValue_ == fontSpec)
        return *last_;
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(fontSpec.family)
                            .arg(fontSpec.pointSize)
                            .arg(fontSpec.bold)
                            .arg(fontSpec.italic)
                            .arg(fontSpec.underline);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        Entry e;
        e.font = QFont(font(fontSpec), &device_);
        e.metrics = std::make_unique<QFontMetricsF>(e.font, &device_);
        e.space = e.metrics->horizontalAdvance(QLatin1Char(' '));
        it = fonts_.emplace(key, std::move(e)).first;
    }
    lastValue_ = fontSpec;
    last_ = &it->second;
    return it->second;
}

Micrometres TextMeasure::lineHeight(const FontSpec& fontSpec)
{
    return fromPixels(entry(fontSpec).metrics->lineSpacing());
}

Micrometres TextMeasure::ascent(const FontSpec& fontSpec)
{
    return fromPixels(entry(fontSpec).metrics->ascent());
}

Micrometres TextMeasure::width(const FontSpec& fontSpec, const QString& text)
{
    return fromPixels(entry(fontSpec).metrics->horizontalAdvance(text));
}

namespace {

// Text of scripts whose glyphs sit side by side without shaping, where a line's width is the sum of
// its words' widths (kerning is off).
bool simpleScript(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0590)
            return false;
    return true;
}

} // namespace

QString TextMeasure::fit(const FontSpec& fontSpec, const QString& text, Micrometres width)
{
    Entry& e = entry(fontSpec);
    const auto& m = *e.metrics;
    const double limit = toPixels(width) + 0.01;
    if (simpleScript(text)) {
        // Most field texts fit easily: add up the widths of their words, known from earlier rows.
        double sum = 0;
        bool firstWord = true;
        for (const QStringView word : QStringView(text).split(QLatin1Char(' '))) {
            sum += (firstWord ? 0 : e.space) + wordWidth(e, word.toString());
            firstWord = false;
        }
        if (sum < limit - e.space)
            return text;
    }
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

double TextMeasure::wordWidth(Entry& e, const QString& word)
{
    const auto it = e.words.constFind(word);
    if (it != e.words.constEnd())
        return *it;
    if (e.words.size() > 100000)
        e.words.clear();
    const double w = e.metrics->horizontalAdvance(word);
    e.words.insert(word, w);
    return w;
}

// Greedy breaking between words, a word wider than a line broken where it must; the same result as
// the toolkit's line breaking for such text, many times faster on long reports.
QStringList TextMeasure::wrapSimple(Entry& e, const QString& paragraph, double limit)
{
    QStringList lines;
    QString line;
    double width = 0;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        double w = wordWidth(e, word);
        if (!line.isEmpty() && width + e.space + w <= limit) {
            line += QLatin1Char(' ') + word;
            width += e.space + w;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        line = word;
        width = w;
        while (width > limit && line.size() > 1) {
            // A word longer than the line: as many characters as fit, the rest on the next line.
            qsizetype fits = 1;
            while (fits < line.size() && e.metrics->horizontalAdvance(line.left(fits + 1)) <= limit)
                ++fits;
            lines.append(line.left(fits));
            line = line.mid(fits);
            width = e.metrics->horizontalAdvance(line);
        }
    }
    lines.append(line);
    return lines;
}

QStringList TextMeasure::wrap(const FontSpec& fontSpec, const QString& text, Micrometres width)
{
    QStringList lines;
    Entry& e = entry(fontSpec);
    const double limit = toPixels(width);
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A line of a report has no tab stops: a tab prints as four spaces.
    normalised.replace(QLatin1Char('\t'), QLatin1String("    "));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty() || e.metrics->horizontalAdvance(paragraph) <= limit) {
            lines.append(paragraph);
            continue;
        }
        if (simpleScript(paragraph)) {
            lines.append(wrapSimple(e, paragraph, limit));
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
