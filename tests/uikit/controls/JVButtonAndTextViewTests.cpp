// JVButton's arrangement and per-state colours, JVTextView's placeholder,
// the save bar item and the guide page addresses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/AppResources.h"
#include "tests/support/ScopedLanguage.h"
#include "tests/uikit/controls/ControlsTestSupport.h"
#include "uikit/controls/JVButton.h"
#include "uikit/controls/JVTextView.h"
#include "uikit/navigation/JVNavigationBarItemSave.h"
#include "uikit/theme/JVSmartTheme.h"

using namespace controls_test;

namespace {

std::shared_ptr<JVButton> iconButton(unsigned long location, bool image, bool title)
{
    auto button = std::make_shared<JVButton>(CGRectMake(0, 0, 100, 100));
    if (image)
        button->setImage(UIImage::imageWithColor(UIColor::redColor(), CGSizeMake(20, 20), 1), UIControlStateNormal);
    if (title)
        button->setTitle("Share", UIControlStateNormal);
    button->setJv_imageLocation(location);
    button->setJv_imageTitleSpace(4);
    return button;
}

long differingPixels(const UIImage& a, const UIImage& b)
{
    long n = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            n += a.pixelAt(x, y) != b.pixelAt(x, y);
    return n;
}

} // namespace

TEST_F(ControlsTest, ButtonImageBelowTitleIsCentred)
{
    auto button = iconButton(JVButtonImageLocationBottom, true, true);
    window->addSubview(button);
    button->layoutIfNeeded();
    const CGSize t = button->titleLabel()->sizeThatFits(CGSizeMake(100, 100 - 24));
    const double start = (100 - (4 + 20 + t.height)) / 2;
    EXPECT_EQ(button->titleLabel()->frame(), CGRectMake((100 - t.width) / 2, start, t.width, t.height));
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(40, start + t.height + 4, 20, 20));
}

TEST_F(ControlsTest, ButtonSizesAndOtherLocations)
{
    auto titleOnly = iconButton(JVButtonImageLocationLeft, false, true);
    const double w = titleOnly->titleLabel()->sizeThatFits(CGSizeMake(1e9, 1e9)).width;
    // Only a title: the gap does not count.
    EXPECT_DOUBLE_EQ(titleOnly->sizeThatFits(CGSizeMake(1e9, 1e9)).width, w);
    auto both = iconButton(JVButtonImageLocationLeft, true, true);
    EXPECT_DOUBLE_EQ(both->sizeThatFits(CGSizeMake(1e9, 1e9)).width, w + 24);
    auto odd = iconButton(7, true, true);
    EXPECT_EQ(odd->sizeThatFits(CGSizeMake(100, 100)), CGSizeMake(0, 0));
    // An unknown location leaves the platform button's own arrangement.
    auto plain = std::make_shared<UIButton>(CGRectMake(0, 0, 100, 100));
    plain->setImage(odd->currentImage(), UIControlStateNormal);
    plain->setTitle("Share", UIControlStateNormal);
    window->addSubview(odd);
    window->addSubview(plain);
    odd->layoutIfNeeded();
    plain->layoutIfNeeded();
    EXPECT_EQ(odd->imageView()->frame(), plain->imageView()->frame());
    EXPECT_EQ(odd->titleLabel()->frame(), plain->titleLabel()->frame());

    // Image right of a title too wide for the frame, left alignment: the
    // image keeps to the right content edge, the title starts further left.
    auto wide = iconButton(JVButtonImageLocationRight, true, true);
    wide->setTitle("A title much wider than the button", UIControlStateNormal);
    wide->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    window->addSubview(wide);
    wide->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(wide->imageView()->frame().maxX(), 100);
}

TEST_F(ControlsTest, ButtonBackgroundPerState)
{
    auto button = iconButton(JVButtonImageLocationLeft, false, true);
    auto normal = UIColor::colorWithHex(0x112233);
    auto selected = UIColor::colorWithHex(0x445566);
    button->setBackgroundColor(normal);
    EXPECT_EQ(button->backgroundColor(), normal);
    button->jv_setBackgroundColor_forState(selected, UIControlStateSelected);
    EXPECT_EQ(button->backgroundColor(), normal);
    button->setHighlighted(true);
    EXPECT_EQ(button->backgroundColor(), normal);
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->backgroundColor(), selected);
    EXPECT_EQ(button->jv_backgroundColorForState(UIControlStateDisabled), nullptr);
}

