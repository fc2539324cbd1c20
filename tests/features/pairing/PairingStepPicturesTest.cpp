// What the Wi-Fi and hotspot steps draw besides their fields: the new
// Wi-Fi step's switch button and the tip box for a name the phone cannot
// read, its picture that shrinks while the keyboard is up, and the router
// help link in its own colour; the hotspot step's picture of the Wi-Fi
// list, chosen by the brand's number of hotspot prefixes and the app's
// language, with one "<prefix>-XXXX" line on each of its rows.
#include "tests/features/pairing/PairingScreenFixture.h"

#include <algorithm>

#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSLocale.h"
#include "platform/uikit/view/UIKeyboard.h"
#include "sdk/activator/search/JVSearchActivatorProtocols.h"
#include "tests/support/RecordedURLOpens.h"

namespace {

class PairingStepPicturesTest : public PairingScreenFixture {
protected:
    void TearDown() override
    {
        NSLocale::setPreferredLanguages(std::nullopt);
        JVSearchActivatorEnvironment::reset();
        PairingScreenFixture::TearDown();
    }

    // A brand of its own: its hotspot prefixes, and an enterprise build
    // (the package with ".Hoc") or not.
    void setBrand(const std::string& apSsid, bool enterprise)
    {
        auto folder = brandDir.path() / ("brand" + std::to_string(++brands) + ".app");
        testsupport::writeFile(folder / "Info.plist",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleIdentifier</key><string>com.kalvor.brand")
                + (enterprise ? ".Hoc" : "") + "</string></dict></plist>\n");
        testsupport::writeFile(folder / "custom.json",
            Value::dict({ { "is_show_search", true }, { "packageName", "com.kalvor.brand" }, { "ap_mode_ssid", apSsid } }).toJSON());
        // The app speaks the languages its bundle has.
        for (const char* language : { "en", "zh-Hans" })
            testsupport::writeFile(folder / (std::string(language) + ".lproj") / "InfoPlist.strings", "");
        NSBundle::setMainBundle(NSBundle::bundleWithPath(folder.string()));
        JVCustomConfig::resetSharedInstance();
        ASSERT_EQ(JVCustomConfig::sharedInstance()->isEnterpriseApp(), enterprise);
    }

    template <class View>
    std::shared_ptr<View> show(std::shared_ptr<View> view)
    {
        view->setFrame(CGRect::make(0, 64, 375, 667 - 64));
        window->addSubview(view);
        settle(0.1);
        return view;
    }

    CGRect onScreen(const UIView& v) { return v.convertRect_toView(v.bounds(), nullptr); }

    CGRect onScreen(const char* identifier)
    {
        auto v = UITestDriver::findViewWithAccessibilityIdentifier(identifier);
        return v ? onScreen(*v) : CGRect {};
    }

    int brands { 0 };
};

} // namespace

