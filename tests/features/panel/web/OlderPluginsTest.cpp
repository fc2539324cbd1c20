// The older plain-namespace plugins (appInfo, Toast, nav, page, phone,
// user), called as the container calls them: text envelopes, 4001 for a
// bad parameter, one answer per call, and the phone number sheet's call
// and copy actions.

#include <gtest/gtest.h>

#include <filesystem>

#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridImageGalleryVC.h"
#include "features/panel/web/plugins/JVAppInfoPlugin.h"
#include "features/panel/web/plugins/JVImagePlugin.h"
#include "features/panel/web/plugins/JVLoadingPlugin.h"
#include "features/panel/web/plugins/JVNavigationPlugin.h"
#include "features/panel/web/plugins/JVPagePlugin.h"
#include "features/panel/web/plugins/JVPhonePlugin.h"
#include "features/panel/web/plugins/JVPhoneService.h"
#include "features/panel/web/plugins/JVUserPlugin.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/CNContactStore.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/CNContactViewController.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/panel/web/PluginCalls.h"
#include "platform/foundation/BatteryGauge.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/permission/JVLocationItem.h"

namespace {

// The text envelope an older plugin answered, read back.
Value olderAnswer(const Value& text)
{
    // The answer is a string that holds JSON, not the object itself. Text that does not parse
    // becomes an empty Value, so the caller's field checks fail in place of the helper.
    EXPECT_TRUE(text.isString()) << text.toJSON();
    return Value::fromJSON(text.stringValue()).value_or(Value());
}

// Two containers are in use: the base's container, which is on screen and loaded, and page, which
// no test here puts into a window. page serves where only its title, bar or address is read, or
// where the plugin finds its own place to present.
class OlderPluginsTest : public webtest::ShownPageTest {
protected:
    // Keeps the answers of every call in a test, so tests that use invoke themselves compare the
    // count before and after.
    webtest::PluginCalls calls;
    std::shared_ptr<JVHybridContainerVC> page = JVHybridContainerVC::hybridVCWithUrl("https://localhost/older");

    // Makes the plugin directly, without the plugin manager, and binds it to page. Tests that need
    // the container on screen make theirs by hand and pass that one to setVc.
    template<class P> std::shared_ptr<P> plugin()
    {
        auto made = std::make_shared<P>();
        made->setVc(page);
        return made;
    }
};

TEST_F(OlderPluginsTest, AppInfoAnswersTheAppsFactsAsBareJsonAndTheSchemeInTheEnvelope)
{
    // The appScheme failure below rests on this: there is no configuration to take a scheme from.
    ASSERT_EQ(JVCustomConfig::sharedInstance(), nullptr) << "the test program has no brand configuration";
    auto appInfo = plugin<JVAppInfoPlugin>();
    Value scheme = olderAnswer(calls.once(*appInfo, "appScheme"));
    EXPECT_EQ(scheme["errorCode"].intValue(), 2000);
    EXPECT_EQ(scheme["errorMsg"].stringValue(), "appScheme get failed");

    // The phone's charge, as a whole number of percent; -100 without a battery.
    testsupport::TempDir power;
    // Laid out like Linux's power supply directory: a folder for each supply, with its type and
    // its capacity in files that end in a newline.
    testsupport::writeFile(power.path() / "BAT0/type", "Battery\n");
    testsupport::writeFile(power.path() / "BAT0/capacity", "80\n");
    BatteryGauge::setRoot(power.path());
    Value bare = Value::fromJSON(calls.once(*appInfo, "getAppInfo").stringValue()).value_or(Value());
    // The charge is answered as text, with the file's newline gone.
    EXPECT_EQ(bare["ele"], Value("80"));
    // A directory that does not exist stands for a phone without a battery.
    BatteryGauge::setRoot(power.path() / "none");
    EXPECT_EQ(Value::fromJSON(calls.once(*appInfo, "getAppInfo").stringValue()).value_or(Value())["ele"], Value("-100"));
    // The gauge's root is set for the whole process, so it must not go on naming this test's
    // directory.
    BatteryGauge::setRoot({});
    // bare still holds the first answer, the one with the charge of 80. Its lat is empty because
    // no place has been stored yet.
    EXPECT_EQ(bare.count(), 13u) << bare.toJSON();
    EXPECT_EQ(bare["lat"].stringValue(), "");
    EXPECT_EQ(bare["service"].stringValue(), "EU");
    EXPECT_TRUE(bare["success"].isNil()) << "not wrapped in an envelope";
    ASSERT_TRUE(JVLocationItem::setLocationInfo(Value::dict({ { "latitude", "52.52" }, { "longitude", "13.40" } })));
    // The same plugin instance is asked again, so the place has to be read at the time of the call
    // and not when the plugin was made.
    bare = Value::fromJSON(calls.once(*appInfo, "getAppInfo").stringValue()).value_or(Value());
    // The stored place outlives the page: the next test (or a repeat) starts without it.
    JVLocationItem::clearLocationInfo();
    EXPECT_EQ(bare["lat"].stringValue(), "52.52");
    EXPECT_EQ(bare["lon"].stringValue(), "13.40");
}

TEST_F(OlderPluginsTest, ToastShowsAndHidesTheKeyWindowsLoadingHud)
{
    auto toast = plugin<JVLoadingPlugin>();
    EXPECT_EQ(calls.once(*toast, "showLoading").stringValue(), "");
    // The HUD is looked for in the base's window although the plugin is bound to page, which is
    // not in it: the loading sign belongs to the key window and not to the page.
    EXPECT_EQ(JVProgressHUD::allHUDForView(window).size(), 1u);
    EXPECT_EQ(calls.once(*toast, "hideLoading").stringValue(), "");
    // The HUD may still be on its way out when hideLoading answers.
    settle();
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty());
}

