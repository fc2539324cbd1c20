/*
 * Compares the reload plan that JVRCTSweeperUpdatePlan returns for a map state and two flags with
 * a hand-written table. Order counts, because the vectors are compared element by element.
 */
#include <gtest/gtest.h>

#include "features/sweeper/util/JVRCTSweeperStatePlan.h"

namespace {

using Step = JVRCTSweeperKindStep;

TEST(JVRCTSweeperStatePlan, EachStateReloadsTheOtherKindsThenTakesItsOwn)
{
    struct Case {
        std::uint64_t state;
        bool typed, editing;
        std::vector<Step> plan;
    };
    // The kinds follow the order 2, 3, 4, 1 with the state's own kind moved to the end, so state 2
    // gives 3, 4, 1, 2. State 0 matches no kind and leaves all four plain, while 5 and 99 give an
    // empty plan.
    const Case cases[] = {
        { 0, false, true, { { 2, false, false }, { 3, false, false }, { 4, false, false }, { 1, false, false } } },
        { 1, false, false, { { 2, false, false }, { 3, false, false }, { 4, false, false }, { 1, true, true } } },
        { 2, false, false, { { 3, false, false }, { 4, false, false }, { 1, false, false }, { 2, true, true } } },
        { 3, true, true, { { 2, false, false }, { 4, false, false }, { 1, false, false }, { 3, true, true } } },
        // A typed map the panel is not editing only reloads its own kind.
        { 3, true, false, { { 2, false, false }, { 4, false, false }, { 1, false, false }, { 3, true, false } } },
        { 4, true, false, { { 2, false, false }, { 3, false, false }, { 1, false, false }, { 4, true, false } } },
        { 4, false, true, { { 2, false, false }, { 3, false, false }, { 1, false, false }, { 4, true, true } } },
        { 5, false, true, {} },
        { 99, true, false, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(JVRCTSweeperUpdatePlan(c.state, c.typed, c.editing), c.plan)
            << c.state << " typed " << c.typed << " editing " << c.editing;
}

} // namespace
