// A visitor named on the face pages fires an automation: camsim's visitor
// comes to the door camera of the home, the user accepts her card and names
// her on her page, and the home's rule "when Ada is at the door, the lamp
// goes on" runs in the local cloud the next time she comes.
#include <gtest/gtest.h>

#include "features/camera/face/screens/JVAIFaceConfrimViewController.h"
#include "features/camera/face/screens/JVAIFaceDetailViewController.h"
#include "features/camera/face/screens/JVAIFaceViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controls/UITextField.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "tests/features/camera/face/FaceScreensFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

constexpr const char* kLamp = "face-page-lamp";

class FaceAutomationPage : public FaceScreensFixture {
protected:
    void SetUp() override
    {
        FaceScreensFixture::SetUp();
        // The camera's product tells the cloud where recognised faces go.
        Value schema = Value::array({ Value::dict({ { "id", 134 }, { "code", "face_recognition" }, { "name", "Face" },
            { "type", "obj" }, { "mode", "ro" }, { "property", Value::dict({ { "type", "string" }, { "maxlen", 255 } }) } }) });
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "face.camera" }, { "name", "Door camera" },
            { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } })));
        auto camera = cloud->store().device(kCamera);
        ASSERT_TRUE(camera);
        camera->productId = "face.camera";
        ASSERT_TRUE(cloud->store().putDevice(*camera));
        CloudDevice lamp;
        lamp.devId = kLamp;
        lamp.homeId = homeId;
        lamp.name = "Hall lamp";
        lamp.dps = Value::dict({ { "1", false } });
        ASSERT_TRUE(cloud->store().putDevice(lamp));
        cacheCamera(1ull << 28);
    }

    bool lampOn() { return cloud->store().device(kLamp)->dps["1"].boolValue(); }

    // The rule as the scene editor saves it, through the app's cloud access.
    bool saveRule(std::int64_t faceId)
    {
        Value condition = Value::dict({ { "entityType", 9 }, { "entityId", kCamera }, { "entitySubIds", "bknow,faceId" },
            { "expr", Value::array({ Value::array({ "$bknow", "==", true }),
                          Value::array({ "$faceId", "inRange", std::to_string(faceId) }) }) } });
        Value action = Value::dict({ { "actionExecutor", "dpIssue" }, { "entityId", kLamp },
            { "executorProperty", Value::dict({ { "1", true } }) } });
        Value rule = Value::dict({ { "name", "Ada is home" }, { "preConditions", Value::array() }, { "conditions", Value::array({ condition }) },
            { "actions", Value::array({ action }) }, { "matchType", 1 }, { "enabled", true }, { "stickyOnTop", false }, { "background", "" } });
        auto saved = std::make_shared<std::optional<bool>>();
        auto request = std::make_shared<JarvoSmartRequest>();
        request->requestWithApiName("jarvo.m.linkage.rule.save", Value::dict({ { "ruleExpr", rule } }),
            Value::dict({ { "gid", std::to_string(homeId) } }), "1.0",
            [saved, request](const Value&) { *saved = true; }, [saved, request](const NSError& e) {
                ADD_FAILURE() << e.description();
                *saved = false;
            });
        settle();
        return saved->value_or(false);
    }
};

} // namespace

TEST_F(FaceAutomationPage, ANameGivenOnThePagesLetsTheRuleTurnTheLampOn)
{
    visit(0, 0, kVisit);
    auto page = std::make_shared<JVAIFaceViewController>();
    page->setDevId(kCamera);
    nav->pushViewController(page, false);
    settle();

    // The banner, the card, accept.
    ASSERT_TRUE(page->tipView());
    ASSERT_TRUE(tap(*page->tipView()));
    settle();
    auto cards = std::dynamic_pointer_cast<JVAIFaceConfrimViewController>(page->presentedViewController());
    ASSERT_TRUE(cards);
    advance(0.5);
    ASSERT_TRUE(tap(*cards->markView()->acceptButton()));
    settle();
    advance(0.6);
    ASSERT_FALSE(page->presentedViewController());

    // Her page, the menu, rename.
    auto grid = page->faceCollectionView()->collectionView()->visibleCells();
    ASSERT_EQ(grid.size(), 1u);
    ASSERT_TRUE(tap(*grid[0]));
    settle();
    auto person = std::dynamic_pointer_cast<JVAIFaceDetailViewController>(nav->topViewController());
    ASSERT_TRUE(person);
    ASSERT_TRUE(tap(*UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ai_face_person_menu")));
    advance(0.5);
    ASSERT_TRUE(tapText("Rename"));
    advance(0.5);
    auto rename = std::dynamic_pointer_cast<UIAlertController>(JV_TopViewController());
    ASSERT_TRUE(rename && rename->textFields().size() == 1);
    rename->textFields()[0]->setText("Ada");
    ASSERT_TRUE(tapText("Save"));
    // The alert's action runs once it has gone.
    advance(0.6);
    EXPECT_EQ(person->nameLabel()->text(), "Ada");
    Value people = cloud->faces().acquaintances(homeId);
    ASSERT_EQ(people.count(), 1u);
    EXPECT_EQ(people[0]["name"], Value("Ada"));

    ASSERT_TRUE(saveRule(people[0]["id"].intValue()));
    ASSERT_FALSE(lampOn());
    // She comes again: the cloud knows her, and the rule runs.
    visit(0, 4, kVisit + 600);
    EXPECT_TRUE(eventually([&] { return lampOn(); }, 30));
}
