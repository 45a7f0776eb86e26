#include "platform/db/oracle/JoinRewriter.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/db/oracle/SyntaxError.h"

namespace est03::db::oracle {

namespace {

void splitConjuncts(ExprPtr e, std::vector<ExprPtr>& out)
{
    if (e && e->kind == Expr::Kind::Binary && e->text == "AND") {
        splitConjuncts(std::move(e->args[0]), out);
        splitConjuncts(std::move(e->args[1]), out);
    } else if (e) {
        out.push_back(std::move(e));
    }
}

ExprPtr joinConjuncts(std::vector<ExprPtr>& parts, SourcePos pos)
{
    ExprPtr result;
    for (ExprPtr& p : parts) {
        if (!result) {
            result = std::move(p);
            continue;
        }
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, pos);
        e->text = "AND";
        e->type = SqlType::Number;
        e->args.push_back(std::move(result));
        e->args.push_back(std::move(p));
        result = std::move(e);
    }
    return result;
}

struct Refs {
    std::set<TableRef*> all;
    std::set<TableRef*> marked;
    const Expr* markUnderOr = nullptr;
    const Expr* unresolvedMark = nullptr;
};

// Columns of this query block referred to by a condition; subqueries have
// their own blocks and are not entered.
void collect(const Expr& e, const std::map<const Expr*, TableRef*>& tables, bool underOr, Refs& refs)
{
    if (e.kind == Expr::Kind::Column) {
        const auto it = tables.find(&e);
        TableRef* t = it == tables.end() ? nullptr : it->second;
        if (t)
            refs.all.insert(t);
        if (e.outerJoin) {
            if (!t)
                refs.unresolvedMark = &e;
            else
                refs.marked.insert(t);
            if (underOr && !refs.markUnderOr)
                refs.markUnderOr = &e;
        }
    }
    const bool orHere = underOr || (e.kind == Expr::Kind::Binary && e.text == "OR") || e.kind == Expr::Kind::InList;
    for (const ExprPtr& a : e.args)
        if (a)
            collect(*a, tables, orHere, refs);
    if (e.elseExpr)
        collect(*e.elseExpr, tables, orHere, refs);
}

} // namespace

void JoinRewriter::rewrite(SelectCore& core) const
{
    if (!core.where)
        return;
    const bool ansi = std::any_of(core.from.begin(), core.from.end(),
                                  [](const TableRef& t) { return t.join != TableRef::Join::Comma; });
    std::vector<ExprPtr> conjuncts;
    splitConjuncts(std::move(core.where), conjuncts);

    std::vector<ExprPtr> remaining;
    std::map<TableRef*, std::set<TableRef*>> dependsOn;
    for (ExprPtr& c : conjuncts) {
        Refs refs;
        collect(*c, m_columnTables, false, refs);
        if (refs.unresolvedMark)
            throw SyntaxError("ORA-00904: outer-joined column of no table of this query", refs.unresolvedMark->pos);
        if (refs.marked.empty()) {
            remaining.push_back(std::move(c));
            continue;
        }
        // A marked column of an enclosing query's table (a correlated subquery)
        // cannot be outer-joined here.
        for (TableRef* t : refs.marked)
            if (std::none_of(core.from.begin(), core.from.end(), [t](const TableRef& own) { return &own == t; }))
                throw SyntaxError("ORA-00904: outer-joined column of no table of this query", c->pos);
        if (ansi)
            throw SyntaxError("ORA-25156: old style outer join (+) cannot be used with ANSI joins", c->pos);
        if (refs.markUnderOr)
            throw SyntaxError("ORA-01719: outer join operator (+) not allowed in operand of OR or IN",
                              refs.markUnderOr->pos);
        if (refs.marked.size() > 1)
            throw SyntaxError("ORA-01468: a predicate may reference only one outer-joined table", c->pos);
        TableRef* outer = *refs.marked.begin();
        outer->join = TableRef::Join::Left;
        auto& deps = dependsOn[outer];
        for (TableRef* t : refs.all)
            if (t != outer)
                deps.insert(t);
        outer->on.push_back(std::move(c));
    }
    // A marked table whose conditions name no other table has no partner to be
    // outer-joined to: the server ignores the marker and the conditions filter
    // its rows, as on the only table of a query.
    for (auto it = dependsOn.begin(); it != dependsOn.end();) {
        if (!it->second.empty()) {
            ++it;
            continue;
        }
        TableRef* alone = it->first;
        for (ExprPtr& c : alone->on)
            remaining.push_back(std::move(c));
        alone->on.clear();
        alone->join = TableRef::Join::Comma;
        it = dependsOn.erase(it);
    }
    core.where = joinConjuncts(remaining, core.pos);
    if (dependsOn.empty())
        return;

    // Inner tables first, in their order; then each outer table after every
    // table its conditions name.
    std::set<const TableRef*> placed;
    std::vector<TableRef*> pending;
    for (TableRef& t : core.from) {
        if (t.join == TableRef::Join::Left)
            pending.push_back(&t);
        else
            placed.insert(&t);
    }
    std::vector<TableRef*> sequence;
    for (TableRef& t : core.from)
        if (t.join != TableRef::Join::Left)
            sequence.push_back(&t);
    while (!pending.empty()) {
        auto ready = std::find_if(pending.begin(), pending.end(), [&](TableRef* t) {
            const auto& deps = dependsOn[t];
            return std::all_of(deps.begin(), deps.end(), [&](TableRef* d) { return placed.count(d) != 0; });
        });
        if (ready == pending.end())
            throw SyntaxError("ORA-01416: two tables cannot be outer-joined to each other", pending.front()->pos);
        placed.insert(*ready);
        sequence.push_back(*ready);
        pending.erase(ready);
    }
    // Moving the TableRefs would invalidate the pointers the analyzer kept, so
    // reorder by swapping contents into a new vector of the same objects.
    std::vector<TableRef> reordered;
    reordered.reserve(core.from.size());
    for (TableRef* t : sequence)
        reordered.push_back(std::move(*t));
    core.from = std::move(reordered);
}

} // namespace est03::db::oracle