TEST_F(OlderPluginsTest, NavChangesTheBarAndRefusesMissingParameters)
{
    auto nav = plugin<JVNavigationPlugin>();
    struct Case {
        const char* method;
        Value argument;
        const char* invalid;    // the parameter a 4001 names, or none
    };
    // The rows share one page, and the checks after the loop read what they leave together. An
    // absent title and an empty one are refused alike, and a colour given as bare text is refused
    // because it has to come as the object's color field.
    const Case cases[] = {
        { "title", Value::dict(), "title" },
        { "title", Value::dict({ { "title", "" } }), "title" },
        { "title", Value::dict({ { "title", "Help" } }), nullptr },
        { "topBarBgColor", Value("22242C"), "color" },
        { "topBarBgColor", Value::dict({ { "color", "#22242C" } }), nullptr },
        { "hideTopBar", Value(), nullptr },
        { "gotoRouter", Value::dict({ { "router", "" } }), nullptr },
        { "gotoRouter", Value::dict({ { "router", "messageCenter" } }), nullptr },
        { "setRightUrlButton", Value::dict({ { "title", "More" } }), nullptr },
    };
    for (const auto& c : cases) {
        Value answer = calls.once(*nav, c.method, c.argument);
        if (!c.invalid) {
            // Printed as JSON, an empty text is a pair of quotes, so this also tells the empty
            // answer from a nil or null one.
            EXPECT_EQ(answer.toJSON(), R"("")") << c.method << " " << c.argument.toJSON();
            continue;
        }
        Value refused = olderAnswer(answer);
        EXPECT_EQ(refused["errorCode"].intValue(), 4001) << c.method;
        EXPECT_EQ(refused["errorMsg"].stringValue(), std::string(c.invalid) + " parameter invalid") << c.method;
    }
    EXPECT_EQ(page->title(), "Help");
    EXPECT_TRUE(jv_topBarHidden(*page));
    // Two gotoRouter rows answered alike, but the one with the empty router went nowhere, so a
    // single route is left.
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0], std::make_pair(std::string("messageCenter"), JVRouteOrigin::App));
    EXPECT_EQ(jv_topBarRightItem(*page), JVNavigationBarItem::eraserItem()) << "a title alone makes no right item";
    EXPECT_EQ(nav->rightButtonUrl(), std::nullopt);

    calls.once(*nav, "setRightUrlButton", Value::dict({ { "title", "More" }, { "url", "https://localhost/more" } }));
    auto item = jv_topBarRightItem(*page);
    ASSERT_TRUE(item && item != JVNavigationBarItem::eraserItem());
    EXPECT_EQ(item->normalTitle(), "More");
    // Stands for the tap on the bar item. Only the beginning of the address is compared, so
    // anything the container adds behind it does not matter.
    item->performAction();
    EXPECT_TRUE(page->url().starts_with("https://localhost/more")) << page->url();
}

