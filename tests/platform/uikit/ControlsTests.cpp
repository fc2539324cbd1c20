/*
 * Checks buttons, text fields, text views, value controls and stack views by setting them up in
 * code, acting on them and reading back state, frames, events or drawn pixels. Tests of touch and
 * typing put the control into a key window first, since UITestDriver finds views there by text,
 * identifier or point. Typed text goes to the view being edited, so a tap or becomeFirstResponder
 * has to come before it. The delegates record what they are asked and can refuse an edit, which
 * lets a test tell a rejected change from one that never arrived.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/platform/uikit/GeometryPrinters.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIPageControl.h"
#include "platform/uikit/controls/UISegmentedControl.h"
#include "platform/uikit/controls/UISlider.h"
#include "platform/uikit/controls/UIStackView.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/controls/UITextView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// T needs a default constructor and has to be a view. The frame is in window coordinates, which
// lets tests work out touch points from it, and the identifier is what the driver can look the
// view up by.
template<class T> std::shared_ptr<T> put(const std::shared_ptr<UIWindow>& w, CGRect frame, const char* id)
{
    auto v = std::make_shared<T>();
    v->setFrame(frame);
    v->setAccessibilityIdentifier(id);
    w->addSubview(v);
    return v;
}

} // namespace

TEST(UIButton, TitlesAndColoursFollowTheState)
{
    auto b = UIButton::buttonWithType(UIButtonType::Custom);
    b->setTitle("Log in", UIControlStateNormal);
    b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Highlighted gets neither a title nor a colour of its own, so the checks below can tell a
    // fallback to the normal value from a value set for the state.
    b->setTitleColor(UIColor::grayColor(), UIControlStateDisabled);
    b->setTitle("Selected", UIControlStateSelected);
    EXPECT_EQ(b->currentTitle(), "Log in");
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "Log in") << "no highlighted title: the normal one";
    EXPECT_TRUE(UIColorEqual(b->currentTitleColor(), UIColor::whiteColor()));
    b->setHighlighted(false);
    b->setEnabled(false);
    EXPECT_TRUE(UIColorEqual(b->currentTitleColor(), UIColor::grayColor()));
    // The state is a set of bits; comparing for equality also shows that no highlighted bit is
    // left over from the press above.
    EXPECT_EQ(b->state(), unsigned(UIControlStateDisabled));
    b->setEnabled(true);
    b->setSelected(true);
    EXPECT_EQ(b->currentTitle(), "Selected");
    EXPECT_EQ(b->titleLabel()->text(), "Selected");
    // Only the normal title is removed. The selected one stays, so the title disappears once the
    // button is no longer selected and has nothing to fall back to.
    b->setTitle(std::nullopt, UIControlStateNormal);
    b->setSelected(false);
    EXPECT_FALSE(b->currentTitle());
    EXPECT_TRUE(b->titleLabel()->isHidden());
}

TEST(UIButton, LaysOutImageThenTitleWithinInsets)
{
    auto b = std::make_shared<UIButton>(CGRectMake(0, 0, 200, 44));
    b->setTitle("Share", UIControlStateNormal);
    b->setImage(UIImage::imageWithColor(UIColor::redColor(), { 20, 20 }), UIControlStateNormal);
    b->setContentEdgeInsets(UIEdgeInsetsMake(4, 10, 4, 10));
    b->layoutIfNeeded();
    // The insets leave 180 by 36 points. They are the same on opposite sides, so the pair is
    // centred on x 100 and the image on y 4 + 36 / 2 = 22.
    CGRect image = b->imageView()->frame(), title = b->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.size.width, 20);
    EXPECT_DOUBLE_EQ(title.origin.x, image.maxX()) << "the title follows the image";
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 0.5) << "the pair is centred";
    EXPECT_DOUBLE_EQ(image.midY(), 22);
    CGSize natural = b->intrinsicContentSize();
    // The image's 20, the title, and the 10 + 10 of the side insets; no gap is added between image
    // and title.
    EXPECT_DOUBLE_EQ(natural.width, 20 + title.size.width + 20);

    b->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
    b->layoutIfNeeded();
    // Aligned left, the image starts at the left inset rather than at the button's edge.
    EXPECT_DOUBLE_EQ(b->imageView()->frame().minX(), 10);
}

// A pressed button darkens its picture unless it has a pressed picture of
// its own; a removed state's picture falls back to the normal one.
TEST(UIButton, APressDimsThePictureItFallsBackTo)
{
    auto normal = UIImage::imageWithColor(UIColor::redColor(), { 20, 20 });
    auto pressed = UIImage::imageWithColor(UIColor::blueColor(), { 20, 20 });
    struct Case {
        const char* what;
        // ownPressed gives the highlighted state its own picture, and dims is the value for
        // adjustsImageWhenHighlighted. Only a fallback picture with dimming on is expected at 0.6.
        bool ownPressed, dims;
        double alpha;
    } cases[] = {
        { "normal picture only", false, true, 0.6 },
        { "a pressed picture of its own", true, true, 1 },
        { "dimming turned off", false, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = std::make_shared<UIButton>(CGRectMake(0, 0, 44, 44));
        b->setImage(normal, UIControlStateNormal);
        if (c.ownPressed)
            b->setImage(pressed, UIControlStateHighlighted);
        b->setAdjustsImageWhenHighlighted(c.dims);
        b->setHighlighted(true);
        // Compares the image pointers, so the two pictures being the same size does not matter.
        EXPECT_EQ(b->currentImage(), c.ownPressed ? pressed : normal);
        EXPECT_NEAR(b->imageView()->alpha(), c.alpha, 1e-6);
        b->setHighlighted(false);
        // The dimming belongs to the press; it must not stay on the image view after the release.
        EXPECT_NEAR(b->imageView()->alpha(), 1, 1e-6);
    }
    auto b = std::make_shared<UIButton>(CGRectMake(0, 0, 44, 44));
    b->setImage(normal, UIControlStateNormal);
    // Storing a null picture is different from having no entry: the null one blocks the fallback
    // to the normal picture, and removing the entry below brings the fallback back.
    b->setImage(nullptr, UIControlStateHighlighted);
    EXPECT_EQ(b->imageForState(UIControlStateHighlighted), nullptr) << "a state set to no picture shows none";
    b->removeImageForState(UIControlStateHighlighted);
    EXPECT_EQ(b->imageForState(UIControlStateHighlighted), normal);
}

TEST(UIButton, TouchUpInsideFiresAndOutsideDoesNot)
{
    auto window = uikit_test::makeKeyWindow();
    auto b = put<UIButton>(window, CGRectMake(20, 100, 200, 48), "login_login");
    b->setTitle("Log in", UIControlStateNormal);
    std::vector<std::string> events;
    b->addTarget([&](UIControl&) { events.push_back("down"); }, UIControlEventTouchDown);
    // Notes whether the button is still highlighted when the action runs. The plain "up" expected
    // below means the highlight is cleared before the handlers are called.
    b->addTarget([&](UIControl& c) { events.push_back(c.isHighlighted() ? "up-highlighted" : "up"); }, UIControlEventTouchUpInside);
    b->addTarget([&](UIControl&) { events.push_back("outside"); }, UIControlEventTouchUpOutside);

    ASSERT_TRUE(UITestDriver::tapViewWithText("Log in"));
    EXPECT_EQ(events, (std::vector<std::string> { "down", "up" }));
    EXPECT_FALSE(b->isHighlighted());

    events.clear();
    // The button covers x 20 to 220 and y 100 to 148, so this point is inside it, and the move to
    // y 400 is well outside.
    auto touch = UITestDriver::touchDown({ 100, 120 });
    ASSERT_TRUE(touch);
    EXPECT_TRUE(b->isHighlighted()) << "pressed";
    // Leaving the button removes the highlight at once, but the touch still belongs to it: the
    // release is reported to the button as an outside one.
    UITestDriver::touchMove(*touch, { 100, 400 });
    EXPECT_FALSE(b->isHighlighted()) << "dragged away";
    UITestDriver::touchUp(*touch);
    EXPECT_EQ(events, (std::vector<std::string> { "down", "outside" }));

    events.clear();
    b->setEnabled(false);
    // The tap itself still succeeds, as the button is found and touched; it is the button that
    // sends no events.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("login_login"));
    EXPECT_TRUE(events.empty()) << "a disabled button ignores taps";
}

TEST(UIButton, ATapKeptFromTheButtonByItsContainerFailsAndLandsOnceTheContainerTakesTouches)
{
    auto window = uikit_test::makeKeyWindow();
    auto card = put<UIView>(window, CGRectMake(0, 80, 320, 200), "card");
    auto b = std::make_shared<UIButton>();
    // In card coordinates, so in the window the button covers y 100 to 148.
    b->setFrame(CGRectMake(20, 20, 200, 48));
    b->setTitle("Confirm", UIControlStateNormal);
    card->addSubview(b);
    int taps = 0;
    b->addTarget([&](UIControl&) { ++taps; }, UIControlEventTouchUpInside);

    // As an alert card is while it slides in.
    card->setUserInteractionEnabled(false);
    // The text is found, but the touch at its place does not reach the button. The driver reports
    // that as an error of its own, so a test can't mistake it for a tap that had no effect.
    auto refused = UITestDriver::tapViewWithText("Confirm");
    ASSERT_FALSE(refused) << "the window took the touch, not the button";
    EXPECT_EQ(refused.error().code(), UITestDriver::kTouchesTakenElsewhere);
    EXPECT_EQ(taps, 0);

    card->setUserInteractionEnabled(true);
    // The same call as before; only the card's flag has changed, so the single tap counted below
    // is this one.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    EXPECT_EQ(taps, 1);
}

namespace {

// Writes each question and event into calls in the order they come, so tests can check the
// sequence. Answering nullopt leaves the decision to the field, and allowDigitsOnly turns the
// recorder into a filter that can be switched on in the middle of a test.
struct FieldDelegate : UITextFieldDelegate {
    std::vector<std::string> calls;
    bool allowDigitsOnly { false };
    std::optional<bool> textFieldShouldBeginEditing(UITextField&) override
    {
        calls.push_back("shouldBegin");
        return std::nullopt;
    }
    void textFieldDidBeginEditing(UITextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(UITextField&) override { calls.push_back("didEnd"); }
    std::optional<bool> textField_shouldChangeCharactersInRange_replacementString(UITextField&, NSRange r, const std::string& s) override
    {
        // Written as location, length and new text: typing "7" over the selected "12" gives
        // "change@0+2:7", and a deletion ends in a bare colon.
        calls.push_back("change@" + std::to_string(r.location) + "+" + std::to_string(r.length) + ":" + s);
        // An empty replacement is a deletion and is let through. Looking at the first byte is
        // enough because the driver's typing arrives one character at a time. The cast matters for
        // bytes above 127, which std::isdigit must not be given as negative values.
        if (allowDigitsOnly)
            return s.empty() || std::isdigit(static_cast<unsigned char>(s[0]));
        return std::nullopt;
    }
    std::optional<bool> textFieldShouldReturn(UITextField&) override
    {
        calls.push_back("return");
        return true;
    }
};

// Pixels of the field's drawing near the colour (each channel within 40).
int pixelsNear(UIView& view, std::uint32_t rgb)
{
    // At scale 1 a pixel is a point, so the counts that the tests compare with do not depend on a
    // screen scale.
    auto image = ViewRenderer::snapshot(view, 1);
    int n = 0;
    // Without a snapshot the loop does not run and the count is 0.
    for (int y = 0; image && y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            // Compares the three low bytes and leaves the top one out. White against 0xD01010
            // differs by 47 in red and 239 in the other two, so a white background is not counted.
            std::uint32_t p = image->pixelAt(x, y);
            bool near = true;
            for (int shift : { 0, 8, 16 })
                near = near && std::abs(int((p >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 40;
            n += near;
        }
    return n;
}

} // namespace

TEST(UITextField, AnAttributedPlaceholderDrawsInItsOwnColourUntilTextOrAPlainPlaceholderReplacesIt)
{
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 240, 40));
    // A white background gives the colour counts a known ground; none of the colours looked for
    // here is within 40 of white in each channel.
    field->setBackgroundColor(UIColor::whiteColor());
    field->setAttributedPlaceholder(NSAttributedString("Wi-Fi password",
        { .font = UIFont::systemFontOfSize(17), .foregroundColor = UIColor::colorWithHex(0xD01010) }));
    EXPECT_EQ(field->placeholder(), "Wi-Fi password") << "the plain text follows the attributed one";
    EXPECT_EQ(field->visibleText(), "Wi-Fi password");
    // Only the strokes of the letters carry the colour, and their blended edges can fall outside
    // the tolerance, so a low bound is enough.
    EXPECT_GT(pixelsNear(*field, 0xD01010), 10) << "the placeholder is drawn in its own colour";

    field->setText("secret");
    EXPECT_EQ(pixelsNear(*field, 0xD01010), 0) << "typed text hides the placeholder";
    field->setText("");
    EXPECT_GT(pixelsNear(*field, 0xD01010), 10) << "and it comes back with its colour";

    // The same words in both cases, so any difference in the drawing comes from the attributes
    // being dropped and not from the text.
    field->setPlaceholder("Wi-Fi password");
    EXPECT_FALSE(field->attributedPlaceholder());
    // The two colours can't be confused by the count: the green of 0xC7C7CD is 183 away from that
    // of 0xD01010.
    EXPECT_EQ(pixelsNear(*field, 0xD01010), 0) << "a plain placeholder is grey again";
    EXPECT_GT(pixelsNear(*field, 0xC7C7CD), 10) << "the platform's placeholder grey";
}

TEST(UITextField, TapTypeDeleteAndReturnGoThroughTheDelegate)
{
    auto window = uikit_test::makeKeyWindow();
    auto account = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "login_account");
    auto password = put<UITextField>(window, CGRectMake(24, 160, 327, 44), "login_pw");
    account->setPlaceholder("Phone number or e-mail");
    password->setSecureTextEntry(true);
    auto delegate = std::make_shared<FieldDelegate>();
    account->setDelegate(delegate);
    int changes = 0, notified = 0;
    account->addTarget([&](UIControl&) { ++changes; }, UIControlEventEditingChanged);
    // Return on the first field hands the focus to the second. Giving the focus away is also what
    // ends the first field's editing, which the "didEnd" check below relies on.
    account->addTarget([&](UIControl&) { password->becomeFirstResponder(); }, UIControlEventEditingDidEndOnExit);
    // The value is never used; the object only identifies the observer, so that it can be removed
    // by its address at the end.
    auto owner = std::make_shared<int>(0);
    // Observed without naming a sender, so the handler itself checks that the notification comes
    // from the account field.
    NSNotificationCenter::defaultCenter().addObserver(owner, UITextFieldTextDidChangeNotification,
        [&](const NSNotification& n) { notified += n.object.get() == account.get(); });

    EXPECT_EQ(UITestDriver::typeText("x").error().code(), 8) << "nothing is being edited yet";
    // An empty field is found by its placeholder, since that is the text it shows.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Phone number or e-mail"));
    EXPECT_TRUE(account->isFirstResponder());
    ASSERT_TRUE(UITestDriver::typeText("ab\u00e9"));
    EXPECT_EQ(account->text(), "ab\u00e9");
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_EQ(account->text(), "ab") << "one character, two bytes, went";
    // Three characters typed and one deleted. The deletion counts as an edit both for the control
    // event and for the notification.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(notified, 4);
    // The last entry gives the deleted character a length of 1 although it takes two bytes in
    // UTF-8, so these ranges are not byte offsets.
    EXPECT_EQ(delegate->calls, (std::vector<std::string> { "shouldBegin", "didBegin", "change@0+0:a", "change@1+0:b",
                                   "change@2+0:\u00e9", "change@2+1:" }));

    delegate->allowDigitsOnly = true;
    // The delegate is asked about each character separately: "c" is refused and "7" still gets in,
    // so one refusal doesn't drop the rest of the typing.
    ASSERT_TRUE(UITestDriver::typeText("c7"));
    EXPECT_EQ(account->text(), "ab7") << "the delegate refused the letter";

    ASSERT_TRUE(UITestDriver::pressReturn());
    EXPECT_TRUE(password->isFirstResponder()) << "return moved the focus on";
    EXPECT_FALSE(account->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    ASSERT_TRUE(UITestDriver::typeText("pw"));
    EXPECT_EQ(password->text(), "pw");
    EXPECT_EQ(password->visibleText(), "\u2022\u2022") << "secure text shows bullets";
    // The observer's lambda holds references to this test's locals, so it has to be removed before
    // they go out of scope.
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}

// The keyboard a change comes from, read from what it typed: the emoji
// keyboard for any emoji (a pictograph, a keycap, a flag, a skin tone, a
// text symbol made emoji), the language keyboard for the rest.
TEST(UITextField, TheInputModeOfAChangeIsEmojiOnlyForEmoji)
{
    struct Case {
        const char* text;
        bool emoji;
    };
    // Several cases are near misses. U+263A alone counts as text, while U+2764 followed by the
    // variation selector U+FE0F counts as emoji; U+231A needs no selector because it is shown as
    // emoji by default. Accented letters and the signs U+00A9 and U+2122 show that being outside
    // ASCII is not enough.
    for (const auto& c : { Case { "lamp", false }, Case { "", false }, Case { "\u00e9t\u00e9", false }, Case { "\u00a9\u2122", false },
             Case { "\u263a", false }, Case { "\u706f", false }, Case { "\U0001F600", true }, Case { "ok \U0001F44D", true },
             Case { "\u2764\uFE0F", true }, Case { "1\uFE0F\u20E3", true }, Case { "\U0001F1E8\U0001F1F3", true },
             Case { "\U0001F44B\U0001F3FD", true }, Case { "\u231A", true }, Case { "\U0001F9D1\u200D\U0001F4BB", true } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UITextInputMode::containsEmoji(c.text), c.emoji);
        const auto mode = UITextInputMode::forInsertedText(c.text);
        // A text that isn't emoji must still name some language, so a delegate that reads the mode
        // never finds it blank.
        EXPECT_FALSE(mode.primaryLanguage.empty());
        EXPECT_EQ(mode.primaryLanguage == UITextInputMode::kEmoji, c.emoji);
    }
    // A field tells its delegate the mode of the change it asks about.
    auto window = uikit_test::makeKeyWindow();
    auto field = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "mode_field");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("\U0001F600");
    EXPECT_EQ(field->textInputMode().primaryLanguage, UITextInputMode::kEmoji);
    field->insertText("a");
    EXPECT_NE(field->textInputMode().primaryLanguage, UITextInputMode::kEmoji);
    // Puts the mode back to emoji first, so that the deletion is what has to change it.
    field->insertText("\U0001F600");
    field->deleteBackward();
    EXPECT_NE(field->textInputMode().primaryLanguage, UITextInputMode::kEmoji) << "a deletion is no emoji";
}

TEST(UITextField, APrefilledTextSelectedOnBeginIsReplacedByTypingOrEditedAfterATap)
{
    struct Case {
        const char* name;
        // Passed to setSelectsAllOnBeginEditing; the expected results follow from whether the
        // whole text is selected or a caret stands at its end when typing starts.
        bool selectsAll;
        bool tapAgain;    // a second tap while editing
        bool backspace;   // before typing
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        { "typing replaces the selected text", true, false, false, "Hall", "Hall" },
        { "a backspace empties it first", true, false, true, "Hall", "Hall" },
        { "a second tap puts the caret at the end", true, true, false, " 2", "Lamp on 2" },
        { "after the tap a backspace takes one character", true, true, true, "N", "Lamp oN" },
        { "without the flag typing appends", false, false, false, " 2", "Lamp on 2" },
    };
    for (const auto& c : cases) {
        auto window = uikit_test::makeKeyWindow();
        auto field = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "scene_name_field");
        field->setBackgroundColor(UIColor::whiteColor());
        field->setSelectsAllOnBeginEditing(c.selectsAll);
        field->setText("Lamp on");
        // The count before editing is the baseline. The check after the tap asks for more than 100
        // further pixels, so a few stray ones can't pass for a drawn selection.
        int tinted = pixelsNear(*field, 0xBFDEFF);
        ASSERT_TRUE(UITestDriver::tapViewWithText("Lamp on")) << c.name;
        EXPECT_EQ(field->hasSelectedText(), c.selectsAll) << c.name;
        EXPECT_EQ(pixelsNear(*field, 0xBFDEFF) > tinted + 100, c.selectsAll) << c.name << ": the selection is drawn";
        // The second tap keeps the focus but gives up the selection, so later keys edit the text
        // instead of replacing it.
        if (c.tapAgain) {
            ASSERT_TRUE(UITestDriver::tapViewWithText("Lamp on")) << c.name;
            EXPECT_TRUE(field->isFirstResponder()) << c.name;
            EXPECT_FALSE(field->hasSelectedText()) << c.name;
        }
        // What this removes depends on the step above: with everything selected the field becomes
        // empty, and with a caret at the end "Lamp on" becomes "Lamp o", so typing "N" gives "Lamp
        // oN".
        if (c.backspace) {
            ASSERT_TRUE(UITestDriver::deleteBackward()) << c.name;
            EXPECT_FALSE(field->hasSelectedText()) << c.name;
        }
        ASSERT_TRUE(UITestDriver::typeText(c.typed)) << c.name;
        EXPECT_EQ(field->text(), c.expected) << c.name;
        EXPECT_FALSE(field->hasSelectedText()) << c.name;
        // Ends the editing before the field goes, so the next case starts with nothing focused.
        field->resignFirstResponder();
        field->removeFromSuperview();
    }
}

TEST(UITextField, TheSelectionEndsWithEditingANewTextOrARefusedKeyKeepsIt)
{
    auto window = uikit_test::makeKeyWindow();
    auto field = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "pin");
    auto delegate = std::make_shared<FieldDelegate>();
    delegate->allowDigitsOnly = true;
    field->setDelegate(delegate);
    field->setSelectsAllOnBeginEditing(true);
    // Called while the field is neither focused nor filled; the request is dropped and not
    // remembered for later.
    field->selectAll();
    EXPECT_FALSE(field->hasSelectedText()) << "nothing is selected outside editing";
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_FALSE(field->hasSelectedText()) << "an empty text has nothing to select";
    // Text set in code during editing is not selected by the flag, which works when editing
    // begins, so it is selected by hand here.
    field->setText("12");
    field->selectAll();
    EXPECT_TRUE(field->hasSelectedText());
    // The selection is replaced only once the delegate has agreed. Clearing it earlier would lose
    // the user's text on a key that is then refused.
    ASSERT_TRUE(UITestDriver::typeText("x"));
    EXPECT_EQ(field->text(), "12");
    EXPECT_TRUE(field->hasSelectedText()) << "a refused key leaves the selection";
    ASSERT_TRUE(UITestDriver::typeText("7"));
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(delegate->calls.back(), "change@0+2:7") << "the whole text was the replaced range";
    // Selected again before each of the two remaining ways to lose a selection, so that each check
    // has something to drop.
    field->setText("345");
    field->selectAll();
    field->setText("34");
    EXPECT_FALSE(field->hasSelectedText()) << "a new text drops the selection";
    field->selectAll();
    field->resignFirstResponder();
    EXPECT_FALSE(field->hasSelectedText()) << "ending the editing drops it";
}

TEST(UITextView, EditsPostNotificationsAndReturnBreaksLines)
{
    auto window = uikit_test::makeKeyWindow();
    auto view = put<UITextView>(window, CGRectMake(20, 100, 200, 100), "feedback");
    int notified = 0;
    auto owner = std::make_shared<int>(0);
    // The last argument limits the observer to this view's notifications, so the handler has no
    // need to look at the sender.
    NSNotificationCenter::defaultCenter().addObserver(owner, UITextViewTextDidChangeNotification,
        [&](const NSNotification&) { ++notified; }, view);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("feedback"));
    ASSERT_TRUE(UITestDriver::typeText("hi\nthere"));
    EXPECT_EQ(view->text(), "hi\nthere");
    // One for each character: 2 + 1 + 5, with the line break counted like the rest.
    EXPECT_EQ(notified, 8);
    // Measured while the view still holds two lines; the text is cut to one line below and
    // measured at the same width for the comparison.
    CGSize one = view->sizeThatFits({ 200, 0 });
    view->setText("hi");
    CGSize single = view->sizeThatFits({ 200, 0 });
    EXPECT_GT(one.height, single.height) << "two lines are taller";
    EXPECT_DOUBLE_EQ(single.height - 16, std::ceil(single.height - 16)) << "inset 8 + 8 around whole text";
    NSNotificationCenter::defaultCenter().removeObserver(owner.get());
}

TEST(Controls, SwitchSliderSegmentsAndPagesReportValueChanges)
{
    auto window = uikit_test::makeKeyWindow();
    auto sw = put<UISwitch>(window, CGRectMake(20, 100, 51, 31), "switch");
    auto slider = put<UISlider>(window, CGRectMake(20, 160, 228, 31), "slider");
    auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string> { "All", "Living", "Bedroom" });
    segments->setFrame(CGRectMake(20, 220, 300, 32));
    window->addSubview(segments);
    auto pages = put<UIPageControl>(window, CGRectMake(20, 280, 200, 26), "pages");
    pages->setNumberOfPages(3);
    int changes = 0;
    // One counter serves all four controls, so each step either sets it back to 0 or checks the
    // running total. The raw pointers are good for the loop because the locals above own the
    // controls.
    for (UIControl* c : std::initializer_list<UIControl*> { sw.get(), slider.get(), segments.get(), pages.get() })
        c->addTarget([&](UIControl&) { ++changes; }, UIControlEventValueChanged);

    ASSERT_TRUE(UITestDriver::tapView(*sw));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    sw->setOn(false);
    EXPECT_EQ(changes, 1) << "setting in code sends nothing";

    slider->setMaximumValue(100);
    // The track runs from x 34 to 234 (thumb centres) in screen terms.
    ASSERT_TRUE(UITestDriver::drag({ 34, 175 }, { 134, 175 }));
    // The drag ends halfway along the thumb's way, (134 - 34) / 200 = 0.5, which is 50 with the
    // maximum at 100. The maximum therefore has to be set before the drag.
    EXPECT_NEAR(slider->value(), 50, 0.01);
    // The switch accounts for one change, so the drag must have sent at least two: the slider
    // reports while it moves and not just at the end.
    EXPECT_GT(changes, 2);

    changes = 0;
    // Three segments share 300 points, 100 each, so 250 from the left edge falls into the third,
    // index 2. The y is the middle of the control, 220 + 16.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20 + 250, 236 }));
    EXPECT_EQ(segments->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20 + 250, 236 }));
    EXPECT_EQ(changes, 1) << "the selected segment again changes nothing";

    // The control's middle is at x 120, so each tap is on its right side and moves one page
    // forward: 0 to 1, 1 to 2, then no further.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 200, 293 }));
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 200, 293 }));
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 200, 293 }));
    EXPECT_EQ(pages->currentPage(), 2) << "stops at the last page";
    // One from the segments and two from the pages; the tap at the last page sends nothing.
    EXPECT_EQ(changes, 3);
}

TEST(UIStackView, DistributesAlongTheAxisAndDropsHiddenViews)
{
    struct Case {
        const char* name;
        UIStackViewDistribution distribution;
        UIStackViewAlignment alignment;
        // The stack is 284 by 40 with a spacing of 10. Filling equally gives (284 - 20) / 3 = 88
        // each. Equal spacing keeps the widths 40, 60 and 20 and splits the remaining 164 into two
        // gaps of 82, so the spacing of 10 is only a lower bound there. Filling leaves the middle
        // view 284 - 20 - 40 - 20 = 204.
        std::vector<CGRect> expected;
    } cases[] = {
        { "fill equally", UIStackViewDistribution::FillEqually, UIStackViewAlignment::Fill,
            { CGRectMake(0, 0, 88, 40), CGRectMake(98, 0, 88, 40), CGRectMake(196, 0, 88, 40) } },
        { "equal spacing keeps natural sizes", UIStackViewDistribution::EqualSpacing, UIStackViewAlignment::Center,
            { CGRectMake(0, 10, 40, 20), CGRectMake(122, 15, 60, 10), CGRectMake(264, 5, 20, 30) } },
        { "fill stretches the lowest hugging", UIStackViewDistribution::Fill, UIStackViewAlignment::Leading,
            { CGRectMake(0, 0, 40, 20), CGRectMake(50, 0, 204, 10), CGRectMake(264, 0, 20, 30) } },
    };
    for (const auto& c : cases) {
        auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 100));
        std::vector<std::shared_ptr<UIView>> views;
        CGSize sizes[] = { { 40, 20 }, { 60, 10 }, { 20, 30 } };
        for (int i = 0; i < 3; ++i) {
            auto v = std::make_shared<UIView>();
            v->mas_makeConstraints([&](ConstraintMaker& make) {
                // The sizes are wishes below the required priority, so the stack can override
                // them. The middle view's width has the lowest one, 240 against 300, which makes
                // it the view that stretches when the distribution is Fill.
                make.width().equalTo(sizes[i].width).priority(i == 1 ? 240 : 300);
                make.height().equalTo(sizes[i].height).priority(300);
            });
            views.push_back(v);
        }
        auto stack = std::make_shared<UIStackView>(views);
        stack->setDistribution(c.distribution);
        stack->setAlignment(c.alignment);
        stack->setSpacing(10);
        root->addSubview(stack);
        stack->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().top().equalTo(root);
            // Fixed by constraints, so the stack's size does not follow from its children and the
            // room to share out is the same in each case.
            make.width().equalTo(284);
            make.height().equalTo(40);
        });
        root->layoutIfNeeded();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(views[i]->frame(), c.expected[i]) << c.name << " view " << i;
    }

    // Hiding the middle view closes the gap.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 400, 100));
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), d = std::make_shared<UIView>();
    auto stack = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>> { a, b, d });
    stack->setDistribution(UIStackViewDistribution::FillEqually);
    // No spacing is set here, so three views get 100 each and the last starts at 200; with the
    // middle one hidden, two get 150 each.
    stack->setFrame(CGRectMake(0, 0, 300, 50));
    root->addSubview(stack);
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(d->frame().origin.x, 200);
    // The view stays in the stack and is only hidden. The change alone has to bring the stack's
    // layout back, since nothing else asks for it before the next pass.
    b->setHidden(true);
    root->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(a->frame().size.width, 150);
    EXPECT_DOUBLE_EQ(d->frame().origin.x, 150);
}

TEST(UITextView, FindsTheCharacterUnderAPointInUtf16Units)
{
    // Without insets and padding the text starts at the view's origin, so the points below can be
    // worked out from measured text sizes alone.
    auto make = [](const std::string& text) {
        auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 300, 200));
        view->setTextContainerInset(UIEdgeInsets::zero());
        view->textContainer()->lineFragmentPadding = 0;
        view->setFont(UIFont::systemFontOfSize(20));
        view->setText(text);
        return view;
    };
    // Counted in UTF-16 units the euro sign is at 2 and the "s" of the second line at 5, after
    // four characters and the line break. Counted in UTF-8 bytes they would be at 3 and 8, so the
    // expected indexes tell the two apart.
    auto view = make("äb€x\nsecond");
    // The width of the two characters before the euro sign; 2 points further on is just inside
    // that sign.
    double prefix = make("äb")->sizeThatFits({ 0, 0 }).width;
    double line = make("ä")->sizeThatFits({ 0, 0 }).height;
    struct Case {
        const char* name;
        CGPoint point;
        // Empty where no character lies under the point. The nearest one is not given instead, so
        // a tap beside a line is not taken for a tap on its last character.
        std::optional<std::size_t> index;
    } cases[] = {
        { "first character", { 1, line / 2 }, 0 },
        { "after a two-byte character", { prefix + 2, line / 2 }, 2 },
        { "second line", { 1, line * 1.5 }, 5 },
        { "beside the first line", { 290, line / 2 }, std::nullopt },
        { "below the text", { 1, line * 3 }, std::nullopt },
        { "left of the text", { -3, line / 2 }, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->characterIndexAtPoint(c.point), c.index) << c.name;
    // An empty text has no character to report, not even index 0.
    EXPECT_EQ(make("")->characterIndexAtPoint({ 1, 1 }), std::nullopt);
}

namespace {

// Counts how often the field asks before clearing and answers by the keep flag, so a test can see
// that a refused clear was asked about and not just missed.
struct KeepingDelegate : UITextFieldDelegate {
    bool keep { false };
    int asked { 0 };
    std::optional<bool> textFieldShouldClear(UITextField&) override
    {
        ++asked;
        return !keep;
    }
};

} // namespace

// The clear button shows by its mode only while there is text, takes room
// from the text, and its tap empties the field as an edit unless the
// delegate keeps the text.
TEST(UITextField, TheClearButtonShowsByItsModeWithTextAndEmptiesTheFieldAsAnEdit)
{
    struct Case {
        UITextFieldViewMode mode;
        // Whether the button shows while the field is being edited and while it is not, in both
        // cases with text in it.
        bool editingShows, idleShows;
    } cases[] = {
        { UITextFieldViewMode::Never, false, false },
        { UITextFieldViewMode::WhileEditing, true, false },
        { UITextFieldViewMode::UnlessEditing, false, true },
        { UITextFieldViewMode::Always, true, true },
    };
    auto window = uikit_test::makeKeyWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto field = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "clear_field");
        field->setClearButtonMode(c.mode);
        // The button may not exist at all, so a null one counts as not shown and the hidden flag
        // is read only when there is one.
        auto shown = [&] { return field->clearButton() && !field->clearButton()->isHidden(); };
        EXPECT_FALSE(shown()) << "nothing to clear";
        field->setText("Kitchen");
        EXPECT_EQ(shown(), c.idleShows);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(shown(), c.editingShows);
        // The button's frame is set by layout, so it is read only after a pass has run.
        field->layoutIfNeeded();
        CGRect text = field->textRectForBounds(field->bounds());
        if (shown()) {
            CGRect button = field->clearButton()->frame();
            EXPECT_NEAR(button.origin.x + button.size.width, 327 - 6, 0.5) << "at the right edge";
            EXPECT_LE(text.origin.x + text.size.width, button.origin.x) << "the text stops before it";
        } else {
            // Without a button the text gets the field's full width, so no room is held back for a
            // button that isn't there.
            EXPECT_EQ(text.size.width, 327);
        }
        ASSERT_TRUE(field->resignFirstResponder());
        field->removeFromSuperview();
    }

    auto field = put<UITextField>(window, CGRectMake(24, 100, 327, 44), "clear_field");
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    auto delegate = std::make_shared<KeepingDelegate>();
    field->setDelegate(delegate);
    int changes = 0;
    field->addTarget([&](UIControl&) { ++changes; }, UIControlEventEditingChanged);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("clear_field"));
    ASSERT_TRUE(UITestDriver::typeText("Den"));
    ASSERT_FALSE(field->clearButton()->isHidden());
    // Typing "Den" has sent changes of its own; from here on only the two taps on the button are
    // counted.
    changes = 0;
    delegate->keep = true;
    ASSERT_TRUE(UITestDriver::tapView(*field->clearButton()));
    EXPECT_EQ(field->text(), "Den") << "the delegate kept it";
    delegate->keep = false;
    // The second tap is the one that empties the text. Both taps asked the delegate, but only this
    // one counts as a change.
    ASSERT_TRUE(UITestDriver::tapView(*field->clearButton()));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_EQ(changes, 1) << "one edit";
    EXPECT_TRUE(field->clearButton()->isHidden()) << "nothing left to clear";
    EXPECT_TRUE(field->isEditing()) << "still being edited";
    // Typing works without another tap on the field, so clearing has left the focus and the caret
    // usable.
    ASSERT_TRUE(UITestDriver::typeText("x"));
    EXPECT_EQ(field->text(), "x");
    field->removeFromSuperview();
}
