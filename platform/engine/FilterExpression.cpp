/*
 * Turns a user's filter expression into an SQLite WHERE condition and the values to bind to it. A
 * Lexer first splits the whole text into tokens that always end in one End token, so any lexical
 * error throws before any syntax is checked. A recursive-descent Parser then walks them with the
 * precedence OR, AND, NOT and parentheses, then single comparisons, building the condition text
 * bottom-up. Field names are looked up in the TableDef and written from it through sql::quoted,
 * while each literal becomes a "?" whose value is appended to the bindings in the order the
 * placeholders appear. Literals are converted to the field's stored form so comparisons match what
 * Field stores.
 */
#include "FilterExpression.h"

#include "base/Clock.h"
#include "base/Error.h"
#include "Sqlite.h"

#include <QDate>

namespace dw {

namespace {

// End is appended exactly once, last, so the parser can always peek one token ahead.
enum class Tok { End, Name, Text, Number, Op, LParen, RParen, Comma };

struct Token
{
    Tok kind = Tok::End;
    QString text;
    bool quotedName = false; // [Field] or "Field": never a keyword
};

class Lexer
{
public:
    explicit Lexer(const QString& source) : s_(source) {}

    // Lexes the whole input in one pass; the End token is included in the returned list.
    QList<Token> tokens()
    {
        QList<Token> out;
        for (;;) {
            Token t = next();
            out.append(t);
            if (t.kind == Tok::End)
                return out;
        }
    }

private:
    [[noreturn]] void error(const QString& what) const
    {
        // Positions are reported counting from 1.
        throw Error(QStringLiteral("Invalid filter expression at position %1: %2").arg(pos_ + 1).arg(what));
    }

    Token next()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
        if (pos_ >= s_.size())
            return {Tok::End, {}};
        const QChar c = s_[pos_];
        // A doubled quote inside a text stands for one quote: 'it''s' gives it's.
        if (c == QLatin1Char('\'')) {
            QString text;
            for (++pos_;; ++pos_) {
                if (pos_ >= s_.size())
                    error(QStringLiteral("a text is not closed with a quote"));
                if (s_[pos_] == QLatin1Char('\'')) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        ++pos_;
                        continue;
                    }
                    ++pos_;
                    return {Tok::Text, text};
                }
                text += s_[pos_];
            }
        }
        // Everything up to the first closing bracket or quote is taken literally, spaces included;
        // a quoted name is never read as a keyword, so [AND] or "NULL" name fields.
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const int end = s_.indexOf(close, pos_ + 1);
            if (end < 0)
                error(QStringLiteral("a field name is not closed"));
            Token t{Tok::Name, s_.mid(pos_ + 1, end - pos_ - 1), true};
            pos_ = end + 1;
            return t;
        }
        // A number starts with a digit, a '.' before a digit, or a '-' before a digit or '.', so
        // "Amount>-5" lexes -5 as one token. The scan takes digits, dots, e and a sign right after
        // e, e.g. "1.5e-3", without checking the shape; "1.2.3" becomes one token that operand()
        // rejects.
        if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit()) ||
            (c == QLatin1Char('-') && pos_ + 1 < s_.size() &&
             (s_[pos_ + 1].isDigit() || s_[pos_ + 1] == '.'))) {
            const int start = pos_++;
            while (pos_ < s_.size() &&
                   (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.') ||
                    s_[pos_].toLower() == QLatin1Char('e') ||
                    ((s_[pos_] == '-' || s_[pos_] == '+') && s_[pos_ - 1].toLower() == 'e')))
                ++pos_;
            return {Tok::Number, s_.mid(start, pos_ - start)};
        }
        // Keywords such as AND, NULL or TRUE arrive as plain Name tokens; the parser recognises
        // them.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == QLatin1Char('_')))
                ++pos_;
            return {Tok::Name, s_.mid(start, pos_ - start)};
        }
        if (c == QLatin1Char('('))
            return ++pos_, Token{Tok::LParen, QStringLiteral("(")};
        if (c == QLatin1Char(')'))
            return ++pos_, Token{Tok::RParen, QStringLiteral(")")};
        if (c == QLatin1Char(','))
            return ++pos_, Token{Tok::Comma, QStringLiteral(",")};
        // Two-character operators are tried first so "<=" is not read as "<" then "="; "!=" is
        // returned as "<>" so the parser handles one not-equal form.
        for (const char* op : {"<>", "!=", "<=", ">=", "=", "<", ">"}) {
            const QString o = QString::fromLatin1(op);
            if (s_.mid(pos_, o.size()) == o) {
                pos_ += int(o.size());
                return {Tok::Op, o == QLatin1String("!=") ? QStringLiteral("<>") : o};
            }
        }
        // Any other character, e.g. '+' or '*', ends the expression with an error.
        error(QStringLiteral("unexpected '%1'").arg(c));
    }

    QString s_;
    int pos_ = 0;
};