// A page shown with its top bar starts below it, not under it; once the
// page hides the bar it starts below the status bar.
TEST_F(OlderPluginsTest, ThePageStartsBelowTheTopBarAndRisesWhenThePageHidesIt)
{
    auto shown = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    auto navigation = JVNavigationController::initWithRootViewController(shown);
    window->setRootViewController(navigation);
    settle();
    ASSERT_TRUE(loaded(*shown, "trusted"));
    // Forces the layout now, so the frames read below are current.
    window->layoutIfNeeded();
    ASSERT_TRUE(shown->webView());
    auto bar = navigation->navigationBar();
    // The bar and the web view have different parents, so the bar's lower edge is converted into
    // the page view's coordinates. The web view must fill the rest of the 375 × 667 screen: it
    // starts at that edge and is 667 minus that value high.
    double barBottom = bar->convertRect_toView(bar->bounds(), shown->view().get()).maxY();
    ASSERT_GT(barBottom, 44);
    EXPECT_EQ(shown->webView()->frame(), CGRect::make(0, barBottom, 375, 667 - barBottom));
    auto nav = std::make_shared<JVNavigationPlugin>();
    nav->setVc(shown);
    calls.once(*nav, "hideTopBar");
    double status = JV_StatusBarHeight();
    // The test asks for no layout between the call and this check, so hiding the bar has to move
    // the web view by itself.
    EXPECT_EQ(shown->webView()->frame(), CGRect::make(0, status, 375, 667 - status));
    // The next layout keeps it there.
    shown->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(shown->webView()->frame(), CGRect::make(0, status, 375, 667 - status));
    calls.once(*nav, "showTopBar");
    // The value is used as an edge measured from the top of the view, not as the height of the bar
    // alone. Again no layout is asked for before the check.
    EXPECT_EQ(shown->webView()->frame(), CGRect::make(0, JV_NaviBarHeight(), 375, 667 - JV_NaviBarHeight()));
}

TEST_F(OlderPluginsTest, BackToPageMovesThroughThePageHistoryOnlyToEntriesThatExist)
{
    // toJSON quotes and escapes the address as a script string. The trailing 1 makes the script's
    // result a plain number and not the address. With this load the history has two entries:
    // trusted, then second.
    run(*container, "location.href = " + Value(server->url("/second", "localhost")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "second"));
    struct Case {
        const char* argument;
        const char* title;
    };
    // page is a step from the current entry. At second, the last of two entries, 5 leads past the
    // end, 'x' is no number and 0 is the page itself, so all three stay. Then -1 goes back to
    // trusted, and 1 goes forward to second again.
    const Case cases[] = { { "{page: 5}", "second" }, { "{page: 'x'}", "second" }, { "{page: 0}", "second" },
        { "{page: -1}", "trusted" }, { "{page: 1}", "second" } };
    // How many answers the shown page has received. It has to stay in step with the page, because
    // askAndWait is told the number to wait for.
    std::size_t count = 0;
    std::string shown = "second";
    for (const auto& c : cases) {
        std::string call = std::string(R"("nav.backToPage", )") + c.argument;
        if (shown == c.title) {
            EXPECT_EQ(askAndWait(*container, call, ++count).toJSON(), R"("")") << c.argument;
        } else {
            // The page that asked goes away: its answer may land before it
            // does or never, so only where it went is checked.
            EXPECT_EQ(run(*container->webView(), "ask(" + call + ")").stringValue(), "sent") << c.argument;
        }
        ASSERT_TRUE(loaded(*container, c.title)) << c.argument;
        shown = c.title;
        // A new page starts with no answers of its own.
        count = answers(*container).count();
    }
}

