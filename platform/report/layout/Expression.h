#pragma once

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace dw::report {

// A small expression over a row's fields, for group keys and computed texts:
//   Title                       a field
//   'text', 12                  literals
//   a + b                       joins texts (adds when both are numbers)
//   upper(x) lower(x) trim(x) left(x, n) right(x, n) year(d) month(d) ifEmpty(x, y)
// Parsed once; a malformed expression is refused with a dw::Error.
class Expression
{
public:
    using Lookup = std::function<QVariant(const QString& field)>;

    explicit Expression(const QString& text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    QVariant evaluate(const Lookup& lookup) const;
    // The fields the expression reads.
    QStringList fields() const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace dw::report
