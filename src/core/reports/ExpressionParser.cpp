/*
 * Turns expression text into an ExpressionNode tree by recursive descent, with one method per
 * precedence level. From lowest to highest the levels are or/xor, and, not, comparisons, + and -,
 * then * / div mod, unary signs, and finally primaries: numbers, quoted texts, references, calls
 * and parenthesised groups. All methods share the cursor m_pos. The take helpers skip blanks and
 * advance only on a match, so a failed test can be followed by another. The binary levels loop to
 * build left-associative chains, and each node keeps its 1-based start position. m_depth, counted
 * by DepthGuard, caps recursion, m_aggregateDepth refuses nested aggregates, and every error
 * throws ExpressionError at once.
 */
#include "reports/ExpressionParser.h"

#include "reports/BuiltinFunctions.h"
#include "reports/ExpressionError.h"
#include "reports/UserFunctionRegistry.h"

#include <QRegularExpression>

namespace {

// Deeper nesting than any report needs; it keeps a pathological text from exhausting the stack.
const int MaximumDepth = 100;

// isLetter takes letters of any script, not only ASCII. Digits may follow in an identifier but
// cannot begin one.
bool isIdentifierStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Counts the nesting while one rule descends.
class DepthGuard {
public:
    // Increments on entry and decrements when the guard leaves scope, including when fail throws.
    // The counter therefore stays right while an error unwinds several levels.
    explicit DepthGuard(int& depth)
        : m_depth(depth) {
        ++m_depth;
    }
    ~DepthGuard() { --m_depth; }
    // Copying is deleted because a copy would decrement the shared counter a second time.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

} // namespace

// The whole text must be consumed. Text left after a complete expression is reported by its next
// word, or by its next character when no word starts there. For example, "1 2" fails with
// Unexpected "2" at position 3.
std::unique_ptr<ExpressionNode> ExpressionParser::parse(const QString& text,
                                                        const UserFunctionRegistry* userFunctions) {
    ExpressionParser parser(text, userFunctions);
    parser.skipBlanks();
    if (parser.atEnd())
        throw ExpressionError(QStringLiteral("Empty expression"));
    Node root = parser.parseOr();
    parser.skipBlanks();
    if (!parser.atEnd()) {
        const QString word = parser.peekIdentifier();
        parser.fail(QStringLiteral("Unexpected \"%1\"").arg(word.isEmpty() ? QString(parser.peek()) : word));
    }
    return root;
}

// The cursor is 0-based inside the parser and positions are 1-based in messages. A negative
// position means the current cursor.
void ExpressionParser::fail(const QString& message, qsizetype position) {
    throw ExpressionError(message, (position < 0 ? m_pos : position) + 1);
}

void ExpressionParser::skipBlanks() {
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
}

bool ExpressionParser::atEnd() {
    return m_pos >= m_text.size();
}

QChar ExpressionParser::peek() {
    // Returns a null QChar at the end, so comparisons with real characters fail without a bounds
    // check.
    return atEnd() ? QChar() : m_text[m_pos];
}

// Skips blanks even when the character does not match, which the callers rely on when they record
// the position afterwards.
bool ExpressionParser::take(QChar c) {
    skipBlanks();
    if (peek() != c)
        return false;
    ++m_pos;
    return true;
}

// Matches the exact characters with no word boundary. That is why parseComparison lists "<>", "<="
// and ">=" before "=", "<" and ">"; otherwise "<=" would be read as "<" followed by "=".
bool ExpressionParser::takeSymbol(const char* symbol) {
    skipBlanks();
    const QLatin1String text(symbol);
    if (!QStringView(m_text).mid(m_pos).startsWith(text))
        return false;
    m_pos += text.size();
    return true;
}

// Moves the cursor only past blanks, not past the identifier. A single trailing '#' joins the
// identifier, so system names such as Page# come back whole.
QString ExpressionParser::peekIdentifier() {
    skipBlanks();
    if (atEnd() || !isIdentifierStart(peek()))
        return QString();
    qsizetype end = m_pos;
    while (end < m_text.size() && isIdentifierPart(m_text[end]))
        ++end;
    if (end < m_text.size() && m_text[end] == QLatin1Char('#'))
        ++end;
    return m_text.mid(m_pos, end - m_pos);
}

QString ExpressionParser::takeIdentifier() {
    const QString identifier = peekIdentifier();
    // An empty result leaves the cursor just after the blanks.
    m_pos += identifier.size();
    return identifier;
}

// Compares the whole identifier case-insensitively, so "OR" matches but "order" does not count as
// or. The cursor advances by the keyword length only on a match.
bool ExpressionParser::takeKeyword(const char* keyword) {
    if (peekIdentifier().compare(QLatin1String(keyword), Qt::CaseInsensitive) != 0)
        return false;
    m_pos += qstrlen(keyword);
    return true;
}

// The message names the character found at the cursor, or only the expected one at the end.
void ExpressionParser::expect(QChar c) {
    if (!take(c))
        fail(atEnd() ? QStringLiteral("Expected \"%1\"").arg(c)
                     : QStringLiteral("Expected \"%1\" instead of \"%2\"").arg(c, peek()));
}

// position is the 0-based cursor of the operator; it is stored 1-based.
ExpressionParser::Node ExpressionParser::binary(ExpressionNode::Operator op, Node left, Node right,
                                                qsizetype position) {
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Binary;
    node->op = op;
    node->position = position + 1;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return node;
}

ExpressionParser::Node ExpressionParser::parseOr() {
    // Depth is counted here and in parseNot and parseUnary. Every parenthesised group and argument
    // re-enters parseOr, so each pair of parentheses adds one level and the 101st level fails.
    DepthGuard guard(m_depth);
    if (m_depth > MaximumDepth)
        fail(QStringLiteral("Expression nested too deeply"));
    Node left = parseAnd();
    for (;;) {
        skipBlanks();
        const qsizetype at = m_pos;
        // xor shares the level of or, so "a or b xor c" groups as (a or b) xor c.
        if (takeKeyword("or"))
            left = binary(ExpressionNode::Operator::Or, std::move(left), parseAnd(), at);
        else if (takeKeyword("xor"))
            left = binary(ExpressionNode::Operator::Xor, std::move(left), parseAnd(), at);
        else
            return left;
    }
}

ExpressionParser::Node ExpressionParser::parseAnd() {
    // and binds tighter than or, so "a or b and c" is a or (b and c).
    Node left = parseNot();
    for (;;) {
        skipBlanks();
        const qsizetype at = m_pos;
        if (!takeKeyword("and"))
            return left;
        left = binary(ExpressionNode::Operator::And, std::move(left), parseNot(), at);
    }
}

// not binds looser than comparisons, so "not a = b" negates the whole comparison. Repeated nots
// recurse, and each counts towards the depth limit.
ExpressionParser::Node ExpressionParser::parseNot() {
    skipBlanks();
    const qsizetype at = m_pos;
    if (!takeKeyword("not"))
        return parseComparison();
    DepthGuard guard(m_depth);
    if (m_depth > MaximumDepth)
        fail(QStringLiteral("Expression nested too deeply"));
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Unary;
    node->op = ExpressionNode::Operator::Not;
    node->position = at + 1;
    node->children.push_back(parseNot());
    return node;
}

ExpressionParser::Node ExpressionParser::parseComparison() {
    Node left = parseSum();
    // Two-character symbols come first because the loop stops at the first symbol that matches as
    // a prefix.
    static const struct {
        const char* symbol;
        ExpressionNode::Operator op;
    } operators[] = {
        {"<>", ExpressionNode::Operator::NotEqual},
        {"<=", ExpressionNode::Operator::LessOrEqual},
        {">=", ExpressionNode::Operator::GreaterOrEqual},
        {"=", ExpressionNode::Operator::Equal},
        {"<", ExpressionNode::Operator::Less},
        {">", ExpressionNode::Operator::Greater},
    };
    // Comparisons chain left to right, so "1 < 2 < 3" compares the result of 1 < 2 with 3.
    for (;;) {
        skipBlanks();
        const qsizetype at = m_pos;
        bool found = false;
        for (const auto& candidate : operators) {
            if (takeSymbol(candidate.symbol)) {
                left = binary(candidate.op, std::move(left), parseSum(), at);
                found = true;
                break;
            }
        }
        if (!found)
            return left;
    }
}

ExpressionParser::Node ExpressionParser::parseSum() {
    // Operators are applied left to right, so "5 - 2 - 1" is (5 - 2) - 1.
    Node left = parseProduct();
    for (;;) {
        skipBlanks();
        const qsizetype at = m_pos;
        if (take(QLatin1Char('+')))
            left = binary(ExpressionNode::Operator::Add, std::move(left), parseProduct(), at);
        else if (take(QLatin1Char('-')))
            left = binary(ExpressionNode::Operator::Subtract, std::move(left), parseProduct(), at);
        else
            return left;
    }
}

ExpressionParser::Node ExpressionParser::parseProduct() {
    Node left = parseUnary();
    for (;;) {
        skipBlanks();
        const qsizetype at = m_pos;
        if (take(QLatin1Char('*')))
            left = binary(ExpressionNode::Operator::Multiply, std::move(left), parseUnary(), at);
        else if (take(QLatin1Char('/')))
            left = binary(ExpressionNode::Operator::Divide, std::move(left), parseUnary(), at);
        else if (takeKeyword("div"))
            left = binary(ExpressionNode::Operator::IntegerDivide, std::move(left), parseUnary(), at);
        else if (takeKeyword("mod"))
            left = binary(ExpressionNode::Operator::Modulo, std::move(left), parseUnary(), at);
        else
            return left;
    }
}

ExpressionParser::Node ExpressionParser::parseUnary() {
    skipBlanks();
    const qsizetype at = m_pos;
    // Signs bind tighter than *, so "-2 * 3" is (-2) * 3. A leading '+' is dropped and only '-'
    // makes a Negate node. Signs may repeat, as in "--3", and each one adds a depth level.
    const bool minus = take(QLatin1Char('-'));
    if (!minus && !take(QLatin1Char('+')))
        return parsePrimary();
    DepthGuard guard(m_depth);
    if (m_depth > MaximumDepth)
        fail(QStringLiteral("Expression nested too deeply"));
    Node operand = parseUnary();
    if (!minus)
        return operand;
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Unary;
    node->op = ExpressionNode::Operator::Negate;
    node->position = at + 1;
    node->children.push_back(std::move(operand));
    return node;
}

ExpressionParser::Node ExpressionParser::parsePrimary() {
    skipBlanks();
    if (atEnd())
        fail(QStringLiteral("Expected a value"));
    const qsizetype start = m_pos;
    const QChar c = peek();
    // Only a digit starts a number, so ".5" fails with Unexpected ".".
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return parseNumber();
    if (c == QLatin1Char('\''))
        return parseText();
    if (c == QLatin1Char('<'))
        return parseAngleReference();
    if (c == QLatin1Char('(')) {
        ++m_pos;
        Node inner = parseOr();
        expect(QLatin1Char(')'));
        return inner;
    }
    if (!isIdentifierStart(c))
        fail(QStringLiteral("Unexpected \"%1\"").arg(c));
    const QString name = takeIdentifier();
    // An operator word where a value belongs, as in "1 + and", is reported at the start of the
    // word.
    static const char* const operatorWords[] = {"and", "or", "xor", "not", "div", "mod"};
    for (const char* word : operatorWords) {
        if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            fail(QStringLiteral("Expected a value before \"%1\"").arg(name), start);
    }
    if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        auto node = std::make_unique<ExpressionNode>();
        // The name is true or false in any letter case, so a length of 4 means true.
        node->constant = ReportValue::fromBoolean(name.size() == 4);
        node->position = start + 1;
        return node;
    }
    // A name followed by '(' is a call, with blanks allowed in between; otherwise it is a
    // variable, a system value or a field reference.
    skipBlanks();
    if (peek() == QLatin1Char('('))
        return parseCall(name, start);
    return parseNameReference(name, start);
}