TEST_F(OlderPluginsTest, HandleOpenOpensOnlyTrustedAddressesAndAppRoutes)
{
    auto pageOpener = plugin<JVPagePlugin>();
    struct Case {
        Value argument;
        bool refused;
    };
    // Refused are a missing url, a host that is not trusted, and localhost over http: the same
    // host passes over https. The app's own scheme passes as a route.
    const Case cases[] = {
        { Value(), true },
        { Value::dict({ { "url", "https://127.0.0.1/x" } }), true },
        { Value::dict({ { "url", "http://localhost/x" } }), true },
        { Value::dict({ { "url", "jarvoSmart://panel?devId=1" } }), false },
        { Value::dict({ { "url", "https://localhost/help" } }), false },
    };
    for (const auto& c : cases) {
        Value answer = calls.once(*pageOpener, "handleOpen", c.argument);
        if (c.refused)
            EXPECT_EQ(olderAnswer(answer)["errorMsg"].stringValue(), "url parameter invalid") << c.argument.toJSON();
        else
            EXPECT_EQ(answer.stringValue(), "") << c.argument.toJSON();
    }
    // Only the address with the app's scheme becomes a route, named by the part after the slashes,
    // here panel. The accepted https address loads in the page instead.
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].first, "panel");
    EXPECT_TRUE(page->url().starts_with("https://localhost/help")) << page->url();
}

