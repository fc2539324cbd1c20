/*
 * Keeps a per-thread stack of request ids, linked through the scopes themselves: the constructor
 * puts a scope on top and the destructor restores the one below, so scopes must end in reverse
 * order of creation.
 */
#include "sdk/base/api/JVRequestIdScope.h"

#include "foundation/sdk/JVSDKDevice.h"

namespace {

thread_local const JVRequestIdScope* t_innermost = nullptr;

} // namespace

JVRequestIdScope::JVRequestIdScope(std::string requestId)
    : m_requestId(std::move(requestId))
    , m_outer(t_innermost)
{
    t_innermost = this;
}

JVRequestIdScope::~JVRequestIdScope() { t_innermost = m_outer; }

std::string JVRequestIdScope::current() { return t_innermost ? t_innermost->m_requestId : std::string(); }

std::string JVRequestIdScope::newRequestId() { return JVSDKDevice::jvsdk_generateUUID(); }
