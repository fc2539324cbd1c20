/*
 * Checks the native services behind a script panel on a host without the module framework: the
 * mediator's own registry, the command click and the numbers given to panel errors. The fixture
 * switches the mediator to that registry, collects sound paths instead of playing them and points
 * the main bundle at the app's resources. Registry, sound player, main bundle and error map are
 * shared by the whole process, so TearDown resets them after a test. The sound test also goes
 * through the registry, because the click's switch is read from a settings service registered
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/panel/JVPanelMediator.h"
#include "features/panel/script/JVRCTPanelContext.h"
#include "features/panel/script/JVRNError.h"
#include "features/panel/script/JVRNSoundUtil.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/services/JVSettingsProtocol.h"
#include "platform/media/JVSystemSound.h"
#include "platform/foundation/NSBundle.h"
#include "tests/features/panel/script/PanelTestSettings.h"
#include "tests/support/TestSupport.h"

namespace {

JV_REGISTER_CLASS(PanelTestSettings);

// A route service that notes each route it is asked to open and turns down just the one called
// "refused", so a test can tell the service's own false from a missing service.
class TestRoutes : public NSObject, public JVModuleRouteBlueprint {
    JV_CLASS(TestRoutes, NSObject)
public:
    std::vector<std::string> opened;
    void registRoute(const std::string&, const std::shared_ptr<NSObject>&) override { }
    void unregistRoute(const std::string&) override { }
    std::shared_ptr<NSObject> moduleOfRoute(const std::string&) const override { return nullptr; }
    bool canOpenRoute(const std::string&) const override { return true; }
    bool openRoute(const std::string& route, const Value&, JVRouteOrigin) override
    {
        opened.push_back(route);
        return route != "refused";
    }
};
JV_REGISTER_CLASS(TestRoutes);

// The mediator on its own registry, as a host without the module framework.
class PanelMediator : public ::testing::Test {
protected:
    void SetUp() override
    {
        mediator().setIsJVModule(false);
        // The lambda holds a bare this, so TearDown has to take the player out before the fixture
        // goes away.
        JVSystemSound::setPlayer([this](const std::string& path) { played.push_back(path); });
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
    }
    void TearDown() override
    {
        // The services leave while the mediator is still in the mode they were registered in.
        for (const char* protocol : { JVSettingsProtocol::kProtocolName, JVModuleRouteBlueprint::kProtocolName })
            mediator().unregistServiceOfProtocol(protocol);
        mediator().setIsJVModule(true);
        JVSystemSound::setPlayer(nullptr);
        NSBundle::setMainBundle(nullptr);
        JVRNError::resetErrorMap();
    }
    static JVPanelMediator& mediator() { return JVPanelMediator::sharedInstance(); }

    std::vector<std::string> played;
};

TEST_F(PanelMediator, ItsOwnRegistryAnswersOnlyWhileTheModuleFrameworkIsOff)
{
    EXPECT_FALSE(JVPanelMediator::serviceOfProtocol<JVSettingsProtocol>());
    EXPECT_FALSE(JVPanelMediator::openRoute("jv_device_detail")) << "no route service: false";

    auto settings = std::make_shared<PanelTestSettings>();
    auto routes = std::make_shared<TestRoutes>();
    mediator().registService(JVSettingsProtocol::kProtocolName, settings);
    mediator().registService(JVModuleRouteBlueprint::kProtocolName, routes);
    // Neither an empty name nor a null service may disturb the two real entries, which the lookups
    // below still have to find.
    mediator().registService("", settings);
    mediator().registService("JVNothing", nullptr);
    EXPECT_FALSE(mediator().serviceOf("JVNothing"));
    // Compares pointers: the registry has to hand back the very object that was registered.
    EXPECT_EQ(JVPanelMediator::serviceOfProtocol<JVSettingsProtocol>(), settings);
    EXPECT_TRUE(JVPanelMediator::openRoute("jv_device_detail"));
    EXPECT_FALSE(JVPanelMediator::openRoute("refused"));
    EXPECT_EQ(routes->opened, (std::vector<std::string> { "jv_device_detail", "refused" }));

    mediator().unregistServiceOfProtocol(JVSettingsProtocol::kProtocolName);
    EXPECT_FALSE(JVPanelMediator::serviceOfProtocol<JVSettingsProtocol>());
}

TEST_F(PanelMediator, TheCommandClicksOnlyForOptionsTwoAndThreeWithTheSwitchOn)
{
    // Options 0, 1 and 4 surround the two that click, and 2 and 3 come again with the switch off,
    // so both conditions are shown to be needed.
    struct Case {
        std::int64_t option;
        bool enabled;
        bool clicks;
    } cases[] = { { 0, true, false }, { 1, true, false }, { 2, true, true }, { 3, true, true }, { 4, true, false },
        { 2, false, false }, { 3, false, false } };
    for (const auto& c : cases) {
        played.clear();
        JVRNSoundUtil::playSound(c.option, c.enabled);
        EXPECT_EQ(played.size(), c.clicks ? 1u : 0u) << "option " << c.option << ", switch " << c.enabled;
        if (!played.empty()) {
            // Only the tail is compared, because the front of the path is the source directory of
            // the machine that runs the test.
            EXPECT_TRUE(played[0].ends_with("JVPanelContext.bundle/jv_put_dp.mp3")) << played[0];
        }
    }

    // The switch comes from the settings service; none means off.
    played.clear();
    JVRNSoundUtil::playSound(2);
    EXPECT_TRUE(played.empty());
    auto settings = std::make_shared<PanelTestSettings>();
    mediator().registService(JVSettingsProtocol::kProtocolName, settings);
    // This call gives the one click counted below; the same call after the switch goes off adds
    // none.
    JVRNSoundUtil::playSound(3);
    settings->sound = false;
    JVRNSoundUtil::playSound(3);
    EXPECT_EQ(played.size(), 1u);

    // No sound file: nothing plays.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "tests").string()));
    // Option 2 with the switch on would click, so only the missing file keeps the count at 1.
    JVRNSoundUtil::playSound(2, true);
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(PanelMediator, PanelErrorsTakeTheirNumberFromTheMap)
{
    EXPECT_EQ(JVRNError::errorWithCodeString("DEVICE_GONE", "gone").code(), 0) << "an empty map gives 0";
    JVRNError::registerErrorMap(Value::dict({ { "DEVICE_GONE", 404 }, { "TIMEOUT", 408 } }));
    // Maps are merged: TIMEOUT goes from 408 to 504 while DEVICE_GONE keeps its 404.
    JVRNError::registerErrorMap(Value::dict({ { "TIMEOUT", 504 }, { "TEXT", "not a number" } }));
    JVRNError::registerErrorMap(Value("not a map"));
    // TEXT is in the map, but its value is no number, so it reads 0 like an unknown or empty code.
    struct Case {
        const char* code;
        long number;
    } cases[] = { { "DEVICE_GONE", 404 }, { "TIMEOUT", 504 }, { "TEXT", 0 }, { "UNKNOWN", 0 }, { "", 0 } };
    for (const auto& c : cases) {
        auto error = JVRNError::errorWithCodeString(c.code, "message");
        EXPECT_EQ(error.code(), c.number) << c.code;
        EXPECT_EQ(error.domain(), kJVRCTPanelErrorDomain);
        EXPECT_EQ(error.localizedDescription(), "message");
    }
    EXPECT_EQ(JVRNError::errorWithErrorCode(7).code(), 7);
}

} // namespace
