/*
 * Runs a table of scripts through splitSqlScript and compares each whole result, order included,
 * with the statements expected.
 */
#include <gtest/gtest.h>

#include "cli/sql/SqlScript.h"

using est03::cli::splitSqlScript;

TEST(SqlScript, SplitsAtLineEndSemicolonsAndSlashLines)
{
    struct Case {
        const char* script;
        std::vector<std::string> statements;
    };
    // A plain statement loses its closing semicolon, but a BEGIN block keeps the one after END and
    // stops at the slash line; a lone semicolon yields nothing.
    const Case cases[] = {
        {"select 1 from dual;\nselect 2 from dual;\n", {"select 1 from dual", "select 2 from dual"}},
        {"select 'a;\nb' from dual;\n", {"select 'a;\nb' from dual"}},
        {"select 1 -- note;\nfrom dual;", {"select 1 -- note;\nfrom dual"}},
        {"/* x;\n*/ select 1 from dual", {"/* x;\n*/ select 1 from dual"}},
        {"BEGIN\n  a;\n  b;\nEND;\n/\nselect 3 from dual;", {"BEGIN\n  a;\n  b;\nEND;", "select 3 from dual"}},
        {"\n\n;\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(splitSqlScript(c.script), c.statements);
    }
}