ExpressionParser::Node ExpressionParser::parseNumber() {
    const qsizetype start = m_pos;
    while (!atEnd() && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('9'))
        ++m_pos;
    // The point is taken only when a digit follows it, so "3." stops before the point.
    if (peek() == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text[m_pos + 1] >= QLatin1Char('0') &&
        m_text[m_pos + 1] <= QLatin1Char('9')) {
        ++m_pos;
        while (!atEnd() && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('9'))
            ++m_pos;
    }
    // A letter, digit or underscore right after the number is refused, so "12abc" and also "1e5"
    // fail with Invalid number; literals here have no exponent.
    if (!atEnd() && isIdentifierPart(peek()))
        fail(QStringLiteral("Invalid number"), start);
    // Only digits with at most one point reach fromText, so a failure means too many decimals or a
    // value out of range.
    const auto number = ExactDecimal::fromText(m_text.mid(start, m_pos - start));
    if (!number)
        fail(QStringLiteral("Number out of range"), start);
    auto node = std::make_unique<ExpressionNode>();
    node->constant = ReportValue::fromNumber(*number);
    node->position = start + 1;
    return node;
}

// Inside single quotes a doubled quote stands for one quote: 'it''s' gives it's. Any other
// character, blanks included, is kept as written.
ExpressionParser::Node ExpressionParser::parseText() {
    const qsizetype start = m_pos++;
    QString value;
    for (;;) {
        if (atEnd())
            fail(QStringLiteral("Text without its closing quote"), start);
        const QChar c = m_text[m_pos++];
        if (c == QLatin1Char('\'')) {
            if (peek() != QLatin1Char('\''))
                break;
            ++m_pos;
        }
        value += c;
    }
    auto node = std::make_unique<ExpressionNode>();
    node->constant = ReportValue::fromText(value);
    node->position = start + 1;
    return node;
}