TEST_F(OlderPluginsTest, ThePhoneSheetCallsOrCopiesTheNumber)
{
    auto phone = plugin<JVPhonePlugin>();
    // 49 is a number and not text, so it is refused and, as the next check shows, no sheet opens.
    Value refused = olderAnswer(calls.once(*phone, "handlePhoneNumber", Value::dict({ { "phoneNumber", 49 } })));
    EXPECT_EQ(refused["errorMsg"].stringValue(), "phoneNumber parameter invalid");
    EXPECT_EQ(container->presentedViewController(), nullptr);

    UIPasteboard::generalPasteboard().setString("before");
    struct Case {
        const char* number;
        const char* action;
        std::vector<std::string> external;
        const char* pasteboard;
    };
    // external is not emptied between rows, so each row lists everything opened so far: Copy and
    // Cancel still show the one tel: address that Call opened. The pasteboard carries over in the
    // same way. An empty number opens the sheet, but neither Call nor Copy does anything with it.
    const Case cases[] = {
        { "", "Call", {}, "before" },
        { "", "Copy", {}, "before" },
        { "+49 30 1234", "Call", { "tel:+49 30 1234" }, "before" },
        { "+49 30 1234", "Copy", { "tel:+49 30 1234" }, "+49 30 1234" },
        { "+49 30 1234", "Cancel", { "tel:+49 30 1234" }, "+49 30 1234" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(calls.once(*phone, "handlePhoneNumber", Value::dict({ { "phoneNumber", c.number } })).stringValue(), "");
        settle();
        // The plugin is bound to page, which is not on screen, yet the sheet is presented from the
        // container that is.
        auto sheet = std::dynamic_pointer_cast<UIAlertController>(container->presentedViewController());
        ASSERT_TRUE(sheet) << c.number;
        std::vector<std::string> titles;
        for (auto& action : sheet->actions())
            titles.push_back(action->title().value_or(""));
        EXPECT_EQ(titles, (std::vector<std::string> { "Cancel", "Call", "Copy", "Add to Contacts" }));
        for (auto& action : sheet->actions())
            if (action->title() == c.action)
                sheet->performAction(action);
        settle();
        EXPECT_EQ(external, c.external) << c.number << " " << c.action;
        EXPECT_EQ(UIPasteboard::generalPasteboard().string(), c.pasteboard) << c.number << " " << c.action;
        // The shared service keeps the number of the latest call, whichever action was chosen, and
        // an empty one too.
        EXPECT_EQ(JVPhoneService::sharedInstance()->phoneNum(), c.number);
        // Holds for the Copy row and for the Cancel row after it, where the pasteboard still has
        // the number and the notice is still the last one shown.
        if (c.pasteboard == std::string(c.number)) {
            EXPECT_EQ(JXProgressUtils::shownErrorText(), "Copied");
        }
    }
}

// The sheet's "Add to Contacts" opens the new-contact editor with the number
// in its place; Done keeps the contact in the address book and Cancel does
// not, and either way the editor goes. An empty number opens nothing.
TEST_F(OlderPluginsTest, ThePhoneSheetAddsTheNumberToTheAddressBookThroughTheNewContactEditor)
{
    // The kept counts below start from zero, so contacts from an earlier run have to go first. The
    // struct removes the file again however the test ends.
    std::filesystem::remove(CNContactStore::filePath());
    struct Clean {
        ~Clean() { std::filesystem::remove(CNContactStore::filePath()); }
    } clean;
    auto phone = plugin<JVPhonePlugin>();
    struct Case {
        const char* number;
        const char* name;
        const char* finish; // the editor's button, or nullptr: no editor
        // Contacts in the address book after the row, counted over all rows so far: 0, then 1,
        // still 1 after the cancelled editor, then 2.
        std::size_t kept;
    } cases[] = {
        { "", "", nullptr, 0 },
        { "+49 30 1234", "Ada, \"the; first\"", "contact_editor_done", 1 },
        { "+44 20 7946 0000", "Grace", "contact_editor_cancel", 1 },
        { "0800 555", "", "contact_editor_done", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        calls.once(*phone, "handlePhoneNumber", Value::dict({ { "phoneNumber", c.number } }));
        settle();
        auto sheet = std::dynamic_pointer_cast<UIAlertController>(container->presentedViewController());
        ASSERT_TRUE(sheet);
        for (auto& action : sheet->actions())
            if (action->title() == "Add to Contacts")
                sheet->performAction(action);
        settle();
        // The editor comes inside a navigation controller of its own, so it is found as that
        // controller's top and not as the presented controller itself.
        auto nav = std::dynamic_pointer_cast<UINavigationController>(container->presentedViewController());
        if (!c.finish) {
            EXPECT_FALSE(container->presentedViewController()) << "an empty number opens no editor";
            continue;
        }
        ASSERT_TRUE(nav);
        auto editor = std::dynamic_pointer_cast<CNContactViewController>(nav->topViewController());
        ASSERT_TRUE(editor);
        auto number = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("contact_editor_phone"));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), c.number);
        // The last row types no name, so a contact with a number alone must be kept as well.
        if (*c.name) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("contact_editor_given_name"));
            ASSERT_TRUE(UITestDriver::typeText(c.name));
        }
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier(c.finish));
        settle();
        EXPECT_FALSE(container->presentedViewController()) << "the editor goes when it finishes";
        // Read through a newly made store, so the contact must have been kept and not merely held
        // by the editor.
        auto kept = CNContactStore().contacts();
        ASSERT_EQ(kept.size(), c.kept);
        if (std::string(c.finish) == "contact_editor_done") {
            // New contacts are added at the end, so the one just made is the last.
            EXPECT_EQ(kept.back().givenName, c.name);
            EXPECT_EQ(kept.back().phoneNumbers, (std::vector<CNLabeledPhoneNumber> { { "", c.number } })) << "unlabelled";
            EXPECT_FALSE(kept.back().identifier.empty());
        }
    }
    // The file is a vCard a name cannot break into more fields or cards.
    auto text = NSFileManager::defaultManager()->contentsAtPath(CNContactStore::filePath());
    ASSERT_TRUE(text);
    std::string vcard = stringFromBytes(*text);
    // In a vCard's N field semicolons part the components and commas part the values within one,
    // so both get a backslash while the quotes stay as they are. The typed name lies whole in the
    // second component, the given name; the family name before it is empty.
    EXPECT_NE(vcard.find("N:;Ada\\, \"the\\; first\";;;"), std::string::npos) << vcard;
    // Reading the text back must give the same contacts, so the escaping has to be undone exactly.
    EXPECT_EQ(CNContactStore::contactsFromVCard(vcard), CNContactStore().contacts());
}

