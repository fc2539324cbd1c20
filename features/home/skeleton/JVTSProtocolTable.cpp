/*
 * Answers conformance questions by walking depth first from a protocol, or from those a class
 * declares, through the protocols they incorporate. The public methods take the lock and the
 * recursive walk runs under it, so the walk must not lock again.
 */
#include "features/home/skeleton/JVTSProtocolTable.h"

JVTSProtocolTable& JVTSProtocolTable::shared()
{
    // Never destroyed, so code that runs during program exit can still use it.
    static JVTSProtocolTable& table = *new JVTSProtocolTable();
    return table;
}

JVTSProtocolTable::JVTSProtocolTable()
{
    m_protocols[kIViewRefresh] = {};
    m_protocols[kIViewComponent] = { kIViewRefresh };
}

void JVTSProtocolTable::registerProtocol(const std::string& name, std::vector<std::string> incorporated)
{
    std::lock_guard lock(m_lock);
    m_protocols[name] = std::move(incorporated);
}

void JVTSProtocolTable::registerClass(const std::string& className, std::vector<std::string> declared)
{
    std::lock_guard lock(m_lock);
    m_classes[className] = std::move(declared);
}

bool JVTSProtocolTable::conformsLocked(const std::string& protocol, const std::string& ancestor, int depth) const
{
    // Tested before the lookup, so a name matches itself even when it is not registered.
    if (protocol == ancestor)
        return true;
    // A cycle in a hand-written table ends here instead of recursing forever.
    if (depth > 32)
        return false;
    auto it = m_protocols.find(protocol);
    if (it == m_protocols.end())
        return false;
    for (const auto& parent : it->second)
        if (conformsLocked(parent, ancestor, depth + 1))
            return true;
    return false;
}

bool JVTSProtocolTable::protocolConformsTo(const std::string& protocol, const std::string& ancestor) const
{
    std::lock_guard lock(m_lock);
    return conformsLocked(protocol, ancestor, 0);
}

bool JVTSProtocolTable::classDeclares(const std::string& className, const std::string& protocol) const
{
    std::lock_guard lock(m_lock);
    auto it = m_classes.find(className);
    if (it == m_classes.end())
        return false;
    // A class declaring JVSHTopBarIViewComponent, which incorporates JVTSIViewComponent, also
    // answers for JVTSIViewRefresh, two levels further on.
    for (const auto& declared : it->second)
        if (conformsLocked(declared, protocol, 0))
            return true;
    return false;
}
