// The login screens' small widgets in a window of their own: the social
// icon and the text with tappable links, driven through hit testing.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "features/account/login/JVAgreementAndPrivacyView.h"
#include "features/account/login/JVLinkTextView.h"
#include "features/account/login/JVSocialButton.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

class LoginWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>(CGRect { 0, 0, 375, 300 });
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        window->setHidden(true);
        NSRunLoop::runUntilIdle();
    }

    void tapAt(CGPoint point)
    {
        ASSERT_TRUE(UITestDriver::tapAtPoint(point));
        clock->advance(0.5);
        NSRunLoop::runUntilIdle();
    }

    // The link under each point along a line of text, runs of the same
    // answer folded into one: "" for plain text.
    static std::vector<std::string> linksAlong(const JVLinkTextView& text, double y)
    {
        std::vector<std::string> runs;
        for (double x = 0; x < text.bounds().size.width; x += 1) {
            std::string here = text.linkAtPoint({ x, y }).value_or("");
            if (runs.empty() || runs.back() != here)
                runs.push_back(here);
        }
        return runs;
    }

    std::shared_ptr<JVLinkTextView> sentence(const std::string& full)
    {
        auto text = std::make_shared<JVLinkTextView>(CGRect { 10, 40, 355, 40 });
        text->setFullText(full, UIFont::systemFontOfSize(15), UIColor::grayColor());
        window->addSubview(text);
        return text;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
};

TEST_F(LoginWidgets, ASocialIconTakesTapsOnItsWholeWidth)
{
    auto icon = UIImage::imageWithColor(UIColor::blueColor(), { 30, 30 });
    auto button = std::make_shared<JVSocialButton>(icon, 5);
    button->setFrame({ 100, 100, 71, 45 });
    window->addSubview(button);
    window->layoutIfNeeded();
    EXPECT_EQ(button->type(), 5u);
    EXPECT_EQ(button->imageView()->image(), icon);
    EXPECT_EQ(button->imageView()->frame(), (CGRect { 13, 0, 45, 45 }));
    EXPECT_EQ(button->intrinsicContentSize(), (CGSize { 71, 45 }));
    int taps = 0;
    button->addTarget([&] { ++taps; });

    struct Case {
        const char* name;
        CGPoint point;
        int taps;
    } cases[] = { { "on the icon", { 135, 122 }, 1 }, { "in the left margin", { 104, 122 }, 1 },
        { "in the right margin", { 168, 122 }, 1 }, { "beside the button", { 180, 122 }, 0 } };
    for (const auto& c : cases) {
        taps = 0;
        tapAt(c.point);
        EXPECT_EQ(taps, c.taps) << c.name;
    }
}

