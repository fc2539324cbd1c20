// The public module's constants, alerts, bottom list, way back and screen facts.
#include <filesystem>
#include <fstream>

#include "features/panel/bridges/JVBottomListDialog.h"
#include "features/panel/bridges/JVRCTPublicManager.h"
#include "foundation/helpers/JVFileUtils.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UIImageView.h"
#include "tests/support/AppResources.h"
#include "tests/features/panel/bridges/PresentingBridgeKit.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIScreenJVNotch.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

// A device kit whose groups carry a product with a language pack.
class LanguageKit : public BridgeDeviceKit {
public:
    // The group passed in is ignored, so a group opened under any id gets this product. The id and
    // time must match the pack file group-product_77.json that the constants test writes.
    Value groupProductInfo(const std::shared_ptr<JarvoSmartGroupModel>&) override
    {
        return Value::dict({ { "productId", "group-product" }, { "i18nTime", 77 } });
    }
};

// Runs the public module against a kit that really presents controllers, so a test can find the
// alert or sheet a script call opened, tap it and read the answer from the script's log.
class PublicDialogs : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first and the kit is replaced after it. The inherited handle and
        // the shared instance must be the same object, or a test would inspect one kit while the
        // module talks to another. Tests open their panels after this.
        BridgeModuleFixture::SetUp();
        presenting = std::make_shared<PresentingBridgeKit>();
        bridgeKit = presenting;
        JVRCTBridgeKit::setShared(presenting);
    }
    void TearDown() override
    {
        // The edit dialog's refusal of an empty text leaves an error alert up, which would
        // otherwise still be showing when the next test starts.
        if (auto alert = JXProgressUtils::lastErrorAlert())
            alert->dismiss();
        BridgeModuleFixture::TearDown();
        presenting.reset();
        // Moves time on and drains the run loop, so that delayed work left by the dialogs ends
        // here and not inside the next test.
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        // The sheet's size read the notch flag with this test's window as key.
        jv_forgetNotchScreen();
    }
    // Lets animations end.
    void finishAnimations()
    {
        // Work queued by the script runs first and may start an animation, the clock then jumps a
        // second ahead, and the second settle runs what the animation's end has queued.
        settle();
        clock->advance(1);
        settle();
    }
    // Looks at the key window's direct subviews and returns the first list found. Null means
    // either no list or no key window, so a test that expects a list has to assert the result
    // first.
    std::shared_ptr<JVBottomListDialog> shownList()
    {
        auto window = UIApplication::sharedApplication()->keyWindow();
        if (window)
            for (const auto& view : window->subviews())
                if (auto dialog = std::dynamic_pointer_cast<JVBottomListDialog>(view))
                    return dialog;
        return nullptr;
    }
    // The same object as bridgeKit, kept under its own type so that tests reach the host
    // controller and the recorded share sheets without a cast.
    std::shared_ptr<PresentingBridgeKit> presenting;
};

// The texts an alert shows above its buttons, top to bottom.
std::vector<std::string> labelTexts(UIView& view)
{
    std::vector<std::string> texts;
    for (const auto& child : view.subviews()) {
        // A button is skipped with everything inside it, so its title does not count as alert
        // text. Hidden views drop out the same way.
        if (std::dynamic_pointer_cast<UIButton>(child) || child->isHidden())
            continue;
        // A label ends the descent: its text is taken unless empty, and its own subviews are not
        // searched.
        if (auto label = std::dynamic_pointer_cast<UILabel>(child)) {
            if (!label->text().empty())
                texts.push_back(label->text());
            continue;
        }
        // Nested texts are added in subview order, so the result reads top to bottom as long as
        // the alert adds its views in that order.
        for (auto& text : labelTexts(*child))
            texts.push_back(text);
    }
    return texts;
}

} // namespace

