/*
 * Checks that parse turns each ":name" into "?" and lists the names in order, repeats included.
 * Colons inside quoted texts, quoted or bracketed names, comments, "::" casts, ":=", or after
 * digits or a word stay as written, as does everything after an unterminated quote.
 */
#include "reports/engine/NamedSqlParameters.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

TEST(NamedSqlParameters, ParametersOutsideTextsNamesAndCommentsBecomePositional) {
    const struct {
        const char* sql;
        const char* positional;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM Expenses WHERE ClientID = :ClientID AND ProjectID = :project_2",
         "SELECT * FROM Expenses WHERE ClientID = ? AND ProjectID = ?",
         {S("ClientID"), S("project_2")}},
        {":a+:a", "?+?", {S("a"), S("a")}},
        {"WHERE Comments = ':x' AND \"Odd:y\" = 'it'':s :z'", "WHERE Comments = ':x' AND \"Odd:y\" = 'it'':s :z'", {}},
        {"WHERE [Col:x] = `b:y` AND StartTime::date = :day",
         "WHERE [Col:x] = `b:y` AND StartTime::date = ?",
         {S("day")}},
        {"-- :x is not used\nWHERE e = :e /* nor :f */", "-- :x is not used\nWHERE e = ? /* nor :f */", {S("e")}},
        {"SET @total := 0; SELECT 10:30, a:b", "SET @total := 0; SELECT 10:30, a:b", {}},
        {"WHERE a = 'unterminated :x", "WHERE a = 'unterminated :x", {}},
    };
    for (const auto& test : cases) {
        const NamedSqlParameters parsed = NamedSqlParameters::parse(S(test.sql));
        // The statement is streamed after each failure so the failing case can be identified.
        EXPECT_EQ(parsed.sql, S(test.positional)) << test.sql;
        EXPECT_EQ(parsed.names, test.names) << test.sql;
    }
}

} // namespace