// The switch button stands beside a name the phone read and opens the
// phone's Wi-Fi settings; only an enterprise build on Wi-Fi without a name
// shows the tip box above the password in its place.
TEST_F(PairingStepPicturesTest, TheNewWiFiStepsSwitchButtonOrItsTipForANameThePhoneCannotRead)
{
    bool onWifi = true;
    auto environment = JVSearchActivatorEnvironment::current();
    environment.isOnWifi = [&onWifi] { return onWifi; };
    JVSearchActivatorEnvironment::install(environment);
    const std::string tip = jv_localized("config_no_wifi_tips");
    struct Case {
        const char* name;
        bool enterprise;
        bool onWifi;
        const char* ssid;
        bool tipShown;
    } cases[] = {
        { "enterprise, on Wi-Fi, no name", true, true, "", true },
        { "enterprise, on Wi-Fi, named", true, true, "Home", false },
        { "enterprise, off Wi-Fi", true, false, "", false },
        { "store build, on Wi-Fi, no name", false, true, "", false },
        { "store build, named", false, true, "Home", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setBrand("Kalvor", c.enterprise);
        onWifi = c.onWifi;
        auto view = show(JVAActivatorNewWiFiPdView::make());
        view->setSsid(c.ssid);
        settle(0.1);
        EXPECT_EQ(shows(tip), c.tipShown);
        EXPECT_EQ(view->switchWifiShown(), !c.tipShown);
        CGRect name = onScreen("activator_wifi_ssid"), password = onScreen("input_wifi_password");
        if (c.tipShown) {
            auto box = UITestDriver::findViewWithText(tip);
            ASSERT_TRUE(box);
            EXPECT_GT(onScreen(*box).minY(), name.maxY()) << "the tip stands between the name and the password";
            EXPECT_LT(onScreen(*box).maxY(), password.minY());
            EXPECT_NEAR(name.maxX(), onScreen("activator_wifi_eye").maxX(), 0.5) << "the name takes the button's place";
        } else {
            CGRect sw = onScreen("activator_wifi_switch");
            EXPECT_EQ(sw.size.width, 24);
            EXPECT_NEAR(sw.midY(), name.midY(), 0.5);
            EXPECT_NEAR(name.maxX(), sw.minX(), 0.5);
            EXPECT_NEAR(password.minY() - name.maxY(), 27, 0.5) << "13 points, the line, 13 points";
        }
        view->removeFromSuperview();
        settle();
    }

    setBrand("Kalvor", false);
    auto view = show(JVAActivatorNewWiFiPdView::make());
    view->setSsid("Home");
    settle(0.1);
    testsupport::RecordedURLOpens opens;
    ASSERT_TRUE(tapId("activator_wifi_switch"));
    settle();
    EXPECT_EQ(opens.urls, std::vector<std::string> { jv_appPrefsWifi() });
    view->removeFromSuperview();
}

// Up, the keyboard halves the picture and hides it and the description,
// and Next rises by the keyboard's height; down, all is as before.
TEST_F(PairingStepPicturesTest, TheNewWiFiStepsPictureShrinksWhileTheKeyboardIsUp)
{
    UIKeyboard::setHeight(260);
    auto view = show(JVAActivatorNewWiFiPdView::make());
    view->setSsid("Home");
    settle(0.1);
    auto description = UITestDriver::findViewWithAccessibilityIdentifier("activator_wifi_router_help");
    ASSERT_TRUE(description);
    CGRect next = onScreen("add_device_confirm");
    auto icon = view->tipsIconView();
    ASSERT_GT(icon->bounds().size.width, 0) << "the step shows its picture";
    EXPECT_EQ(icon->transform(), CGAffineTransform::identity());

    auto password = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(password && password->becomeFirstResponder());
    settle(1);
    EXPECT_TRUE(view->keyboardUp());
    EXPECT_EQ(icon->transform(), CGAffineTransform::makeScale(0.5, 0.5));
    EXPECT_EQ(description->alpha(), 0);
    EXPECT_EQ(icon->superview()->alpha(), 0);
    EXPECT_NEAR(next.minY() - onScreen("add_device_confirm").minY(), 260, 0.5);

    password->resignFirstResponder();
    settle(1);
    EXPECT_FALSE(view->keyboardUp());
    EXPECT_EQ(icon->transform(), CGAffineTransform::identity());
    EXPECT_EQ(description->alpha(), 1);
    EXPECT_EQ(icon->superview()->alpha(), 1);
    EXPECT_NEAR(onScreen("add_device_confirm").minY(), next.minY(), 0.5);
    view->removeFromSuperview();
    UIKeyboard::reset();
    UIKeyboard::setHeight(216);
}

TEST_F(PairingStepPicturesTest, TheNewWiFiStepsRouterHelpIsTheDescriptionsBlueSecondHalf)
{
    auto view = show(JVAActivatorNewWiFiPdView::make());
    auto label = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithAccessibilityIdentifier("activator_wifi_router_help"));
    ASSERT_TRUE(label);
    const std::string lead = jv_localized("config_wifi_ap_fragment_desc") + " ";
    const std::string link = jv_localized("config_wifi_set_router_help");
    auto text = label->attributedText();
    ASSERT_EQ(text.string(), lead + link);
    auto colourAt = [&](std::size_t i) {
        auto colour = text.attributesAtIndex(i).foregroundColor;
        return colour ? colour->argb() : 0u;
    };
    std::size_t linkStart = NSAttributedString(lead).length();
    EXPECT_EQ(colourAt(0), 0xFF81828Bu);
    EXPECT_EQ(colourAt(linkStart - 1), 0xFF81828Bu);
    EXPECT_EQ(colourAt(linkStart), 0xFF0079FFu);
    EXPECT_EQ(colourAt(text.length() - 1), 0xFF0079FFu);
    view->removeFromSuperview();
}

// The brand's prefixes name the picture and are written on its rows: the
// first on its middle, each next one 29 points of its 220-point-wide list
// lower.
TEST_F(PairingStepPicturesTest, TheHotspotStepsPictureCarriesTheBrandsPrefixes)
{
    struct Case {
        const char* apSsid;
        const char* language;
        std::vector<std::string> lines;
        const char* picture;
    } cases[] = {
        { "Kalvor", "en", { "Kalvor-XXXX" }, "Activator.bundle/jv_adddevice_device_wifi1_en" },
        { "Kalvor|Nuvalo", "en", { "Kalvor-XXXX", "Nuvalo-XXXX" }, "Activator.bundle/jv_adddevice_device_wifi2_en" },
        { "Kalvor|Nuvalo", "zh-Hans", { "Kalvor-XXXX", "Nuvalo-XXXX" }, "Activator.bundle/jv_adddevice_device_wifi2_cn" },
        { "P|Q|R", "en", { "P-XXXX", "Q-XXXX", "R-XXXX" }, "Activator.bundle/jv_adddevice_device_wifi3_en" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.apSsid) + " in " + c.language);
        NSLocale::setPreferredLanguages(std::vector<std::string> { c.language });
        setBrand(c.apSsid, false);
        EXPECT_EQ(JVAActivatorDeviceWiFiView::pictureName(c.lines.size(), std::string(c.language).starts_with("zh")), c.picture);
        std::vector<std::string> loaded;
        UIImage::setLoadHook([&loaded](UIImage&, const std::string& name) { loaded.push_back(name); });
        auto view = show(JVAActivatorDeviceWiFiView::make());
        UIImage::setLoadHook(nullptr);
        auto picture = view->picture();
        ASSERT_TRUE(picture->image()) << "the bundle has the picture";
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), c.picture), loaded.end());
        const auto& lines = view->prefixLines();
        ASSERT_EQ(lines.size(), c.lines.size());
        CGRect list = onScreen(*picture);
        EXPECT_NEAR(list.height() / list.width(), 332.0 / 440, 0.01) << "the list keeps its proportions";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]->text(), c.lines[i]);
            EXPECT_TRUE(shows(c.lines[i]));
            CGRect line = onScreen(*lines[i]);
            EXPECT_NEAR(line.midY(), list.midY() + 0.5 + list.width() * 29 / 220 * double(i), 0.5);
            EXPECT_GT(line.minX(), list.minX());
        }
        view->removeFromSuperview();
        settle();
    }
}
