#pragma once
// Developer-only behaviour that a shipped app never runs.
//
// JVDebugUtil decides once per process whether the app runs in debug mode
// (a class named "JVDebugHelper" is registered: this system has none, so
// never) and whether it runs on a simulator (the machine is "x86_64" or
// "i386"). JVDebugExecute runs a block only in that mode and only when the
// named developer switches are on in the standard user defaults, else the
// other block:
//
//   JVDebugExecute::debugSettingKey("DEBUG_OPEN_SOCIAL_LOGIN - DEBUG_OPEN_QQ_LOGIN",
//       [] { offerQQ(); }, [] { followConfiguration(); });
//
// A key expression joins switch names with "-" (blanks ignored); all must
// be on. Switches are read again on every call.
//
// Thread-safety: any thread; the modes are fixed at first use.

#include <functional>
#include <memory>
#include <string>

class JVDebugUtil {
public:
    static JVDebugUtil& sharedInstance();
    bool debugMode() const { return m_debugMode; }
    bool simulatorMode() const { return m_simulatorMode; }
    // The current answer of fetchDebugMode.
    bool buildSettingDebug() const { return fetchDebugMode(); }

    static bool fetchDebugMode();
    static bool isSimulator();
    // Test seam: the modes as another process would have them.
    void setModesForTesting(bool debug, bool simulator)
    {
        m_debugMode = debug;
        m_simulatorMode = simulator;
    }

private:
    JVDebugUtil();
    bool m_debugMode { false };
    bool m_simulatorMode { false };
};

class JVDebugExecute {
public:
    using Block = std::function<void()>;

    static void debugExecut(const Block& block, const Block& elseBlock = nullptr) { debugSettingKey("", block, elseBlock); }
    static void debugSettingKey(const std::string& key, const Block& block, const Block& elseBlock = nullptr);
    static void simulatorExecut(const Block& block, const Block& elseBlock = nullptr) { simulatorSettingKey("", block, elseBlock); }
    static void simulatorSettingKey(const std::string& key, const Block& block, const Block& elseBlock = nullptr);

    // Every switch of the expression is on; an empty expression passes.
    static bool _checkSettingKey(const std::string& key);
};

// Debug helpers share one instance of the class first asked.
class JVBaseDebugHelper {
public:
    virtual ~JVBaseDebugHelper() = default;
    template<class T> static std::shared_ptr<T> sharedInstance()
    {
        static std::shared_ptr<T>& instance = *new std::shared_ptr<T>(std::make_shared<T>());
        return instance;
    }
};
