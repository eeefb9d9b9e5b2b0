#pragma once

#include "report/model/Item.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace dw::report {

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    GroupFooter,
    Detail,
    Summary,
    PageFooter
};

struct Band
{
    Micrometres height = 0;
    QList<Item> items;
    // A band that would be cut by the page end starts on the next page instead (a band taller than a
    // page is still cut).
    bool keepTogether = true;

    friend bool operator==(const Band&, const Band&) = default;
};

// A break on a field's value, or on an expression's value such as upper(left(Title, 1)).
struct Group
{
    QString name;
    QString field;
    QString expression;
    bool newPage = false;      // every group after the first starts on a new page
    bool keepTogether = false; // the whole group moves to the next page when it fits there but not here
    bool repeatHeader = false; // the header prints again at the top of every page the group continues on
    std::optional<Band> header;
    std::optional<Band> footer;

    friend bool operator==(const Group&, const Group&) = default;
};

// The rows of one dataset: groups, the detail band, and after each detail row the sections of the
// datasets linked to it (sub-reports), each with a header and footer printed around its rows.
struct Section
{
    QString dataset;
    QList<Group> groups; // outermost first
    std::optional<Band> header;
    Band detail;
    std::vector<Section> subsections;
    std::optional<Band> footer;

    friend bool operator==(const Section&, const Section&) = default;
};

} // namespace dw::report