// Follows the same doubling rule with double quotes. An empty name "" is refused with the position
// of its opening quote.
QString ExpressionParser::parseQuotedName() {
    const qsizetype start = m_pos++;
    QString value;
    for (;;) {
        if (atEnd())
            fail(QStringLiteral("Field name without its closing quote"), start);
        const QChar c = m_text[m_pos++];
        if (c == QLatin1Char('"')) {
            if (peek() != QLatin1Char('"'))
                break;
            ++m_pos;
        }
        value += c;
    }
    if (value.isEmpty())
        fail(QStringLiteral("Empty field name"), start);
    return value;
}

// A data source makes a field reference. Without one, the three system names in any case become
// their kinds, any other name ending in '#' is refused, and the rest become variables.
ExpressionParser::Node ExpressionParser::reference(const QString& name, const QString& dataSource, qsizetype position) {
    auto node = std::make_unique<ExpressionNode>();
    node->position = position + 1;
    if (!dataSource.isEmpty()) {
        node->kind = ExpressionNode::Kind::Field;
        node->dataSource = dataSource;
        node->name = name;
    } else if (name.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0) {
        node->kind = ExpressionNode::Kind::PageNumber;
    } else if (name.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0) {
        node->kind = ExpressionNode::Kind::TotalPages;
    } else if (name.compare(QLatin1String("Line#"), Qt::CaseInsensitive) == 0) {
        node->kind = ExpressionNode::Kind::LineNumber;
    } else if (name.endsWith(QLatin1Char('#'))) {
        fail(QStringLiteral("Unknown system value \"%1\"").arg(name), position);
    } else {
        node->kind = ExpressionNode::Kind::Variable;
        node->name = name;
    }
    return node;
}

