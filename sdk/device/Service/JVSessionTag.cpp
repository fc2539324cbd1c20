/*
 * Builds a tag from JarvoUser's uid and sid, both or neither, and keeps a per-thread pointer to
 * the innermost scope's tag; a closing scope puts back the pointer it found.
 */
#include "sdk/device/Service/JVSessionTag.h"

#include "sdk/base/session/JarvoUser.h"

JVSessionTag JVSessionTag::current()
{
    JVSessionTag tag;
    if (!JarvoUser::isLogin())
        return tag;
    if (auto user = JarvoUser::sharedInstance()) {
        tag.m_account = user->uid();
        tag.m_session = user->sid();
    }
    if (tag.m_account.empty() || tag.m_session.empty())
        return JVSessionTag();
    return tag;
}

bool JVSessionTag::isCurrent() const
{
    return isSignedIn() && current() == *this;
}

namespace {
thread_local const JVSessionTag* t_sessionScope = nullptr;
}

JVSessionScope::JVSessionScope(const JVSessionTag& tag)
    : m_previous(t_sessionScope)
{
    // Only the address is kept, so the tag must outlive its scope.
    t_sessionScope = &tag;
}

JVSessionScope::~JVSessionScope()
{
    t_sessionScope = m_previous;
}

const JVSessionTag* JVSessionScope::current()
{
    return t_sessionScope;
}