TEST_F(ControlsTest, TextViewPlaceholder)
{
    auto view = std::make_shared<JVTextView>(CGRectMake(0, 0, 200, 100));
    window->addSubview(view);
    view->setTextContainerInset({ 8, 0, 8, 0 });
    EXPECT_EQ(view->placeholderRectForBounds(view->bounds()), CGRectMake(5, 8, 190, 84));
    view->setPlaceholder("Describe the problem");
    EXPECT_EQ(view->placeholder(), "Describe the problem");
    EXPECT_EQ(view->attributedPlaceholder()->runs().front().attributes.foregroundColor->argb(), 0xFFC7C7CDu);
    // Drawn only while empty.
    auto empty = ViewRenderer::snapshot(*view, 1);
    view->becomeFirstResponder();
    ASSERT_TRUE(UITestDriver::typeText("x"));
    view->resignFirstResponder();
    auto typed = ViewRenderer::snapshot(*view, 1);
    view->setText("");
    auto again = ViewRenderer::snapshot(*view, 1);
    EXPECT_GT(differingPixels(*empty, *typed), 0);
    EXPECT_EQ(differingPixels(*empty, *again), 0);
}

TEST_F(ControlsTest, TextViewRedrawsOnlyWhenItsPlaceholderMayChange)
{
    auto view = std::make_shared<JVTextView>(CGRectMake(0, 0, 200, 100));
    auto other = std::make_shared<UITextView>(CGRectMake(0, 100, 200, 100));
    window->addSubview(view);
    window->addSubview(other);
    auto version = [&] { return view->layer()->contentVersion(); };

    struct Step {
        const char* name;
        std::function<void()> act;
        bool redraws;
    };
    Step steps[] = {
        { "a new placeholder", [&] { view->setPlaceholder("Describe the problem"); }, true },
        { "the same placeholder again", [&] { view->setPlaceholder("Describe the problem"); }, false },
        { "its own text changed notice", [&] { NSNotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, view); }, true },
        { "another view's notice", [&] { NSNotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, other); }, false },
    };
    for (auto& step : steps) {
        const auto before = version();
        step.act();
        EXPECT_EQ(version() != before, step.redraws) << step.name;
    }
}

TEST_F(ControlsTest, SaveItemAndGuidePages)
{
    auto save = JVNavigationBarItem_saveItem(std::nullopt);
    ASSERT_TRUE(save);
    EXPECT_EQ(save->normalTintColor(), JVSmartTheme::sharedInstance()->buttonNormalColor());
    {
        testsupport::ScopedAppResources resources;
        for (auto [language, text] : { std::pair { "en-US", "Save" }, std::pair { "zh-Hans-CN", "保存" } }) {
            testsupport::ScopedLanguage shown(language);
            EXPECT_EQ(JVNavigationBarItem_saveItem(std::nullopt)->normalTitle(), text) << language;
        }
    }
    EXPECT_EQ(JVNavigationBarItem_saveItem("Confirm")->normalTitle(), "Confirm");

    auto config = JVCustomConfig::configWithJSONData(Bytes(std::string_view(
        R"({"appEncryptKeyProd":"k123","guidePageHosts":{"release":"guide.example.com","test":"guide-test.example.com"}})").begin(),
        std::string_view(R"({"appEncryptKeyProd":"k123","guidePageHosts":{"release":"guide.example.com","test":"guide-test.example.com"}})").end()));
    ASSERT_TRUE(config);
    EXPECT_EQ(JVCustomConfig_guidePageUrl(*config, "/customapp/echo/", 2, "en"), "https://guide.example.com/customapp/echo/k123?lang=en");
    EXPECT_EQ(JVCustomConfig_guidePageUrl(*config, "/customapp/nest/", 0, "zh"), "https://guide-test.example.com/customapp/nest/k123?lang=zh");
    auto bad = JVCustomConfig::configWithJSONData(Bytes(std::string_view(R"({"appEncryptKeyProd":"k","guidePageHosts":{"release":"evil.com/x?"}})").begin(),
        std::string_view(R"({"appEncryptKeyProd":"k","guidePageHosts":{"release":"evil.com/x?"}})").end()));
    EXPECT_FALSE(JVCustomConfig_guidePageUrl(*bad, "/customapp/echo/", 2, "en").has_value());

    // The shipped brand file names both hosts, so the app's pages have an address.
    std::ifstream file(testsupport::sourceDir() / "app/bundle/custom.json", std::ios::binary);
    std::string shipped((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto brand = JVCustomConfig::configWithJSONData(Bytes(shipped.begin(), shipped.end()));
    ASSERT_TRUE(brand);
    const std::string key = brand->jvAppKey().value_or("");
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(JVCustomConfig_guidePageUrl(*brand, "/customapp/echo/", 2, "en"), "https://guide.kalvor.test/customapp/echo/" + key + "?lang=en");
    EXPECT_EQ(JVCustomConfig_guidePageUrl(*brand, "/customapp/ifttt/", 0, "zh"), "https://guide-test.kalvor.test/customapp/ifttt/" + key + "?lang=zh");
}
