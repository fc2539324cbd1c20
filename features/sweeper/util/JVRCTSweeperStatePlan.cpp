#include "features/sweeper/util/JVRCTSweeperStatePlan.h"

std::vector<JVRCTSweeperKindStep> JVRCTSweeperUpdatePlan(std::uint64_t state, bool typeMap, bool editing)
{
    if (state > 4)
        return {};
    std::vector<JVRCTSweeperKindStep> plan;
    // Zones before walls before the pin, as the panel's lists are drawn.
    for (std::uint64_t type : { 2, 3, 4, 1 })
        if (type != state)
            plan.push_back({ type, false, false });
    if (state != 0)
        plan.push_back({ state, true, !(typeMap && !editing) });
    return plan;
}
