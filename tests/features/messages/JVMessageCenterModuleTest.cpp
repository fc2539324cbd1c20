// The message centre's module as the module framework sees it: the service
// it registers and the two routes it answers, named by the constants other
// modules open them with.

#include "features/messages/center/JVMessageCenterModuleImpl.h"
#include "features/messages/center/JVMessageCenterProtocolImpl.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/messages/center/JVMessageSettingViewController.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleServiceBlueprint.h"
#include "tests/features/messages/MessageScreensFixture.h"
#include "uikit/core/JVUIKitFunctions.h"

// Checks what the module tells the framework and what the framework then does with it: its one
// service is looked up until the implementation class appears, and its two routes are opened until
// their pages are on top. Both tests write into registries shared by the whole process, so each
// takes its own entries out again at its end. The window, the messages and the helpers show, until
// and settle come from the fixture.
TEST_F(MessageCenterScreens, TheModuleServesTheMessageCentreProtocol)
{
    auto module = std::make_shared<JVMessageCenterModuleImpl>();
    auto services = module->registModuleServices();
    ASSERT_TRUE(services);
    ASSERT_EQ(services->size(), 1u);
    EXPECT_EQ(services->front().protocol(), "JVMessageCenterProtocol");
    EXPECT_EQ(services->front().implClass(), "JVMessageCenterProtocolImpl");

    // Emptied first, and the lookup checked to find nothing, so the service found afterwards can
    // only come from registServiceForImpl.
    JVModule::moduleService()->unregistServiceOfProtocol(JVMessageCenterProtocol::kProtocolName);
    EXPECT_FALSE(JVModule::serviceOfProtocol<JVMessageCenterProtocol>());
    JVModuleManager::sharedInstance()->registServiceForImpl(module);
    auto service = JVModule::serviceOfProtocol<JVMessageCenterProtocol>();
    EXPECT_TRUE(std::dynamic_pointer_cast<JVMessageCenterProtocolImpl>(service)) << "the framework makes the module's class";
    JVModule::moduleService()->unregistServiceOfProtocol(JVMessageCenterProtocol::kProtocolName);
}

// Each route the module lists opens its page, opened by its constant.
TEST_F(MessageCenterScreens, TheModulesTwoRoutesOpenTheCentreAndThePushSettings)
{
    auto module = std::make_shared<JVMessageCenterModuleImpl>();
    EXPECT_EQ(module->registModuleRoutes(), (std::vector<std::string> { "messageCenter", "push_setting" }));
    for (const char* route : { JV_URL_MESSAGECENTER_MESSAGECENTER, JV_URL_MESSAGECENTER_PUSH_SETTING })
        JVModule::routeService()->registRoute(route, module);
    // A plain page goes into the window first: the routes then open over it, and the pop below has
    // a page to return to.
    show(std::make_shared<UIViewController>());

    // The tab travels in the route's query. The page must turn category=2 into selected tab 2 and
    // load that tab's list, so the wait below asks for both.
    ASSERT_TRUE(JVModule::routeService()->openRoute(std::string(JV_URL_MESSAGECENTER_MESSAGECENTER) + "?category=2", Value::dict()));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageCenterViewController>(JV_TopViewController()) != nullptr; }));
    auto centre = std::dynamic_pointer_cast<JVMessageCenterViewController>(JV_TopViewController());
    EXPECT_TRUE(until([&] { return centre->selectedTab() == 2 && shows("Version 2.0"); }));
    centre->navigationController()->popViewControllerAnimated(false);
    settle();

    ASSERT_TRUE(JVModule::routeService()->openRoute(JV_URL_MESSAGECENTER_PUSH_SETTING, Value::dict()));
    EXPECT_TRUE(until([&] { return std::dynamic_pointer_cast<JVMessageSettingViewController>(JV_TopViewController()) != nullptr; }));
    for (const char* route : { JV_URL_MESSAGECENTER_MESSAGECENTER, JV_URL_MESSAGECENTER_PUSH_SETTING })
        JVModule::routeService()->unregistRoute(route);
}