TEST_F(OlderPluginsTest, LogoffAsksFirstAndAnswersOnce)
{
    auto user = plugin<JVUserPlugin>();
    struct Case {
        bool confirm;
        const char* answer;
        std::size_t cancelled;
    };
    // The row that cancels comes first, so the count of logout calls the cloud received goes from
    // 0 to 1: cancelling sends none.
    const Case cases[] = {
        { false, R"({"data":{},"errorCode":5000,"errorMsg":"user canceled","success":false})", 0 },
        { true, R"({"data":{},"errorCode":0,"errorMsg":"","success":true})", 1 },
    };
    for (const auto& c : cases) {
        // Both rows add to the same list, so the checks count from here and not from zero.
        std::size_t before = calls.answers.size();
        EXPECT_TRUE(user->invoke("logoff", Value(), calls.completion()));
        ASSERT_TRUE(waitFor([&] { return webtest::shownAlert() != nullptr; }));
        settle();
        EXPECT_EQ(calls.answers.size(), before) << "nothing before the user answers";
        // A sheet: the confirmation in it, the cancel apart below.
        auto sheet = webtest::shownAlert();
        ASSERT_EQ(sheet->alertBtns().size(), 1u);
        ASSERT_TRUE(sheet->cancelButton());
        (c.confirm ? sheet->alertBtns()[0] : sheet->cancelButton())->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(waitFor([&] { return calls.answers.size() == before + 1; }));
        // The envelope is compared as a whole text, which also rules out further fields.
        EXPECT_EQ(olderAnswer(calls.answers.back().first).toJSON(), c.answer);
        EXPECT_TRUE(calls.answers.back().second);
        // Checked once the answer is there: by then the logout call must already have reached the
        // cloud.
        EXPECT_EQ(cloud->receivedCount("jarvo.m.user.apply.logout"), c.cancelled);
        settle();
    }
}

