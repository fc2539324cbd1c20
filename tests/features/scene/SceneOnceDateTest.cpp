// A one-off timer read back from the cloud shows its day under it in the
// editor, as the phone's language writes a day.

#include <gtest/gtest.h>

#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/module/JVSceneRoutes.h"
#include "features/scene/module/JVSceneScreens.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSLocale.h"
#include "tests/features/scene/SceneTabFixture.h"

using SceneOnceDate = SceneTabFixture;

TEST_F(SceneOnceDate, TheEditorShowsAOneOffTimersDayInThePhonesLanguage)
{
    // The loops are seven zeros, so the timer repeats on no day and its date counts. 20271203 is
    // year, month and day, which the editor is expected to show as month 12 and day 3, without the
    // year and without a leading zero.
    auto rule = created(Value::dict({ { "name", "Once in December" },
        { "conditions", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                            { "expr", Value::array({ Value::dict({ { "time", "07:30" }, { "loops", "0000000" }, { "date", "20271203" } }) }) } }) }) },
        { "actions", Value::array({ switchAction(kLamp, true) }) } }));
    ASSERT_TRUE(rule);
    ASSERT_EQ(load().successes, 1);
    auto saved = store()->ownRule(rule->sceneId);
    ASSERT_TRUE(saved) << "the tab lists the saved rule";
    ASSERT_EQ(saved->conditions.size(), 1u);
    // Checked ahead of the editor, so that a day lost on the way through the cloud is not taken
    // for one drawn wrongly.
    ASSERT_EQ(saved->conditions[0]->expr[0]["date"].stringValue(), "20271203") << "the cloud kept the day";
    // The phone's languages are those of the app's bundle.
    struct Restore {
        std::shared_ptr<NSBundle> bundle;
        // A destructor does this so that it also happens when an ASSERT leaves the test early;
        // languages, bundle and theme are shared by the whole process.
        ~Restore()
        {
            NSLocale::setPreferredLanguages(std::nullopt);
            NSBundle::setMainBundle(bundle);
            // The editor read the app bundle's brand colours; later tests draw without them.
            JVTheme::resetSharedTheme();
        }
    } restore { NSBundle::mainBundle() };
    // `restore` has already taken the old bundle at this point; swapped the other way round, it
    // would put the app's bundle back instead.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    struct Case {
        const char* language;
        const char* day;
        const char* notShown;
    };
    // Each case also names the other language's form, which must not be on screen.
    for (const Case& c : { Case { "zh-Hans", "12\u67083\u65E5", "12/3" }, Case { "en", "12/3", "12\u67083\u65E5" } }) {
        SCOPED_TRACE(c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        // Makes sure that the language really changed before the editor is judged by it.
        ASSERT_EQ(JV_IsChineseLanguage(), std::string(c.language) == "zh-Hans");
        JVSceneRouteTarget target;
        target.screen = JVSceneRouteTarget::Screen::EditorExisting;
        target.sceneModel = saved;
        ASSERT_TRUE(JVSceneScreens::open(target));
        settle();
        auto shown = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
        ASSERT_TRUE(shown && std::dynamic_pointer_cast<JVEditSceneViewController>(shown->topViewController()))
            << UITestDriver::viewDump();
        EXPECT_TRUE(UITestDriver::findViewWithText(c.day)) << UITestDriver::viewDump();
        EXPECT_FALSE(UITestDriver::findViewWithText(c.notShown));
        // Closed in every round, so that the next one presents a new editor in the next language.
        nav->dismissViewControllerAnimated(false);
        settle();
    }
}
