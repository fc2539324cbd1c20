/*
 * Decides whether a send reuses the last request id. For example, after a network failure of
 * "Home" the next send of "Home" keeps its id, while "Office" gets a new one.
 */
#include "sdk/base/api/JVResendableWrite.h"

#include "foundation/sdk/NSErrorJVSDK.h"
#include "sdk/base/api/JVRequestIdScope.h"

std::string JVResendableWrite::requestIdFor(const std::string& what)
{
    if (!m_outcomeUnknown || m_what != what || m_requestId.empty()) {
        m_requestId = JVRequestIdScope::newRequestId();
        m_what = what;
    }
    // The doubt is used up by this send; only another lostAnswer() lets the id be reused again.
    m_outcomeUnknown = false;
    return m_requestId;
}

void JVResendableWrite::answered()
{
    m_requestId.clear();
    m_what.clear();
    m_outcomeUnknown = false;
}

bool JVResendableWrite::lostAnswer(const NSError& error)
{
    if (error.code() != JVSDKErrorNetwork || m_requestId.empty()) {
        answered();
        return false;
    }
    m_outcomeUnknown = true;
    return true;
}
