#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/JVCrashProtection.h"

namespace {

class RecordingEvents : public JarvoSmartAPMEventProtocol {
public:
    void event(const std::string& eventId, const Value& attributes) override
    {
        ids.push_back(eventId);
        this->attributes.push_back(attributes);
    }
    std::vector<std::string> ids;
    std::vector<Value> attributes;
};

class RecordingCrashes : public JarvoSmartAPMECrashProtocol {
public:
    explicit RecordingCrashes(bool answers) : m_answers(answers) {}
    bool respondsToReportErrorException() const override { return m_answers; }
    void reportErrorException(const NSException& exception) override { reasons.push_back(exception.reason); }
    std::vector<std::string> reasons;

private:
    bool m_answers;
};

class JVGuardedThing : public NSObject {
    JV_CLASS(JVGuardedThing, NSObject)
};

class PlatformThing : public NSObject {
    JV_CLASS(PlatformThing, NSObject)
};

class CrashGuardTest : public ::testing::Test {
protected:
    void TearDown() override { JVCrashProtection::setServiceLookups(nullptr, nullptr); }
};

} // namespace

TEST_F(CrashGuardTest, LogsTheEventAndReportsToACrashServiceThatTakesReports)
{
    auto events = std::make_shared<RecordingEvents>();
    auto crashes = std::make_shared<RecordingCrashes>(true);
    JVCrashProtection::setServiceLookups([events] { return events; }, [crashes] { return crashes; });
    JVCrashProtection::jvCrash_logCrashWithException({ "NSRangeException", "index 5 beyond bounds [0 .. 1]", Value(), {} });

    ASSERT_EQ(events->ids.size(), 1u);
    EXPECT_EQ(events->ids[0], "0ae0b0ee44eeae7bd7b503df8690e3d5");
    EXPECT_EQ(events->attributes[0], Value::dict({ { "reason", "index 5 beyond bounds [0 .. 1]" }, { "debug", false } }));
    EXPECT_EQ(crashes->reasons, (std::vector<std::string> { "index 5 beyond bounds [0 .. 1]" }));
}

TEST_F(CrashGuardTest, CrashServiceThatDoesNotTakeReportsIsLeftAlone)
{
    auto events = std::make_shared<RecordingEvents>();
    auto crashes = std::make_shared<RecordingCrashes>(false);
    JVCrashProtection::setServiceLookups([events] { return events; }, [crashes] { return crashes; });
    JVCrashProtection::jvCrash_logCrashWithException({ "X", "r", Value(), {} });
    EXPECT_EQ(events->ids.size(), 1u);
    EXPECT_TRUE(crashes->reasons.empty());
}

TEST_F(CrashGuardTest, EachServiceIsOptional)
{
    JVCrashProtection::jvCrash_logCrashWithException({ "X", "nobody listens", Value(), {} });

    auto crashes = std::make_shared<RecordingCrashes>(true);
    JVCrashProtection::setServiceLookups([] { return std::shared_ptr<JarvoSmartAPMEventProtocol>(); },
        [crashes] { return crashes; });
    JVCrashProtection::jvCrash_logCrashWithException({ "X", "no event service", Value(), {} });
    EXPECT_EQ(crashes->reasons, (std::vector<std::string> { "no event service" }));

    auto events = std::make_shared<RecordingEvents>();
    JVCrashProtection::setServiceLookups([events] { return events; }, nullptr);
    JVCrashProtection::jvCrash_logCrashWithException({ "X", "no crash service", Value(), {} });
    EXPECT_EQ(events->ids.size(), 1u);
}

TEST_F(CrashGuardTest, WhiteListNamesTheAppsOwnClasses)
{
    struct Case {
        const char* name;
        bool expected;
    };
    const Case cases[] = {
        { "NSNull", true },
        { "JVHomeViewController", true },
        { "JarvoSmartDevice", true },
        { "JXProgressUtils", true },
        { "NSString", false },
        { "UIView", false },
        { "jvLowercase", false },
        { "NSNullish", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVCrashProtection::isWhiteList(c.name), c.expected) << c.name;
}

TEST_F(CrashGuardTest, UnansweredMessageToOurOwnClassIsLoggedAndReturns)
{
    auto events = std::make_shared<RecordingEvents>();
    JVCrashProtection::setServiceLookups([events] { return events; }, nullptr);
    JVGuardedThing thing;
    JVCrashProtection::jvCrash_forwardInvocation(thing, "length");
    ASSERT_EQ(events->attributes.size(), 1u);
    EXPECT_EQ(events->attributes[0]["reason"].stringValue().rfind("-[JVGuardedThing length]: unrecognized selector sent to instance 0x", 0), 0u);
}

TEST_F(CrashGuardTest, UnansweredMessageToAnyOtherClassEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PlatformThing thing;
    EXPECT_DEATH(JVCrashProtection::jvCrash_forwardInvocation(thing, "length"),
        "Terminating app due to uncaught exception 'NSInvalidArgumentException', reason: '-\\[PlatformThing length\\]");
}

TEST_F(CrashGuardTest, SymbolInfoKeepsTheMethodNamesOfEachFrame)
{
    const std::vector<std::string> stack = {
        "0   CoreFoundation  0x0000000180 __exceptionPreprocess + 164",
        "1   kalvorsmart     0x0000000100 -[JVHomeViewController reloadData] + 52",
        "2   kalvorsmart     0x0000000104 +[JVModule serviceOfProtocol:] + 12",
        "3   libobjc.A.dylib 0x0000000190 objc_exception_throw + 60",
    };
    EXPECT_EQ(JVCrashProtection::getSymbolInfoWithCallStackSymbolArray(stack),
        (std::vector<std::string> { "-[JVHomeViewController reloadData]", "+[JVModule serviceOfProtocol:]" }));
    EXPECT_TRUE(JVCrashProtection::getSymbolInfoWithCallStackSymbolArray({}).empty());
}