TEST_F(LoginWidgets, LinksSitOnTheFirstOccurrenceAndApplyAtTheNextLayout)
{
    auto text = sentence("terms and terms, then privacy");
    text->setLinkTextColor(UIColor::redColor());
    text->addLinkAtSubString("terms", "agreement://");
    text->addLinkAtSubString("privacy", "privacy://", NSTextAttributes { .underlineStyle = 2 });
    text->addLinkAtSubString("cookies", "cookies://");
    EXPECT_TRUE(text->needRefresh());
    EXPECT_TRUE(text->text().empty()) << "nothing shows before the layout";

    ASSERT_EQ(text->links().size(), 2u) << "a missing part adds nothing";
    EXPECT_EQ(text->links()[0].range, (NSRange { 0, 5 }));
    EXPECT_EQ(text->links()[1].range, (NSRange { 22, 7 }));
    struct Case {
        std::size_t index;
        std::optional<int> underline;
    } cases[] = { { 0, 1 }, { 4, 1 }, { 5, std::nullopt }, { 10, std::nullopt }, { 22, 2 }, { 28, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(text->attStr().attributesAtIndex(c.index).underlineStyle, c.underline) << c.index;

    window->layoutIfNeeded();
    EXPECT_FALSE(text->needRefresh());
    EXPECT_EQ(text->text(), "terms and terms, then privacy");
    EXPECT_EQ(text->attributedText().attributesAtIndex(0).foregroundColor, UIColor::redColor());
    EXPECT_FALSE(text->attributedText().attributesAtIndex(10).foregroundColor) << "plain text keeps the full-text colour";
    EXPECT_EQ(text->textColor(), UIColor::grayColor());

    double line = text->textContainerInset().top + 8;
    EXPECT_EQ(linksAlong(*text, line),
        (std::vector<std::string> { "", "agreement://", "", "privacy://", "" })) << "the line padding comes first";
}

TEST_F(LoginWidgets, ASingleTapOnALinkRunsTheBlockOnceAndPlainTextRunsNothing)
{
    auto text = sentence("Agree to Service Agreement and Privacy Policy");
    text->addLinkAtSubString("Service Agreement", "agreement://");
    text->addLinkAtSubString("Privacy Policy", "privacy://");
    std::vector<std::string> tapped;
    text->urlTapped([&](const std::string& link) { tapped.push_back(link); });
    window->layoutIfNeeded();

    // Find a point inside each link and one in plain text, in window coordinates.
    double y = text->textContainerInset().top + 8;
    std::map<std::string, CGPoint> where;
    for (double x = 0; x < text->bounds().size.width; x += 1)
        where.try_emplace(text->linkAtPoint({ x, y }).value_or(""), text->convertPoint_toView({ x, y }, nullptr));
    ASSERT_EQ(where.size(), 3u);

    struct Case {
        std::string at;
        std::vector<std::string> tapped;
    } cases[] = { { "privacy://", { "privacy://" } }, { "agreement://", { "agreement://" } }, { "", {} } };
    for (const auto& c : cases) {
        tapped.clear();
        tapAt(where[c.at]);
        EXPECT_EQ(tapped, c.tapped) << c.at;
    }

    // Held down: no long-press action and no link.
    tapped.clear();
    auto touch = UITestDriver::touchDown(where[""]);
    ASSERT_TRUE(touch);
    clock->advance(1.5);
    UITestDriver::touchUp(*touch);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(tapped.empty());
}

TEST_F(LoginWidgets, TheReadOnlyTextOffersNoEditingAndNoLongPress)
{
    auto text = std::make_shared<JVReadOnlyTextView>(CGRect { 0, 0, 200, 40 });
    EXPECT_FALSE(text->isEditable());
    EXPECT_FALSE(text->canBecomeFirstResponder());
    auto hold = std::make_shared<UILongPressGestureRecognizer>([](UIGestureRecognizer&) {});
    auto twice = std::make_shared<UITapGestureRecognizer>([](UIGestureRecognizer&) {});
    twice->setNumberOfTapsRequired(2);
    text->addGestureRecognizer(hold);
    text->addGestureRecognizer(twice);
    text->disableLongPress();
    EXPECT_FALSE(hold->isEnabled());
    EXPECT_TRUE(twice->isEnabled());
    EXPECT_EQ(twice->numberOfTapsRequired(), 1);
    for (const char* action : { "copy:", "select:", "selectAll:", "_lookup:" })
        EXPECT_FALSE(text->canPerformAction(action)) << action;
}

TEST_F(LoginWidgets, TheConsentRowLinksTheAgreementAndThePrivacyPolicy)
{
    auto row = JVAgreementAndPrivacyView::make();
    row->setFrame({ 10, 100, 355, 30 });
    window->addSubview(row);
    window->layoutIfNeeded();
    auto text = row->linkTextView();
    ASSERT_TRUE(text);
    std::vector<std::string> found;
    for (double y = 0; y < text->bounds().size.height; y += 2)
        for (const auto& link : linksAlong(*text, y))
            if (!link.empty() && std::find(found.begin(), found.end(), link) == found.end())
                found.push_back(link);
    EXPECT_EQ(found, (std::vector<std::string> { JVAgreementAndPrivacyView::kServiceLink, JVAgreementAndPrivacyView::kPrivacyLink }));
    EXPECT_GE(row->intrinsicContentSize().width, 18 + 5 + text->sizeThatFits({ 0, 30 }).width);

    // Wrapped, the sentence keeps its lines apart: the same text and font
    // without the spacing stand a line's spacing lower.
    auto plain = std::make_shared<JVLinkTextView>();
    plain->setTextContainerInset(UIEdgeInsets::zero());
    plain->textContainer()->lineFragmentPadding = 0;
    plain->setFullText(text->attStr().string(), UIFont::systemFontOfSize(13), UIColor::blackColor());
    CGSize narrow { 120, 0 };
    double spaced = text->sizeThatFits(narrow).height;
    double tight = plain->sizeThatFits(narrow).height;
    ASSERT_GT(tight, 13 * 2) << "the sentence wraps at this width";
    EXPECT_GE(spaced - tight, JVAgreementAndPrivacyView::kLineSpacing - 0.5);
}

} // namespace
