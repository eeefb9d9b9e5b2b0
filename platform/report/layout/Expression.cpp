/*
 * Parses an expression text once, by recursive descent, into a tree of literal, field, call and
 * plus nodes. The tree is then evaluated on demand against a lookup that supplies field values.
 * fields() walks the same tree to list the field names the expression reads. A text that cannot be
 * parsed throws dw::Error with the expression quoted.
 */
#include "report/layout/Expression.h"

#include "base/Error.h"

#include <QDate>
#include <QDateTime>

#include <vector>

namespace dw::report {

struct Expression::Node
{
    enum Kind { Literal, Field, Call, Plus } kind = Literal;
    // Function must list its values in the same order as the known-name list in term(), because
    // the index of the parsed name is cast to this enum.
    enum Function { Upper, Lower, Trim, Left, Right, Year, Month, IfEmpty } function = Upper;
    QVariant value;
    QString name;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = Expression::Node;

class Parser
{
public:
    explicit Parser(const QString& text) : text_(text) {}

    // Text left over after a complete expression is an error, and the message shows up to ten
    // characters of it.
    std::unique_ptr<Node> parse()
    {
        auto node = sum();
        skip();
        if (pos_ < text_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(pos_, 10)));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& why) const
    {
        throw Error(QStringLiteral("The expression \"%1\" cannot be read: %2.").arg(text_, why));
    }
    void skip()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
    }
    bool take(QChar c)
    {
        skip();
        if (pos_ < text_.size() && text_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Plus associates to the left: a + b + c builds (a + b) + c.
    std::unique_ptr<Node> sum()
    {
        auto left = term();
        while (take(QLatin1Char('+'))) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Plus;
            node->args.push_back(std::move(left));
            node->args.push_back(term());
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<Node> term()
    {
        skip();
        if (pos_ >= text_.size())
            fail(QStringLiteral("it ends too early"));
        auto node = std::make_unique<Node>();
        const QChar c = text_.at(pos_);
        // A quoted text runs to the next quote of the same kind, with no escapes; 'it"s' reads as
        // the text it"s.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = text_.indexOf(c, pos_ + 1);
            if (end < 0)
                fail(QStringLiteral("a text is not closed"));
            node->value = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return node;
        }
        if (c.isDigit()) {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && (text_.at(pos_).isDigit() || text_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            node->value = text_.mid(start, pos_ - start).toDouble();
            return node;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = pos_;
            while (pos_ < text_.size() &&
                   (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == QLatin1Char('_')))
                ++pos_;
            node->name = text_.mid(start, pos_ - start);
            // A name followed by '(' is a function call, matched without regard to case; any other
            // name is a field reference.
            if (take(QLatin1Char('('))) {
                node->kind = Node::Call;
                node->name = node->name.toLower();
                static const QStringList known{"upper", "lower", "trim",  "left",
                                               "right", "year",  "month", "ifempty"};
                const auto function = known.indexOf(node->name);
                if (function < 0)
                    fail(QStringLiteral("\"%1\" is not a known function").arg(node->name));
                node->function = static_cast<Node::Function>(function);
                // An empty argument list is accepted here but then fails the count check below.
                if (!take(QLatin1Char(')'))) {
                    do
                        node->args.push_back(sum());
                    while (take(QLatin1Char(',')));
                    if (!take(QLatin1Char(')')))
                        fail(QStringLiteral("a \")\" is missing"));
                }
                // left, right and ifEmpty take two arguments and the rest take one; eval relies on
                // this to index args without checks.
                const std::size_t wanted =
                    (node->name == "left" || node->name == "right" || node->name == "ifempty") ? 2 : 1;
                if (node->args.size() != wanted)
                    fail(QStringLiteral("%1 takes %2 values").arg(node->name).arg(wanted));
            } else {
                node->kind = Node::Field;
            }
            return node;
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    QString text_;
    qsizetype pos_ = 0;
};

QString asText(const QVariant& v)
{
    // Dates become text as two-digit month, two-digit day and four-digit year.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return v.toString();
}

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Float;
}

QDate asDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QVariant eval(const Node& n, const Expression::Lookup& lookup)
{
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::Field:
        return lookup(n.name);
    case Node::Plus: {
        const QVariant a = eval(*n.args[0], lookup);
        const QVariant b = eval(*n.args[1], lookup);
        // Adds only when both sides are numbers: 2 + 3 gives 5, while '2' + 3 gives the text 23.
        if (isNumber(a) && isNumber(b))
            return a.toDouble() + b.toDouble();
        return asText(a) + asText(b);
    }
    case Node::Call:
        break;
    }
    // After parsing, every call has at least one argument, so the first is evaluated here once for
    // all functions.
    const QVariant a = eval(*n.args[0], lookup);
    switch (n.function) {
    case Node::Upper:
        return asText(a).toUpper();
    case Node::Lower:
        return asText(a).toLower();
    case Node::Trim:
        return asText(a).trimmed();
    case Node::Year:
        // The year or month of an empty value stays empty instead of coming from an invalid date.
        return a.isNull() ? QVariant() : QVariant(asDate(a).year());
    case Node::Month:
        return a.isNull() ? QVariant() : QVariant(asDate(a).month());
    case Node::IfEmpty: {
        // ifEmpty returns its first value when that has text, and only otherwise evaluates the
        // second.
        if (!a.isNull() && !asText(a).isEmpty())
            return a;
        return eval(*n.args[1], lookup);
    }
    case Node::Left:
    case Node::Right:
        break;
    }
    // The count is converted with toInt; left('abcdef', 2) gives ab and right('abcdef', 2) gives
    // ef.
    const int count = eval(*n.args[1], lookup).toInt();
    return n.function == Node::Left ? asText(a).left(count) : asText(a).right(count);
}

void collect(const Node& n, QStringList& out)
{
    // Each name is listed once, compared without case, in the order it is first met.
    if (n.kind == Node::Field && !out.contains(n.name, Qt::CaseInsensitive))
        out.append(n.name);
    for (const auto& a : n.args)
        collect(*a, out);
}

} // namespace

// Parsing happens in the constructor, so a malformed text throws before any Expression exists.
Expression::Expression(const QString& text) : root_(Parser(text).parse()) {}
// Defaulted here, where Node is a complete type, as unique_ptr's deleter requires.
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

QVariant Expression::evaluate(const Lookup& lookup) const
{
    return eval(*root_, lookup);
}

QStringList Expression::fields() const
{
    QStringList out;
    collect(*root_, out);
    return out;
}

} // namespace dw::report