// One side of a comparison: a field (possibly inside UPPER/LOWER) or a literal.
struct Operand
{
    int field = -1;   // index into the definition, or -1 for a literal
    QString function; // "upper", "lower" or empty
    QVariant literal; // text (QString), number (double) or null
    bool isNull = false;
    bool isBool = false;
};

class Parser
{
public:
    Parser(const QList<Token>& tokens, const TableDef& def, const FilterOptions& options)
        : t_(tokens), def_(def), options_(options)
    {
    }

    // Every token must be used: "A = 1 B" fails at 'B'.
    CompiledFilter parse()
    {
        CompiledFilter out;
        out.condition = orExpr();
        if (peek().kind != Tok::End)
            error(QStringLiteral("unexpected '%1'").arg(peek().text));
        out.bindings = bindings_;
        return out;
    }

private:
    [[noreturn]] void error(const QString& what) const
    {
        throw Error(QStringLiteral("Invalid filter expression: %1").arg(what));
    }

    const Token& peek() const { return t_[i_]; }
    // Never moves past the final End token, so taking at the end keeps returning End.
    Token take() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
    // Matches an unquoted name case-insensitively without consuming it.
    bool keyword(const char* word) const
    {
        return peek().kind == Tok::Name && !peek().quotedName &&
               peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool accept(const char* word)
    {
        if (!keyword(word))
            return false;
        ++i_;
        return true;
    }

    // Each step wraps both sides in parentheses so SQL reads them as parsed: "A=1 OR B=2 AND C=3"
    // becomes "((A = ?) OR ((B = ?) AND (C = ?)))".
    QString orExpr()
    {
        QString left = andExpr();
        while (accept("OR"))
            left = QStringLiteral("(%1 OR %2)").arg(left, andExpr());
        return left;
    }

    QString andExpr()
    {
        QString left = notExpr();
        while (accept("AND"))
            left = QStringLiteral("(%1 AND %2)").arg(left, notExpr());
        return left;
    }

    QString notExpr()
    {
        // NOT takes only the next NOT, group or comparison, so "NOT A=1 AND B=2" negates A=1
        // alone.
        if (accept("NOT"))
            return QStringLiteral("(NOT %1)").arg(notExpr());
        if (peek().kind == Tok::LParen) {
            take();
            QString inner = orExpr();
            if (take().kind != Tok::RParen)
                error(QStringLiteral("a ')' is missing"));
            return inner;
        }
        return comparison();
    }

    Operand operand()
    {
        const Token t = take();
        Operand o;
        switch (t.kind) {
        case Tok::Text:
            o.literal = t.text;
            return o;
        case Tok::Number: {
            bool ok = false;
            o.literal = t.text.toDouble(&ok);
            if (!ok)
                error(QStringLiteral("'%1' is not a number").arg(t.text));
            return o;
        }
        case Tok::Name:
            if (!t.quotedName) {
                // A field literally named NULL, TRUE or FALSE has to be written bracketed or
                // quoted.
                if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
                    o.isNull = true;
                    return o;
                }
                if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
                    t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                    o.isBool = true;
                    o.literal = t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
                    return o;
                }
                const QString fn = t.text.toLower();
                // UPPER or LOWER counts as a function only when '(' follows, otherwise it is a
                // field name; its argument must be a field, so UPPER('x') throws.
                if ((fn == QLatin1String("upper") || fn == QLatin1String("lower")) &&
                    peek().kind == Tok::LParen) {
                    take();
                    Operand inner = operand();
                    if (inner.field < 0 || take().kind != Tok::RParen)
                        error(QStringLiteral("%1() takes one field").arg(t.text.toUpper()));
                    inner.function = fn;
                    return inner;
                }
            }
            // Names not in the definition are refused here, so only known fields reach the SQL.
            o.field = def_.fieldIndex(t.text);
            if (o.field < 0)
                error(QStringLiteral("field '%1' not found").arg(t.text));
            return o;
        default:
            // Reached when a value is expected but an End, operator or punctuation token comes.
            error(t.kind == Tok::End ? QStringLiteral("the expression ends too early")
                                     : QStringLiteral("unexpected '%1'").arg(t.text));
        }
    }

    // Blob is counted as text here, so Blob comparisons also get a collation and partial matching.
    bool isText(int field) const
    {
        const FieldType type = def_.fields[field].type;
        return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::Blob;
    }

    // The function is only ever "upper" or "lower", set by operand().
    QString column(const Operand& o) const
    {
        const QString name = sql::quoted(def_.fields[o.field].name);
        return o.function.isEmpty() ? name : QStringLiteral("%1(%2)").arg(o.function, name);
    }

    // Every text comparison names its collation: NOCASE when case is ignored, BINARY otherwise.
    QString collate() const
    {
        return options_.caseInsensitive ? QStringLiteral(" COLLATE NOCASE")
                                        : QStringLiteral(" COLLATE BINARY");
    }

    // Bindings grow in the same order the placeholders are written into the condition.
    QString bind(const QVariant& value)
    {
        bindings_.append(value);
        return QStringLiteral("?");
    }

    // Converts a literal to what the field stores, so that the comparison is made as the field's type.
    QVariant convert(const Operand& literal, int field)
    {
        const FieldDef& f = def_.fields[field];
        const QVariant& v = literal.literal;
        switch (f.type) {
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::Blob:
            // A number compared with a text field becomes text: 5 gives "5".
            return v.typeId() == QMetaType::Double ? QVariant(QString::number(v.toDouble(), 'g', 15)) : v;
        case FieldType::Number:
        case FieldType::Money:
        case FieldType::Short: {
            bool ok = false;
            // Text or number is read through its text form: '12.5' gives 12.5, and 'abc' throws.
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(v.toString(), f.name));
            return d;
        }
        case FieldType::Date: {
            const QDate date = Clock::parseDate(v.toString());
            if (!date.isValid())
                error(QStringLiteral("'%1' is not a valid date for field '%2'").arg(v.toString(), f.name));
            // The date is compared as yyyy-mm-dd text.
            return date.toString(Qt::ISODate);
        }
        case FieldType::Logical: {
            // TRUE, FALSE and numbers give 1 or 0; texts accept true/t/yes/y and false/f/no/n
            // only, so '1' throws.
            if (literal.isBool || v.typeId() == QMetaType::Double)
                return v.toDouble() != 0 || v.toBool() ? 1 : 0;
            const QString s = v.toString().trimmed().toLower();
            if (s == "true" || s == "t" || s == "yes" || s == "y")
                return 1;
            if (s == "false" || s == "f" || s == "no" || s == "n")
                return 0;
            error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(v.toString(), f.name));
        }
        }
        return v;
    }

    // Turns a LIKE pattern into a GLOB one: % becomes *, _ becomes ?, and a literal *, ? or [ is
    // wrapped in brackets, so 'A%_*' gives "A*?[*]".
    static QString globPattern(const QString& like)
    {
        QString out;
        for (const QChar c : like) {
            if (c == QLatin1Char('%'))
                out += QLatin1Char('*');
            else if (c == QLatin1Char('_'))
                out += QLatin1Char('?');
            else if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
                out += QLatin1Char('[') + c + QLatin1Char(']');
            else
                out += c;
        }
        return out;
    }

    QString likeCondition(const QString& col, const QString& pattern, bool negate)
    {
        // SQLite's LIKE ignores ASCII case, so a case-sensitive match uses GLOB instead.
        const QString op = options_.caseInsensitive ? QStringLiteral("LIKE") : QStringLiteral("GLOB");
        const QString p = options_.caseInsensitive ? pattern : globPattern(pattern);
        const QString test = QStringLiteral("%1 %2 %3").arg(col, op, bind(p));
        // NOT LIKE also keeps rows where the field is null, which a bare NOT would drop because
        // NOT of NULL is not true.
        return negate ? QStringLiteral("(%1 IS NULL OR NOT %2)").arg(col, test)
                      : QStringLiteral("(%1)").arg(test);
    }

    // Used when the literal is written first: "5 < Amount" becomes "Amount > 5"; = and <> stay the
    // same.
    static QString mirrored(const QString& op)
    {
        if (op == QLatin1String("<"))
            return QStringLiteral(">");
        if (op == QLatin1String(">"))
            return QStringLiteral("<");
        if (op == QLatin1String("<="))
            return QStringLiteral(">=");
        if (op == QLatin1String(">="))
            return QStringLiteral("<=");
        return op;
    }

    QString comparison()
    {
        Operand left = operand();
        // IS [NOT] NULL is allowed only after a field.
        if (keyword("IS")) {
            take();
            const bool negate = accept("NOT");
            if (!accept("NULL"))
                error(QStringLiteral("IS must be followed by NULL or NOT NULL"));
            if (left.field < 0)
                error(QStringLiteral("IS NULL needs a field"));
            return QStringLiteral("(%1 IS %2NULL)")
                .arg(column(left), negate ? QStringLiteral("NOT ") : QString());
        }
        bool negateLike = false;
        // NOT is checked without consuming LIKE, so the accept below still takes it.
        if (keyword("NOT")) {
            take();
            if (!keyword("LIKE"))
                error(QStringLiteral("NOT must be followed by LIKE here"));
            negateLike = true;
        }
        if (accept("LIKE")) {
            const Operand pattern = operand();
            // The pattern must be a literal; a number is used as its text, e.g. 5 gives "5".
            if (left.field < 0 || pattern.field >= 0 || pattern.isNull)
                error(QStringLiteral("LIKE compares a field with a quoted pattern"));
            return likeCondition(column(left), pattern.literal.toString(), negateLike);
        }
        const Token op = take();
        if (op.kind != Tok::Op)
            error(op.kind == Tok::End ? QStringLiteral("a comparison is missing")
                                      : QStringLiteral("'%1' is not a comparison").arg(op.text));
        Operand right = operand();
        QString oper = op.text;
        if (left.field < 0 && right.field >= 0) {
            std::swap(left, right);
            oper = mirrored(oper);
        }
        // Comparing two literals is refused.
        if (left.field < 0)
            error(QStringLiteral("a comparison needs a field"));
        const QString col = column(left);
        const bool text = isText(left.field);

        // Between two fields the collation follows the left field's type.
        if (right.field >= 0)
            return QStringLiteral("(%1 %2 %3%4)").arg(col, oper, column(right), text ? collate() : QString());

        const bool emptyText =
            right.literal.typeId() == QMetaType::QString && right.literal.toString().isEmpty();
        if (right.isNull || emptyText) {
            // An empty field is stored as no value at all, so '' and NULL both mean "empty".
            if (oper == QLatin1String("="))
                return QStringLiteral("(%1 IS NULL)").arg(col);
            if (oper == QLatin1String("<>"))
                return QStringLiteral("(%1 IS NOT NULL)").arg(col);
            // Only = and <> make sense for emptiness, so "Name > ''" throws.
            error(QStringLiteral("an empty value can only be compared with = or <>"));
        }

        // With partial matching, Name = 'Sm*' becomes a prefix match: LIKE 'Sm%' when case is
        // ignored, otherwise GLOB 'Sm*'. % and _ are removed from the prefix so they cannot act as
        // wildcards; a '*' not at the end is matched exactly.
        if (text && options_.partialCompare && oper == QLatin1String("=")) {
            const QString value = right.literal.toString();
            if (value.endsWith(QLatin1Char('*'))) {
                QString prefix = value.chopped(1);
                prefix.replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString());
                return likeCondition(col, prefix + QLatin1Char('%'), false);
            }
        }

        const QVariant value = convert(right, left.field);
        if (oper == QLatin1String("<>"))
            return QStringLiteral("(%1 IS NOT %2%3)").arg(col, bind(value), text ? collate() : QString());
        // Ordering and = comparisons never match a null field, since comparing with NULL is not
        // true.
        return QStringLiteral("(%1 %2 %3%4)").arg(col, oper, bind(value), text ? collate() : QString());
    }

    QList<Token> t_;
    int i_ = 0;
    // Held by reference; the definition must outlive the Parser, as it does within compileFilter.
    const TableDef& def_;
    FilterOptions options_;
    QVariantList bindings_;
};

} // namespace

CompiledFilter compileFilter(const QString& expression, const TableDef& def, const FilterOptions& options)
{
    // A blank expression gives an empty condition and no bindings, which means no filter.
    if (expression.trimmed().isEmpty())
        return {};
    const QList<Token> tokens = Lexer(expression).tokens();
    return Parser(tokens, def, options).parse();
}

} // namespace dw
