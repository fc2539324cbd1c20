/*
 * Builds a static screen in viewDidLoad: a white, titled view with the brand's name and, below it,
 * one fixed sentence. Both labels are placed once from the view's bounds at load time, so nothing
 * here moves them if the view is resized later.
 */
#include "app/application/JVLoginUnavailableViewController.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVLoginUnavailableViewController);

void JVLoginUnavailableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(std::string("Kalvor Smart"));
    view()->setBackgroundColor(UIColor::whiteColor());
    view()->setAccessibilityIdentifier(kAccessibilityIdentifier);
    CGRect bounds = view()->bounds();
    // Without a main bundle, or with an empty display name, the label falls back to the fixed name
    // below.
    std::string name = NSBundle::mainBundle()
        ? NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue()
        : std::string();

    auto title = std::make_shared<UILabel>();
    title->setText(name.empty() ? std::string("Kalvor Smart") : name);
    title->setFont(UIFont::boldSystemFontOfSize(22));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFrame(CGRect::make(24, bounds.height() * 0.35, bounds.width() - 48, 30));
    view()->addSubview(title);

    auto message = std::make_shared<UILabel>();
    message->setText(std::string("Signing in is not part of this build, so no account can be opened here."));
    message->setFont(UIFont::systemFontOfSize(15));
    message->setTextColor(jv_colorWithHex(0x6B6F7A));
    message->setTextAlignment(NSTextAlignment::Center);
    message->setNumberOfLines(0);
    // With bounds of 400 by 800 the title spans y 280 to 310 and this label y 324 to 384, at a
    // width of 336. Zero lines above means no line limit, so the sentence can wrap.
    message->setFrame(CGRect::make(32, bounds.height() * 0.35 + 44, bounds.width() - 64, 60));
    view()->addSubview(message);
}