ExpressionParser::Node ExpressionParser::parseNameReference(const QString& name, qsizetype start) {
    // Blanks are allowed around the dot, so "Orders . Total" reads as field Total of data source
    // Orders.
    if (!take(QLatin1Char('.')))
        return reference(name, QString(), start);
    skipBlanks();
    if (peek() == QLatin1Char('"'))
        return reference(parseQuotedName(), name, start);
    const QString field = takeIdentifier();
    // A name ending in '#' cannot be a field, so Orders.Page# fails.
    if (field.isEmpty() || field.endsWith(QLatin1Char('#')))
        fail(QStringLiteral("Expected a field name after \"%1.\"").arg(name));
    return reference(field, name, start);
}

ExpressionParser::Node ExpressionParser::parseAngleReference() {
    const qsizetype start = m_pos++;
    qsizetype end = m_pos;
    bool quoted = false;
    // The closing '>' is looked for outside double quotes only, so <Orders."a>b"> keeps a>b as the
    // field name.
    while (end < m_text.size() && (quoted || m_text[end] != QLatin1Char('>'))) {
        if (m_text[end] == QLatin1Char('"'))
            quoted = !quoted;
        ++end;
    }
    if (end >= m_text.size())
        fail(QStringLiteral("Expected \">\" to close \"<\""), start);
    const QString content = m_text.mid(m_pos, end - m_pos);
    m_pos = end + 1;
    // Matches source.field, where the source is an ASCII identifier and the field is either an
    // ASCII identifier or a double-quoted name with "" standing for one quote. Blanks are allowed
    // around each part.
    static const QRegularExpression field(
        QStringLiteral(R"re(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(?:"((?:[^"]|"")+)"|([A-Za-z_][A-Za-z0-9_]*))\s*$)re"));
    const QRegularExpressionMatch match = field.match(content);
    if (match.hasMatch()) {
        // Group 2 holds the quoted form, whose doubled quotes become single ones; otherwise group
        // 3 holds the plain identifier.
        const QString fieldName = match.capturedLength(2) > 0
                                      ? match.captured(2).replace(QStringLiteral("\"\""), QStringLiteral("\""))
                                      : match.captured(3);
        return reference(fieldName, match.captured(1), start);
    }
    // Anything else is taken, trimmed, as a variable or system name. For example, <Total Sales> is
    // the variable "Total Sales" and <Page#> is the page number.
    const QString name = content.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('<')))
        fail(QStringLiteral("Expected a variable or a field between \"<\" and \">\""), start);
    return reference(name, QString(), start);
}

// "()" gives an empty list; otherwise the arguments are full expressions separated by commas.
std::vector<ExpressionParser::Node> ExpressionParser::parseArguments() {
    std::vector<Node> arguments;
    expect(QLatin1Char('('));
    if (take(QLatin1Char(')')))
        return arguments;
    do {
        arguments.push_back(parseOr());
    } while (take(QLatin1Char(',')));
    expect(QLatin1Char(')'));
    return arguments;
}

// Aggregate names are checked first, then IIF, then the built-ins, and last the user functions. A
// user function that shares a name with any of the earlier kinds is never reached.
ExpressionParser::Node ExpressionParser::parseCall(const QString& name, qsizetype start) {
    static const struct {
        const char* name;
        ExpressionNode::AggregateKind kind;
    } aggregates[] = {
        {"SUM", ExpressionNode::AggregateKind::Sum}, {"COUNT", ExpressionNode::AggregateKind::Count},
        {"AVG", ExpressionNode::AggregateKind::Avg}, {"MIN", ExpressionNode::AggregateKind::Min},
        {"MAX", ExpressionNode::AggregateKind::Max},
    };
    for (const auto& aggregate : aggregates) {
        if (name.compare(QLatin1String(aggregate.name), Qt::CaseInsensitive) == 0)
            return parseAggregate(aggregate.kind, name, start);
    }
    auto node = std::make_unique<ExpressionNode>();
    node->position = start + 1;
    node->name = name;
    // Builds a message such as "IIF takes 3 arguments, not 2". It reads node->children when
    // called, which is after parseArguments has filled them.
    const auto argumentCountError = [&](int minimum, int maximum) {
        const QString expected =
            minimum == maximum ? QString::number(minimum) : QStringLiteral("%1 to %2").arg(minimum).arg(maximum);
        return QStringLiteral("%1 takes %2 argument%3, not %4")
            .arg(name, expected, maximum == 1 ? QString() : QStringLiteral("s"))
            .arg(node->children.size());
    };
    node->children = parseArguments();
    const int count = static_cast<int>(node->children.size());
    if (name.compare(QLatin1String("IIF"), Qt::CaseInsensitive) == 0) {
        if (count != 3)
            fail(argumentCountError(3, 3), start);
        node->kind = ExpressionNode::Kind::Condition;
        return node;
    }
    if (const auto builtin = BuiltinFunctions::find(name)) {
        if (count < builtin->minimumArguments || count > builtin->maximumArguments)
            fail(argumentCountError(builtin->minimumArguments, builtin->maximumArguments), start);
        node->kind = ExpressionNode::Kind::Builtin;
        node->builtin = static_cast<int>(builtin->id);
        return node;
    }
    // Without a registry, any unknown name becomes an unchecked user-function node; with one, the
    // name and the exact parameter count must match a declaration.
    if (m_userFunctions) {
        const UserFunctionRegistry::Declaration* declaration = m_userFunctions->find(name);
        if (!declaration)
            fail(QStringLiteral("Unknown function \"%1\"").arg(name), start);
        if (count != declaration->parameterCount)
            fail(argumentCountError(declaration->parameterCount, declaration->parameterCount), start);
    }
    node->kind = ExpressionNode::Kind::UserFunction;
    return node;
}

ExpressionParser::Node ExpressionParser::parseAggregate(ExpressionNode::AggregateKind kind, const QString& name,
                                                        qsizetype start) {
    // Because of this test, SUM(SUM(x)) fails at the inner SUM. The stored name is upper-cased.
    if (m_aggregateDepth > 0)
        fail(QStringLiteral("%1 inside another aggregate").arg(name), start);
    auto node = std::make_unique<ExpressionNode>();
    node->kind = ExpressionNode::Kind::Aggregate;
    node->aggregate = kind;
    node->name = name.toUpper();
    node->position = start + 1;
    expect(QLatin1Char('('));
    const auto takeBandName = [&] {
        const QString band = takeIdentifier();
        if (band.isEmpty() || band.endsWith(QLatin1Char('#')))
            fail(QStringLiteral("Expected a band name in %1").arg(name));
        node->bandName = band;
    };
    // COUNT takes either nothing or a band name.
    if (kind == ExpressionNode::AggregateKind::Count) {
        // COUNT counts the rows of a band: its only argument is the band.
        if (!take(QLatin1Char(')'))) {
            takeBandName();
            expect(QLatin1Char(')'));
        }
        return node;
    }
    if (take(QLatin1Char(')')))
        fail(QStringLiteral("%1 needs a value to aggregate").arg(name), start);
    // Counts only the aggregated expression, not the band name that may follow.
    ++m_aggregateDepth;
    node->children.push_back(parseOr());
    --m_aggregateDepth;
    // An optional second argument after a comma names the band. It must be a plain identifier, not
    // an expression.
    if (take(QLatin1Char(',')))
        takeBandName();
    expect(QLatin1Char(')'));
    return node;
}