TEST_F(PublicDialogs, ConstantsCarryPhoneFactsPanelInfoAndTheLanguagePack)
{
    auto languages = std::make_shared<LanguageKit>();
    languages->home = kit->home;
    // The pack's file name is the product id, an underscore and this time, which gives
    // p-lamp1_1234.json for lamp1.
    languages->addDevice("lamp1")->setI18nTime(1234);
    languages->addDevice("lamp2");
    auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 5 }, { "name", "Lights" } }));
    languages->groups[5] = group;
    // Both the fixture's handle and the shared kit change before the first panel opens, so the
    // constants are built from the devices and the group added here.
    kit = languages;
    JVRCTPanelDeviceKit::setShared(languages);
    // An output stream does not create missing folders. Without this the writes below would fail
    // silently and the packs would seem to be absent.
    std::filesystem::create_directories(JV_DocDirectory() + "/panel");
    std::ofstream(JV_DocDirectory() + "/panel/p-lamp1_1234.json") << R"({"en": {"power": "Power"}})";
    std::ofstream(JV_DocDirectory() + "/panel/group-product_77.json") << R"({"en": {"all": "All"}})";
    // This file exists on purpose: with it in place, the empty pack expected for lamp2 shows that
    // a time of 0 stops the lookup, not that the file is missing.
    std::ofstream(JV_DocDirectory() + "/panel/p-lamp2_0.json") << R"({"en": {"never": "read"}})";

    struct Case {
        const char* name;
        std::string devId, groupId;
        bool vDevice;
        const char* lang;
    };
    const Case cases[] = {
        { "a device's product pack", "lamp1", "", true, R"({"en": {"power": "Power"}})" },
        { "no pack before the first texts (i18nTime 0)", "lamp2", "", false, "{}" },
        { "a group's product pack", "", "5", false, R"({"en": {"all": "All"}})" },
        { "neither device nor group", "ghost", "", false, "{}" },
    };
    // The index also names the page to probe. Every pass opens one more page, so case i runs on
    // page i, and a second open inside the loop would shift them apart.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto& p = open(c.devId, c.groupId);
        // The context gets its values before it is handed to the bridge again, and settle runs the
        // queued work before the script reads the constants.
        p.context->setIsVDevice(c.vDevice);
        p.context->setAppRNVersion("5.0");
        p.bridge->setJv_panelContext(p.context);
        settle();
        // These are read as plain properties without a callback. The last item checks that
        // getMobileInfo is still a function beside the mobileInfo constant.
        Value constants = probe("[NativeModules.JVRCTPublicManager.panelInfo, NativeModules.JVRCTPublicManager.lang,"
                                " Object.keys(NativeModules.JVRCTPublicManager.mobileInfo).length,"
                                " NativeModules.JVRCTPublicManager.mobileInfo.appRnVersion,"
                                " typeof NativeModules.JVRCTPublicManager.getMobileInfo]",
            i);
        // The expected pack is parsed first, so the comparison is by value and does not depend on
        // spacing. 17 is the number of phone facts, the same count getMobileInfo is expected to
        // return.
        EXPECT_EQ(constants, row({ Value::dict({ { "isVDevice", c.vDevice } }), *Value::fromJSON(c.lang), 17, "5.0", "function" }));
    }
    // The packs lie in the app's document folder and not in a temporary one, so they have to be
    // deleted by name.
    for (const char* file : { "p-lamp1_1234.json", "group-product_77.json", "p-lamp2_0.json" })
        std::filesystem::remove(JV_DocDirectory() + "/panel/" + file);
}

TEST_F(PublicDialogs, AlertsAnswerWithTheButtonTappedOnce)
{
    // Needed before the button titles are looked up below, since those come from the app's strings
    // table.
    testsupport::ScopedAppTexts texts;
    open("lamp1");
    struct Case {
        const char* name;
        const char* call;
        std::optional<std::string> title;
        std::string message;
        std::vector<std::string> buttons;
        // An index into buttons: 0 is cancel in the two-button dialogs, but the single confirm
        // button in the tip.
        std::size_t tap;
        // No value leaves the field alone, while an empty string clears it. The two differ: an
        // untouched field answers ok with "Desk lamp", a cleared one answers no.
        std::optional<std::string> typed;
        // The whole log after the tap. One inner row means that exactly one of the two callbacks
        // ran, and ran once.
        Value answer;
    };
    // The texts of the app's strings table (the test reads them as the app does).
    const std::string cancel = jv_localized("cancel"), confirm = jv_localized("Confirm"), save = jv_localized("save");
    const Case cases[] = {
        { "confirm", "P.simpleConfirmDialog('Reset', 'Reset the timer?', rec('ok'), rec('no'))", "Reset",
            "Reset the timer?", { cancel, confirm }, 1, std::nullopt, row({ row({ "ok" }) }) },
        { "confirm cancelled", "P.simpleConfirmDialog('Reset', 'Reset the timer?', rec('ok'), rec('no'))", "Reset",
            "Reset the timer?", { cancel, confirm }, 0, std::nullopt, row({ row({ "no" }) }) },
        { "tip", "P.simpleTipDialog('Filter changed', rec('ok'))", std::nullopt, "Filter changed", { confirm }, 0,
            std::nullopt, row({ row({ "ok" }) }) },
        { "edit saved", "P.showEditDialog('Name', 'Desk lamp', rec('ok'), rec('no'))", "Name", "", { cancel, save },
            1, "Reading lamp", row({ row({ "ok", "Reading lamp" }) }) },
        { "edit untouched", "P.showEditDialog('Name', 'Desk lamp', rec('ok'), rec('no'))", "Name", "",
            { cancel, save }, 1, std::nullopt, row({ row({ "ok", "Desk lamp" }) }) },
        { "edit cancelled", "P.showEditDialog('Name', 'Desk lamp', rec('ok'), rec('no'))", "Name", "",
            { cancel, save }, 0, "ignored", row({ row({ "no" }) }) },
        { "edit emptied", "P.showEditDialog('Name', 'Desk lamp', rec('ok'), rec('no'))", "Name", "", { cancel, save },
            1, "", row({ row({ "no" }) }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("var P = NativeModules.JVRCTPublicManager; ") + c.call);
        auto alert = presenting->presented<UIAlertController>();
        ASSERT_TRUE(alert);
        std::vector<std::string> texts;
        // A missing title becomes an empty string and is dropped with other empty texts, so the
        // tip expects one label, "Filter changed", and the edit dialog just its title.
        for (const auto& text : { c.title.value_or(""), c.message })
            if (!text.empty())
                texts.push_back(text);
        EXPECT_EQ(labelTexts(*alert->view()), texts);
        std::vector<std::string> buttons;
        for (const auto& action : alert->actions())
            buttons.push_back(action->title().value_or(""));
        EXPECT_EQ(buttons, c.buttons);
        // Only the edit dialogs have a field. Its starting text is checked before the case types
        // over it.
        if (!alert->textFields().empty()) {
            EXPECT_EQ(alert->textFields().front()->text(), "Desk lamp");
            if (c.typed)
                alert->textFields().front()->setText(*c.typed);
        }
        alert->performAction(alert->actions().at(c.tap));
        finishAnimations();
        EXPECT_EQ(takeLog(), c.answer);
        // An empty host also matters to the next case, which presents its own alert there.
        EXPECT_FALSE(presenting->host->presentedViewController()) << "either button closes the alert";
    }
    // Reads the error left by "edit emptied", the last case. That case taps save, yet the script
    // hears no, as it would after a cancel.
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "The text cannot be empty") << "an emptied text is refused";
}

