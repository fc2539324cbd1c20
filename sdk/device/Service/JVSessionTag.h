#pragma once
// JVSessionTag: the signed-in session a piece of work began under (account
// and session id), so work that outlives its session is dropped rather
// than applied to the next account's cache, topics or archives.
//
//   auto tag = JVSessionTag::current();          // when the load starts
//   ...
//   if (!tag.isCurrent()) return;                // the account changed
//
// A new sign-in, even of the same account, is a new session.
//
// JVSessionScope marks the work of one session on the current thread: the
// home cache's updates queued while a scope is open belong to its session,
// and one that runs after the session ended is dropped, so a load that
// outlives its account leaves nothing in the next one's cache.
//
//   JVSessionScope scope(tag);
//   cache->updateDeviceList(devices, homeId);    // dropped if `tag` ended
//
// Thread-safety: a value; any thread. A scope belongs to its thread.

#include <string>

class JVSessionTag {
public:
    JVSessionTag() = default;
    static JVSessionTag current();

    bool isSignedIn() const { return !m_account.empty(); }
    // Still the signed-in session; never for a signed-out tag.
    bool isCurrent() const;
    // The account's id.
    const std::string& account() const { return m_account; }
    bool operator==(const JVSessionTag&) const = default;

private:
    std::string m_account;
    std::string m_session;
};

class JVSessionScope {
public:
    explicit JVSessionScope(const JVSessionTag& tag);
    ~JVSessionScope();
    JVSessionScope(const JVSessionScope&) = delete;
    JVSessionScope& operator=(const JVSessionScope&) = delete;

    // The innermost open scope's tag on this thread, or nullptr.
    static const JVSessionTag* current();

private:
    const JVSessionTag* m_previous;
};
