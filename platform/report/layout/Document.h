#pragma once

#include "report/layout/Primitive.h"
#include "report/model/PageSetup.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>

#include <vector>

namespace dw::report {

// The laid-out pages of one run of a report, with the text styles and pictures they use. Pages are
// kept encoded (and compressed) so that reports of tens of thousands of pages stay small; page(i)
// decodes one on demand.
class Document
{
public:
    Document() = default;
    explicit Document(const PageSetup& page) : page_(page) {}

    const PageSetup& pageSetup() const { return page_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    Page page(int index) const;
    void addPage(const Page& page);

    // True when the layouter has finished, so that the page count is final.
    bool isComplete() const { return complete_; }
    void setComplete(bool complete) { complete_ = complete; }

    int addStyle(const TextStyle& style);
    const TextStyle& style(int index) const { return styles_.at(index); }
    int styleCount() const { return static_cast<int>(styles_.size()); }

    int addImage(const QByteArray& encoded);
    const QByteArray& image(int index) const { return images_.at(index); }

    // Bytes held by the encoded pages and pictures.
    qint64 storedBytes() const { return storedBytes_; }

private:
    PageSetup page_;
    std::vector<QByteArray> pages_;
    std::vector<TextStyle> styles_;
    QHash<QString, int> styleIndex_;
    std::vector<QByteArray> images_;
    QHash<const void*, int> imageIndex_;
    qint64 storedBytes_ = 0;
    bool complete_ = false;
};

} // namespace dw::report