TEST_F(PublicDialogs, TheBottomListReportsTheChosenRowOnceAndNothingOnCancel)
{
    // The tick pictures checked below come from the app's resources, so these have to be in place
    // while the list is built.
    testsupport::ScopedAppResources resources;
    open("lamp1");
    struct Case {
        const char* name;
        const char* titles;
        const char* selected;
        // The expected heights follow 54 plus 48 for each row: no rows give 54, two give 150 and
        // three give 198.
        double sheetHeight;
        // One flag per title, so its size is also the number of rows. A selected text that matches
        // no title, such as "Max", leaves every flag false.
        std::vector<bool> checked;
        std::optional<std::size_t> tapRow;  // none: the cancel button
        Value answer;
    };
    const Case cases[] = {
        { "a row chosen", "['Low', 'Mid', 'High']", "High", 198, { false, false, true }, 0, row({ row({ "ok", "Low" }) }) },
        { "cancelled", "['Low', 'High']", "Low", 150, { true, false }, std::nullopt, Value::array() },
        { "no title selected", "['Low', 'High']", "Max", 150, { false, false }, 1, row({ row({ "ok", "High" }) }) },
        { "no rows", "[]", "", 54, {}, std::nullopt, Value::array() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(std::string("NativeModules.JVRCTPublicManager.bottomListDialog(") + c.titles + ", '" + c.selected
            + "', rec('ok'));");
        // The sheet slides in, so its position is the final one only after the animation has
        // ended.
        finishAnimations();
        auto dialog = shownList();
        ASSERT_TRUE(dialog);
        auto buttons = dialog->buttons();
        // The rows come first in title order and the cancel button is last. Asserted because the
        // indexing below depends on it.
        ASSERT_EQ(buttons.size(), c.checked.size() + 1);
        EXPECT_EQ(dialog->bottomView()->frame().size.height, c.sheetHeight);
        EXPECT_EQ(dialog->bottomView()->frame().origin.y, dialog->bounds().size.height - c.sheetHeight) << "slid in";
        EXPECT_EQ(buttons.back()->titleForState(UIControlStateNormal), std::optional<std::string>("Cancel"));
        for (std::size_t i = 0; i < c.checked.size(); ++i) {
            // Every row owns a tick view, found by its tag, and selection just shows or hides it.
            // That is why the picture is expected on unselected rows too.
            auto mark = std::dynamic_pointer_cast<UIImageView>(buttons[i]->viewWithTag(JVBottomListDialog::kCheckMarkTag));
            ASSERT_TRUE(mark) << i;
            EXPECT_EQ(!mark->isHidden(), c.checked[i]) << i;
            EXPECT_TRUE(mark->image()) << i << ": the tick is the bundle's picture";
        }
        auto tapped = c.tapRow ? buttons[*c.tapRow] : buttons.back();
        // The second tap comes before any time has passed, while the sheet is still closing. It
        // must not add a second answer to the log.
        tapped->sendActionsForControlEvents(UIControlEventTouchUpInside);
        tapped->sendActionsForControlEvents(UIControlEventTouchUpInside);
        finishAnimations();
        EXPECT_EQ(takeLog(), c.answer);
        EXPECT_FALSE(dialog->window()) << "the sheet's window is released";
        EXPECT_FALSE(shownList());
    }
}

TEST_F(PublicDialogs, BackLeavesThePanelTheWayItCame)
{
    auto& p = open("lamp1");
    struct Case {
        const char* name;
        // Builds the controller stack and returns the controller that plays the panel. It has to
        // run before left, which may read the nav it has set.
        std::function<std::shared_ptr<UIViewController>()> place;  // the panel, shown
        std::function<bool(const UIViewController& panel)> left;
    };
    // Lives outside the table because the closures share it by reference, and the navigation cases
    // replace it with a fresh one.
    std::shared_ptr<UINavigationController> nav;
    const Case cases[] = {
        { "pushed: popped",
            [&] {
                nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
                presenting->host->presentViewController(nav, false);
                auto panel = std::make_shared<UIViewController>();
                // The stack now holds the root and the panel, so a size of 1 afterwards means the
                // panel alone was popped.
                nav->pushViewController(panel, false);
                return panel;
            },
            [&](const UIViewController&) { return nav->viewControllers().size() == 1; } },
        { "the root of a presented navigation: dismissed",
            [&] {
                auto panel = std::make_shared<UIViewController>();
                // The panel is the only controller in the stack, so there is nothing to pop back
                // to and the whole navigation has to go.
                nav = UINavigationController::initWithRootViewController(panel);
                presenting->host->presentViewController(nav, false);
                return panel;
            },
            [&](const UIViewController&) { return !presenting->host->presentedViewController(); } },
        { "presented alone: dismissed",
            [&] {
                auto panel = std::make_shared<UIViewController>();
                presenting->host->presentViewController(panel, false);
                return panel;
            },
            [&](const UIViewController&) { return !presenting->host->presentedViewController(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = c.place();
        finishAnimations();
        // This is how back learns which controller to leave. The screen must be fully shown by
        // then, hence the wait before it.
        p.context->setPanelVc(panel);
        run("NativeModules.JVRCTPublicManager.back();");
        finishAnimations();
        EXPECT_TRUE(c.left(*panel));
        // After a pop the navigation is still presented. It is cleared so that the next case can
        // present on a free host.
        if (auto shown = presenting->host->presentedViewController()) {
            presenting->host->dismissViewControllerAnimated(false);
            finishAnimations();
        }
    }
    p.context->setPanelVc(nullptr);
    run("NativeModules.JVRCTPublicManager.back();");
    EXPECT_EQ(takeLog(), Value::array()) << "without a panel screen nothing happens, and back never answers";
}

TEST_F(PublicDialogs, ScreenFactsAndSheetsReachThePlatform)
{
    open("lamp1");
    run("NativeModules.JVRCTPublicManager.screenAlwaysOn(true);");
    EXPECT_TRUE(UIApplication::sharedApplication()->isIdleTimerDisabled());
    run("NativeModules.JVRCTPublicManager.screenAlwaysOn(false);");
    EXPECT_FALSE(UIApplication::sharedApplication()->isIdleTimerDisabled());

    run("NativeModules.JVRCTPublicManager.showLoading({title: 'Saving'});");
    // The window is kept in a variable so that the same one is searched before and after hiding.
    auto key = JXProgressUtils::getKeyWindow();
    ASSERT_TRUE(key);
    auto hud = [&] {
        for (const auto& view : key->subviews())
            if (std::dynamic_pointer_cast<JVProgressHUD>(view))
                return true;
        return false;
    };
    EXPECT_TRUE(hud());
    run("NativeModules.JVRCTPublicManager.hideLoading();");
    finishAnimations();
    EXPECT_FALSE(hud());

    run("NativeModules.JVRCTPublicManager.shareToSystem();");
    ASSERT_EQ(presenting->shareSheets.size(), 1u);
    EXPECT_TRUE(presenting->shareSheets[0].empty()) << "the share sheet on its own, with nothing in it";

    run("NativeModules.JVRCTPublicManager.screenBrightness(0.25);"
        "NativeModules.JVRCTPublicManager.getCurrentscreenBrightness(rec('level'));");
    EXPECT_EQ(takeLog(), row({ row({ "level", 0.25 }) })) << "the screen keeps the brightness it was given";
    EXPECT_DOUBLE_EQ(UIScreen::mainScreen()->brightness(), 0.25);
    // The main screen outlives this test, so its brightness is put back for the next one.
    UIScreen::mainScreen()->setBrightness(UIScreen::kDefaultBrightness);
}
