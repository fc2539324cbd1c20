/*
 * Checks which panel id a device gets when the app and the cloud each have a say. Ids recorded one
 * by one and the cloud's dictionary meet in one shared manager, and the lookup and the action text
 * are read back from it. Because that manager outlives a test, the fixture empties it on both
 * sides. The last test reaches it through the panel picker's opening call instead of the setter.
 */
#include <gtest/gtest.h>

#include "features/panel/JVPanelProtocol.h"
#include "features/scene/action/JVSceneDevicePanelManager.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "modulekit/JVModule.h"

namespace {

struct PanelIds : ::testing::Test {
    std::shared_ptr<JVSceneDevicePanelManager> manager = JVSceneDevicePanelManager::sharedInstance();
    void SetUp() override { manager->clear(); }
    void TearDown() override { manager->clear(); }
};

} // namespace

TEST_F(PanelIds, TheCloudsListWinsOverWhatTheAppRecorded)
{
    manager->setUiid_forDevId("ui-app", "plug");
    manager->setUiid_forDevId("ui-app", "lamp");
    manager->setUiid_forDevId("ui-cam", "camera");
    // The cloud's "uiid" is itself JSON text, so the lookup takes "id" out of it, while the action
    // text has the same JSON form for both sources.
    manager->setUiidDict(Value::dict({ { "plug", Value::dict({ { "uiid", "{\"id\":\"ui-cloud\"}" } }) },
        { "lamp", Value::dict({ { "name", "no panel" } }) } }));
    struct Case {
        const char* devId;
        std::optional<std::string> uiid;
        const char* actionText;
    } cases[] = {
        { "plug", "ui-cloud", "{\"id\":\"ui-cloud\"}" },
        // Listed without a panel: none, whatever the app recorded.
        { "lamp", std::nullopt, "{}" },
        { "camera", "ui-cam", "{\"id\":\"ui-cam\"}" },
        { "unknown", std::nullopt, "{}" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->getUiidByDevId(c.devId), c.uiid) << c.devId;
        EXPECT_EQ(manager->actionUiidText(c.devId), c.actionText) << c.devId;
    }
}

TEST_F(PanelIds, OnlyADictionaryReplacesTheCloudsListAndEmptyIdsAreNotRecorded)
{
    manager->setUiidDict(Value::dict({ { "plug", Value::dict({ { "uiid", "{\"id\":\"ui-cloud\"}" } }) } }));
    // Neither an array nor a null value may wipe the list set before, so the plug keeps its id.
    manager->setUiidDict(Value::array({ "plug" }));
    manager->setUiidDict(Value());
    EXPECT_EQ(manager->getUiidByDevId("plug"), "ui-cloud");
    manager->setUiid_forDevId("", "lamp");
    // An empty device id or an empty panel id makes the call do nothing.
    manager->setUiid_forDevId("ui-app", "");
    EXPECT_EQ(manager->getUiidByDevId("lamp"), std::nullopt);
    manager->clear();
    EXPECT_EQ(manager->getUiidByDevId("plug"), std::nullopt) << "signed out, nothing is left";
}

TEST_F(PanelIds, OpeningAPanelPickerRemembersItsPanelEvenWithoutAPanelService)
{
    // The action saved later carries the panel, whether or not a panel opened.
    ASSERT_FALSE(JVModule::serviceOfProtocol<JVPanelProtocol>());
    JVSmartSceneUtil::gotoSelectActionWithUiid("ui-9", "plug-9", Value::dict({ { "taskPosition", -1 } }));
    EXPECT_EQ(manager->getUiidByDevId("plug-9"), "ui-9");
}