TEST_F(OlderPluginsTest, OpenAlbumUploadsThePickedPictureAndAnswersItsKey)
{
    auto pictures = PHPhotoLibrary::picturesDirectory();
    auto red = UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(8, 6));
    auto png = red->pngData();
    ASSERT_TRUE(png);
    testsupport::writeFile(pictures / "red.png", std::string(png->begin(), png->end()));
    // Has a picture's name but no picture in it, so it can be picked and then fails to be read.
    testsupport::writeFile(pictures / "broken.png", "not a picture");
    auto album = std::make_shared<JVImagePlugin>();
    // Bound to the container on screen and not to page, because the sheet and the picker are
    // looked for there.
    album->setVc(container);

    Value refused = olderAnswer(calls.once(*album, "openAlbum"));
    EXPECT_EQ(refused["errorMsg"].stringValue(), "bizCode parameter invalid");

    // The sheet and then the picker; every way out answers once.
    auto openAndChoose = [&](const char* choice) {
        // Uses invoke and not once(), because the answer waits until the user has left the sheet
        // or the picker.
        EXPECT_TRUE(album->invoke("openAlbum", Value::dict({ { "bizCode", "feedback" } }), calls.completion()));
        settle();
        auto sheet = std::dynamic_pointer_cast<UIAlertController>(container->presentedViewController());
        EXPECT_TRUE(sheet);
        // The missing sheet is already recorded as a failure; returning here keeps the lines below
        // from using a null pointer.
        if (!sheet)
            return;
        std::vector<std::string> titles;
        for (auto& action : sheet->actions())
            titles.push_back(action->title().value_or(""));
        EXPECT_EQ(titles, (std::vector<std::string> { "Choose from album", "Cancel" }));
        for (auto& action : sheet->actions())
            if (action->title() == choice)
                sheet->performAction(action);
        settle();
    };
    struct Case {
        const char* choice;
        const char* file;    // picked in the picker; none cancels it
        long code;
    };
    // Leaving by the sheet's Cancel and leaving by the picker's give the same code, 5000, so a
    // page cannot tell them apart. A file that is no picture gives 2001, and 0 is the success that
    // carries a key.
    const Case cases[] = {
        { "Cancel", nullptr, 5000 },
        { "Choose from album", nullptr, 5000 },
        { "Choose from album", "broken.png", 2001 },
        { "Choose from album", "red.png", 0 },
    };
    for (const auto& c : cases) {
        std::size_t before = calls.answers.size();
        openAndChoose(c.choice);
        // Compares two truths: there must be a picker if the album was chosen and none if the
        // sheet was cancelled. The Cancel row comes before any picker has been made.
        ASSERT_EQ(album->imagePicker() != nullptr, std::string(c.choice) != "Cancel") << c.choice;
        if (auto picker = album->imagePicker()) {
            EXPECT_EQ(container->presentedViewController(), picker);
            if (c.file)
                picker->pickFile(pictures / c.file);
            else
                picker->cancel();
        }
        // The upload takes real time, so the test waits for the answer itself.
        ASSERT_TRUE(waitFor([&] { return calls.answers.size() > before; })) << c.choice;
        settle();
        // Counted only after settle(), so a second answer that comes late is noticed as well.
        EXPECT_EQ(calls.answers.size(), before + 1) << "answered once";
        Value answer = olderAnswer(calls.answers.back().first);
        EXPECT_EQ(answer["errorCode"].intValue(), c.code) << c.choice << " " << (c.file ? c.file : "");
        if (c.code != 0)
            continue;
        std::string key = answer["data"]["cloudKey"].stringValue();
        ASSERT_TRUE(key.starts_with("/storage/")) << key;
        // Drops the nine characters of "/storage/"; the storage knows the object by the rest of
        // the key.
        auto stored = cloud->storedObject(key.substr(9));
        ASSERT_TRUE(stored);
        auto picture = UIImage::imageWithData(*stored);
        ASSERT_TRUE(picture);
        // Still the size it was made with, so the picture was neither cropped nor scaled on the
        // way.
        EXPECT_EQ(picture->size(), CGSizeMake(8, 6)) << "the picked picture, as PNG";
    }
    // Clears alerts the rows may have left, so that none stays up after the test.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
}

TEST_F(OlderPluginsTest, PreviewImageShowsItsOnePictureAndAnswersAtOnce)
{
    auto images = std::make_shared<JVImagePlugin>();
    images->setVc(container);
    struct Case {
        Value argument;
        const char* shown;    // the one address of the gallery; none shows nothing
    };
    // Bad arguments get no error here: a cloudUrl that is missing, not text or empty is answered
    // with the same empty text as a good one, and only the absent gallery tells them apart.
    const Case cases[] = {
        { Value(), nullptr },
        { Value::dict({ { "cloudUrl", 5 } }), nullptr },
        { Value::dict({ { "cloudUrl", "" } }), nullptr },
        { Value::dict({ { "cloudUrl", "https://localhost/feedback.png" } }), "https://localhost/feedback.png" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toJSON());
        EXPECT_EQ(calls.once(*images, "previewImage", c.argument), Value(std::string()));
        settle();
        auto gallery = std::dynamic_pointer_cast<JVHybridImageGalleryVC>(container->presentedViewController());
        if (!c.shown) {
            EXPECT_FALSE(container->presentedViewController());
            continue;
        }
        ASSERT_TRUE(gallery);
        EXPECT_EQ(gallery->urls(), std::vector<std::string> { c.shown });
        EXPECT_EQ(gallery->currentIndex(), 0u);
        // Closes the gallery from code, so the container presents nothing when the row ends.
        gallery->close();
        settle();
    }
}

} // namespace
