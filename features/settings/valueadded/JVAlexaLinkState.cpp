/*
 * Issues random state values and checks them when a link comes back. issue stores the account and
 * the monotonic time under a new value; accept looks the value up, compares the account, uses the
 * entry up and then checks its age. Both work on the one map of the shared instance.
 */
#include "features/settings/valueadded/JVAlexaLinkState.h"

#include <cstdio>

#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/helpers/NSNumberJVSDKRandom.h"
#include "platform/foundation/Dispatch.h"

JVAlexaLinkState& JVAlexaLinkState::shared()
{
    static JVAlexaLinkState& state = *new JVAlexaLinkState();
    return state;
}

std::string JVAlexaLinkState::issue(const std::string& uid)
{
    std::string value;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminating zero.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", jvsdk_randomSample());
        value += part;
    }
    m_pending[value] = Pending { uid, Clock::current().monotonicNow() };
    return value;
}

std::optional<std::string> JVAlexaLinkState::accept(const std::string& link, const std::string& uid)
{
    auto state = jv_valueForQueryKey(link, "state");
    auto code = jv_valueForQueryKey(link, "code");
    if (!state || !code || code->empty() || uid.empty())
        return std::nullopt;
    auto it = m_pending.find(*state);
    if (it == m_pending.end())
        return std::nullopt;
    Pending pending = it->second;
    // A mismatch leaves the entry pending for the account that started it.
    if (pending.uid != uid)
        return std::nullopt;
    // Erased before the age check, so a late link uses its state up too: after 601 seconds the
    // answer is nullopt and the entry is gone.
    m_pending.erase(it);
    if (Clock::current().monotonicNow() - pending.issuedAt > kLifetime)
        return std::nullopt;
    return code;
}
