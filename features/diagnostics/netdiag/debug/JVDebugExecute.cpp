/*
 * Runs one of two blocks, chosen by a process-wide mode and by switches in the user defaults. Both
 * entry points take their mode from the shared JVDebugUtil, which works out the two modes when
 * first asked for, and pass it to gated. That helper asks _checkSettingKey about the key, then
 * calls the chosen block before the entry point returns.
 */
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"

#include "platform/foundation/NSObject.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"

JVDebugUtil::JVDebugUtil()
    : m_debugMode(fetchDebugMode())
    , m_simulatorMode(isSimulator())
{
}

JVDebugUtil& JVDebugUtil::sharedInstance()
{
    // The object is never deleted, so it stays usable while other statics are destroyed at exit.
    static JVDebugUtil& instance = *new JVDebugUtil();
    return instance;
}

bool JVDebugUtil::fetchDebugMode() { return ClassRegistry::shared().hasClass("JVDebugHelper"); }

bool JVDebugUtil::isSimulator()
{
    const std::string machine = ProcessInfo::machine();
    return machine == "x86_64" || machine == "i386";
}

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

// When mode and switches are on but block is null, nothing runs; elseBlock is not a fallback for
// it.
void gated(bool mode, const std::string& key, const JVDebugExecute::Block& block, const JVDebugExecute::Block& elseBlock)
{
    // The switches are read only when the mode is on.
    if (mode && JVDebugExecute::_checkSettingKey(key)) {
        if (block)
            block();
    } else if (elseBlock) {
        elseBlock();
    }
}

} // namespace

bool JVDebugExecute::_checkSettingKey(const std::string& key)
{
    if (key.empty())
        return true;
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dash = key.find('-', start);
        // For "A - B" the dash is at 2, so the first piece "A " trims to "A"; the search resumes
        // at 3 and the last piece runs to the end.
        const std::string name = trimmed(key.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        const Value value = defaults ? defaults->objectForKey(name) : Value();
        if (value.isNilOrNull() || !value.boolValue())
            return false;
        if (dash == std::string::npos)
            return true;
        start = dash + 1;
    }
}

void JVDebugExecute::debugSettingKey(const std::string& key, const Block& block, const Block& elseBlock)
{
    gated(JVDebugUtil::sharedInstance().debugMode(), key, block, elseBlock);
}

void JVDebugExecute::simulatorSettingKey(const std::string& key, const Block& block, const Block& elseBlock)
{
    gated(JVDebugUtil::sharedInstance().simulatorMode(), key, block, elseBlock);
}
