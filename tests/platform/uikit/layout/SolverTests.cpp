/*
 * Drives the constraint solver through its public calls: constraints go in, updateVariables writes
 * a solution into the variables, and the tests then read value(). Covers required rules, weighted
 * wishes, refusals that must leave the solver as it was, edit variables and constants changed in
 * place. One randomised test compares a solver changed step by step with one built afresh, and the
 * last test checks what a trace recorded, down to its text. A change to the solver shows in the
 * variables after the next updateVariables, so the tests make that call before they read.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/uikit/layout/Solver.h"
#include "platform/uikit/layout/SolverTrace.h"

#include <sstream>

using namespace layout;

namespace {

// Without a strength the rule is required, so the tests name a strength just for wishes that may
// be broken. Tests that later remove a constraint or move its constant keep the object they added
// and pass it back.
Constraint eq(const Expression& a, const Expression& b, double s = strength::required) { return { a, Relation::Equal, b, s }; }
Constraint le(const Expression& a, const Expression& b, double s = strength::required) { return { a, Relation::LessOrEqual, b, s }; }
Constraint ge(const Expression& a, const Expression& b, double s = strength::required) { return { a, Relation::GreaterOrEqual, b, s }; }

void add(Solver& s, const Constraint& c)
{
    // A refusal shows the solver's own description. ASSERT_TRUE leaves this helper and not the
    // calling test, which is marked as failed but runs on.
    auto st = s.addConstraint(c);
    ASSERT_TRUE(st) << st.error().description();
}

} // namespace

TEST(Solver, ChainOfEqualitiesPlacesEveryVariable)
{
    // A row of three boxes: left edge at 24, each 100 wide, 8 apart.
    Solver s;
    Variable l1("l1"), w1("w1"), l2("l2"), w2("w2"), l3("l3"), w3("w3");
    add(s, eq(l1, 24));
    // The list holds copies of the variables, and a copy has to name the same unknown: if it did
    // not, w1 and w2 would have no width and the positions below would not come out.
    for (auto& w : { w1, w2, w3 })
        add(s, eq(w, 100));
    add(s, eq(l2, l1 + Expression(w1) + 8));
    add(s, eq(l3, l2 + Expression(w2) + 8));
    s.updateVariables();
    // 24 + 100 + 8 = 132, and 132 + 100 + 8 = 240.
    EXPECT_DOUBLE_EQ(l2.value(), 132);
    EXPECT_DOUBLE_EQ(l3.value(), 240);
}

TEST(Solver, InequalitiesBoundWeakPreferences)
{
    struct Case {
        const char* name;
        Relation relation;
        double bound;
        double preferred;
        double expected;
    } cases[] = {
        { "min holds against a smaller wish", Relation::GreaterOrEqual, 10, 5, 10 },
        { "min lets a larger wish through", Relation::GreaterOrEqual, 10, 50, 50 },
        { "max holds against a larger wish", Relation::LessOrEqual, 100, 200, 100 },
        { "max lets a smaller wish through", Relation::LessOrEqual, 100, 60, 60 },
        { "negative values", Relation::LessOrEqual, -20, 0, -20 },
    };
    for (const auto& c : cases) {
        Solver s;
        Variable x("x");
        // The bound has to outrank the weak wish. With x >= 10 and a wish of 5, x ends at 10 and
        // the wish is missed by 5; with a wish of 50 both hold and x is 50.
        add(s, Constraint(x, c.relation, c.bound));
        add(s, eq(x, c.preferred, strength::weak));
        s.updateVariables();
        EXPECT_NEAR(x.value(), c.expected, 1e-9) << c.name;
    }
}

TEST(Solver, HigherPriorityWinsEvenAgainstTwoLowerOnes)
{
    Solver s;
    Variable w("w");
    // Strengths are weights on the distance missed. At 10 the two 250 wishes are each missed by
    // 10, at 20 the 300 one is, so 10 wins only if one 300 weighs more than two 250s together.
    add(s, eq(w, 10, strength::fromPriority(300)));
    for (int i = 0; i < 2; ++i)
        add(s, eq(w, 20, strength::fromPriority(250)));
    s.updateVariables();
    EXPECT_NEAR(w.value(), 10, 1e-9);

    // Hugging (250) against compression resistance (750) of a 120-point text
    // in a 100-point slot that a 999 constraint caps.
    Solver t;
    Variable width("width");
    add(t, le(width, 120, strength::fromPriority(250)));
    add(t, ge(width, 120, strength::fromPriority(750)));
    add(t, le(width, 100, strength::fromPriority(999)));
    t.updateVariables();
    // At 100 the 250 and 999 constraints hold and the 750 one is missed by 20. At 120 the 999 one
    // would be missed by 20, which weighs more.
    EXPECT_NEAR(width.value(), 100, 1e-9);
}

TEST(Solver, ConflictingRequiredConstraintIsRefusedAndStateKept)
{
    // Each case pairs a setup that can be met with one more required constraint that cannot. In
    // the sum case x + y is 30, not 40; in the ordering loop y >= x + 5 and x >= y + 1 together
    // would need x >= x + 6.
    struct Case {
        const char* name;
        std::function<std::vector<Constraint>(Variable&, Variable&)> setup;
        std::function<Constraint(Variable&, Variable&)> conflicting;
    } cases[] = {
        { "two values", [](Variable& x, Variable&) { return std::vector { eq(x, 10) }; },
            [](Variable& x, Variable&) { return eq(x, 20); } },
        { "empty range", [](Variable& x, Variable&) { return std::vector { ge(x, 10) }; },
            [](Variable& x, Variable&) { return le(x, 5); } },
        { "through a sum", [](Variable& x, Variable& y) { return std::vector { eq(x, 10), eq(y, 20) }; },
            [](Variable& x, Variable& y) { return eq(x + Expression(y), 40); } },
        { "ordering loop", [](Variable& x, Variable& y) { return std::vector { ge(y, x + Expression(5)), ge(x, 0) }; },
            [](Variable& x, Variable& y) { return ge(x, y + Expression(1)); } },
    };
    for (const auto& c : cases) {
        Solver s;
        Variable x("x"), y("y");
        for (auto& k : c.setup(x, y))
            add(s, k);
        // An optional wish is in the solver too when the refusal comes, so the count taken next
        // covers both kinds of constraint.
        add(s, eq(x, 12, strength::weak));
        std::size_t count = s.constraintCount();
        // Kept in a variable so that hasConstraint below is asked about the very constraint that
        // was refused.
        auto bad = c.conflicting(x, y);
        auto st = s.addConstraint(bad);
        ASSERT_FALSE(st) << c.name;
        EXPECT_EQ(st.error().code(), UnsatisfiableConstraint) << c.name;
        EXPECT_NE(st.error().message().find("unsatisfiable"), std::string::npos) << c.name;
        EXPECT_EQ(s.constraintCount(), count) << c.name;
        EXPECT_FALSE(s.hasConstraint(bad)) << c.name;
        // The solver still works and still honours what it had.
        Variable z("z");
        add(s, eq(z, x + Expression(1)));
        s.updateVariables();
        // Calling setup again builds equal constraints over the same variables. They are not added
        // to the solver; violation() measures them against the values just written.
        for (auto& k : c.setup(x, y)) {
            EXPECT_LT(k.violation(), 1e-9) << c.name;
        }
        EXPECT_NEAR(z.value(), x.value() + 1, 1e-9) << c.name;
    }
}

TEST(Solver, RedundantRequiredConstraintIsAccepted)
{
    Solver s;
    Variable x("x"), y("y");
    add(s, eq(x, 10));
    add(s, eq(y, x));
    // This already follows from x == 10 and y == x, so it adds nothing new but does not contradict
    // them either, and add must succeed.
    add(s, eq(y, 10));
    s.updateVariables();
    EXPECT_DOUBLE_EQ(y.value(), 10);
    // ...but its constant can no longer move on its own.
    Constraint redundant = eq(x + Expression(y), 20);
    add(s, redundant);
    // The constant belongs to the left side minus the right, so -30 asks for x + y == 30 while the
    // other constraints still hold both at 10.
    EXPECT_FALSE(s.updateConstant(redundant, -30));
}

TEST(Solver, RemovingAConstraintRestoresTheEarlierSolution)
{
    Solver s;
    Variable x("x");
    add(s, eq(x, 5, strength::weak));
    // While the floor is in, the required 40 beats the weak 5. Once it is gone nothing else holds
    // x up and the wish, which stayed in the solver, brings it back to 5.
    Constraint floor = ge(x, 40);
    add(s, floor);
    s.updateVariables();
    EXPECT_NEAR(x.value(), 40, 1e-9);
    ASSERT_TRUE(s.removeConstraint(floor));
    s.updateVariables();
    EXPECT_NEAR(x.value(), 5, 1e-9);
    // The first removal forgot the constraint, so a second one is an error rather than a silent
    // success.
    EXPECT_EQ(s.removeConstraint(floor).error().code(), UnknownConstraint);
}

TEST(Solver, MisuseIsReportedNotIgnored)
{
    Solver s;
    Variable x("x");
    Constraint c = eq(x, 1);
    add(s, c);
    EXPECT_EQ(s.addConstraint(c).error().code(), DuplicateConstraint);
    EXPECT_EQ(s.suggestValue(x, 3).error().code(), UnknownEditVariable);
    // This refusal must not register x as an edit variable, because the next call does so with a
    // permitted strength and has to succeed.
    EXPECT_EQ(s.addEditVariable(x, strength::required).error().code(), BadRequiredStrength);
    ASSERT_TRUE(s.addEditVariable(x, strength::strong));
    EXPECT_EQ(s.addEditVariable(x, strength::strong).error().code(), DuplicateEditVariable);
    EXPECT_EQ(s.updateConstant(eq(x, 2), 4).error().code(), UnknownConstraint);
}

TEST(Solver, EditVariablesFollowSuggestionsWithinRequiredBounds)
{
    Solver s;
    Variable x("x"), right("right");
    add(s, ge(x, 0));
    add(s, le(x, 300));
    add(s, eq(right, x + Expression(75)));
    ASSERT_TRUE(s.addEditVariable(x, strength::strong));
    // The suggestions run in order on one solver. The edit is strong and the bounds are required,
    // so 500 stops at 300 and right follows to 375, while -10 stops at 0 and right is 75. The
    // final 42.5 shows that a clamped suggestion does not leave x stuck at a bound.
    for (auto [suggested, expected] : { std::pair { 120.0, 120.0 }, { 500.0, 300.0 }, { -10.0, 0.0 }, { 42.5, 42.5 } }) {
        ASSERT_TRUE(s.suggestValue(x, suggested));
        s.updateVariables();
        EXPECT_NEAR(x.value(), expected, 1e-9) << suggested;
        EXPECT_NEAR(right.value(), expected + 75, 1e-9) << suggested;
    }
    ASSERT_TRUE(s.removeEditVariable(x));
    EXPECT_FALSE(s.hasEditVariable(x));
}

TEST(Solver, RequiredConstantChangeThatCannotHoldKeepsTheOldOne)
{
    Solver s;
    Variable x("x"), y("y");
    add(s, le(x, 100));
    Constraint pin = eq(y, x + Expression(10));
    add(s, pin);
    // The rule is kept as y - 50 >= 0, so updateConstant takes the negated bound: -200 means y >=
    // 200 and -105 means y >= 105.
    Constraint floor = ge(y, 50);
    add(s, floor);
    add(s, eq(x, 70, strength::weak));
    // y >= 200 would need x >= 190.
    auto st = s.updateConstant(floor, -200);
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().code(), UnsatisfiableConstraint);
    s.updateVariables();
    // With the old floor of 50 back in force, x sits at its wish of 70 and y at 70 + 10.
    EXPECT_NEAR(x.value(), 70, 1e-9);
    EXPECT_NEAR(y.value(), 80, 1e-9);
    // A change that fits goes through.
    ASSERT_TRUE(s.updateConstant(floor, -105));
    s.updateVariables();
    // y >= 105 needs x >= 95, which fits under the cap of 100. The weak wish for 70 gives way by
    // 25, no more than the floor demands.
    EXPECT_NEAR(y.value(), 105, 1e-9);
    EXPECT_NEAR(x.value(), 95, 1e-9);
}

namespace {

// Weighted error of a solution: the optimum is unique even when the
// variables' values are not.
double weightedError(const std::vector<Constraint>& cs)
{
    // Required constraints are left out of the sum; the caller checks them one by one. A weak wish
    // missed by 5 adds 5 times the weak strength.
    double e = 0;
    for (const auto& c : cs)
        if (!c.isRequired())
            e += c.strength() * c.violation();
    return e;
}

} // namespace

TEST(Solver, IncrementalConstantChangesMatchAFreshSolve)
{
    // The fixed seed makes every run with the same standard library draw the same systems, so a
    // failing round can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-50, 150);
    std::uniform_int_distribution<int> pick(0, 9);
    const double strengths[] = { strength::required, strength::strong, strength::medium, strength::weak };

    for (int round = 0; round < 30; ++round) {
        std::vector<Variable> vars;
        for (int i = 0; i < 10; ++i)
            vars.emplace_back("v" + std::to_string(i));
        std::vector<Constraint> cs;
        std::vector<Expression> lhs;
        std::vector<Relation> rel;
        std::vector<double> str;
        // lhs, rel and str stay in step by index and only the constants change, so this rebuilds
        // the same system with the current right-hand sides. The constraints in cs are new objects
        // after each call.
        auto build = [&](const std::vector<double>& constants) {
            cs.clear();
            for (std::size_t i = 0; i < lhs.size(); ++i)
                cs.emplace_back(lhs[i], rel[i], Expression(constants[i]), str[i]);
        };
        std::vector<double> constants;
        // Required: an ordered chain v0 <= v1 <= ... with gaps, inside [0, 1000].
        for (int i = 0; i + 1 < 10; ++i) {
            lhs.push_back(Expression(vars[i + 1]) - Expression(vars[i]));
            rel.push_back(Relation::GreaterOrEqual);
            str.push_back(strengths[0]);
            // A draw between -50 and 150 becomes a gap between 0 and 7.5. The nine gaps take
            // indices 0 to 8, which the update loop below relies on.
            constants.push_back(std::abs(value(rng)) / 20);
        }
        lhs.push_back(Expression(vars[0]));
        rel.push_back(Relation::GreaterOrEqual);
        str.push_back(strengths[0]);
        constants.push_back(0);
        // Optional wishes on single variables and differences.
        for (int i = 0; i < 14; ++i) {
            int a = pick(rng), b = pick(rng);
            // Equal picks use the plain variable, as v - 0.5 v would be no difference of two
            // variables.
            lhs.push_back(a == b ? Expression(vars[a]) : Expression(vars[a]) - Expression(vars[b]) * 0.5);
            rel.push_back(i % 3 == 0 ? Relation::LessOrEqual : Relation::Equal);
            // i % 3 sets both relation and strength: strong wishes are upper bounds, medium and
            // weak ones equalities.
            str.push_back(strengths[1 + i % 3]);
            constants.push_back(value(rng));
        }
        build(constants);

        Solver incremental;
        for (auto& c : cs)
            add(incremental, c);
        // These copies stand for the constraints the solver holds. They are the handles for
        // updateConstant and must survive the rebuild of cs further down.
        std::vector<Constraint> original = cs;
        for (int step = 0; step < 10; ++step) {
            // Every change stays feasible: the chain has no upper bound.
            std::size_t k = std::uniform_int_distribution<std::size_t>(0, cs.size() - 1)(rng);
            // Indices below 9 are gaps and stay non-negative, up to 15. Index 9 moves the lower
            // bound of v0, and the rest are wishes.
            constants[k] = k < 9 ? std::abs(value(rng)) / 10 : value(rng);
            auto st = incremental.updateConstant(original[k], -constants[k]);
            ASSERT_TRUE(st) << st.error().description();
        }
        // The incremental solver's constraints keep their original
        // expressions; evaluate against the updated constants.
        incremental.updateVariables();
        build(constants);
        double incrementalError = weightedError(cs);
        for (auto& c : cs) {
            if (!c.isRequired())
                continue;
            EXPECT_LT(c.violation(), 1e-6) << "round " << round;
        }

        Solver fresh;
        for (auto& c : cs)
            add(fresh, c);
        // This overwrites the values the first solver left in the shared variables, so
        // incrementalError has to be computed before it.
        fresh.updateVariables();
        // The tolerance scales with the error, and the added 1 keeps it above zero when every wish
        // is met.
        EXPECT_NEAR(incrementalError, weightedError(cs), 1e-6 * (1 + incrementalError)) << "round " << round;
    }
}

TEST(Solver, LargeSystemsFinishAndConflictsNeverHang)
{
    Solver s;
    std::vector<Variable> v;
    for (int i = 0; i < 600; ++i)
        v.emplace_back("v" + std::to_string(i));
    // From 0 each variable must exceed the one before by at least 1, while the weak equalities
    // pull neighbours together, so every step is exactly 1 and v[599] is 599.
    add(s, eq(v[0], 0));
    for (int i = 1; i < 600; ++i) {
        add(s, ge(v[i], v[i - 1] + Expression(1)));
        add(s, eq(v[i], v[i - 1], strength::weak));
    }
    s.updateVariables();
    EXPECT_NEAR(v[599].value(), 599, 1e-6);
    // Every conflicting cap is refused at once.
    for (int i = 1; i < 600; i += 50)
        EXPECT_FALSE(s.addConstraint(le(v[i], i - 1)));
    // The caps asked for the impossible, such as v[51] <= 50 when the chain needs at least 51, so
    // the solution must not have moved.
    s.updateVariables();
    EXPECT_NEAR(v[599].value(), 599, 1e-6);
}

// A trace holds what the solver was asked, only while it is on and only
// what the solver took, with each solution, in the form another solver
// reads back.
TEST(SolverTrace, RecordsTakenOpsAndSolutionsWhileOn)
{
    Solver s;
    Variable x("x"), w("w");
    Constraint pin = eq(x, 10);
    Constraint wide = ge(w, Expression(x) * 2, strength::medium);
    add(s, eq(w, 1000)); // before the trace: not in it
    SolverTrace trace;
    {
        // Recording lasts as long as this object, and the end of the block switches it off.
        SolverTrace::Recording on(trace);
        add(s, pin);
        EXPECT_FALSE(s.addConstraint(pin)) << "refused twice";
        add(s, wide);
        s.updateVariables();
        ASSERT_TRUE(s.updateConstant(pin, -12));
        EXPECT_FALSE(s.updateConstant(eq(x, 3), 1)) << "an unknown constraint is refused";
        s.updateVariables();
        ASSERT_TRUE(s.removeConstraint(wide));
    }
    s.updateVariables(); // after the trace: not in it
    using Kind = SolverTrace::OpKind;
    std::vector<Kind> kinds;
    for (const auto& op : trace.ops())
        kinds.push_back(op.kind);
    EXPECT_EQ(kinds, (std::vector<Kind> { Kind::Add, Kind::Add, Kind::Solve, Kind::UpdateConstant, Kind::Solve, Kind::Remove }));
    // The refused second add of pin leaves no entry of its own. The constraint on w is absent as
    // well, yet it still shapes the solutions below.
    ASSERT_EQ(trace.constraints().size(), 2u);
    EXPECT_EQ(trace.variableCount(), 2u);
    ASSERT_EQ(trace.solutions().size(), 2u);
    // The columns follow the order in which the trace met the variables, x and then w. 2x is 20
    // and later 24, so w >= 2x holds without moving w from 1000.
    EXPECT_EQ(trace.solutions()[0], (std::vector<double> { 10, 1000 }));
    EXPECT_EQ(trace.solutions()[1], (std::vector<double> { 12, 1000 }));

    std::ostringstream text;
    trace.write(text);
    // A constraint line gives index, relation, strength, constant and term count, then pairs of
    // variable index and factor: w >= 2x becomes 1 times variable 1 and -2 times variable 0. The
    // first constraint keeps its -10 here, since the move to -12 is an operation further down.
    EXPECT_EQ(text.str(),
        "variables 2\n"
        "constraint 0 == 1000000000000 -10 1 0 1\n"
        "constraint 1 >= 1000 0 2 1 1 0 -2\n"
        "add 0\nadd 1\nsolve 10 1000\nconstant 0 -12\nsolve 12 1000\nremove 1\n");
}
