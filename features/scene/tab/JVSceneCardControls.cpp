/*
 * Builds the card's two buttons on one shared helper that sets the frame, the identifier and the
 * tap handler, leaving the titles and the state to each builder.
 */
#include "features/scene/tab/JVSceneCardControls.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"

namespace {

// The button keeps the callback for as long as it lives, so a callback that holds the button's
// owner should hold it weakly. An empty callback makes a tap do nothing.
std::shared_ptr<UIButton> button(const CGRect& frame, const std::string& identifier, std::function<void()> tapped)
{
    auto control = std::make_shared<UIButton>();
    control->setFrame(frame);
    control->setAccessibilityIdentifier(identifier);
    control->addTarget(
        [tapped = std::move(tapped)](UIControl&) {
            if (tapped)
                tapped();
        },
        UIControlEventTouchUpInside);
    return control;
}

} // namespace

namespace JVSceneCardControls {

std::shared_ptr<UIButton> editButton(const CGRect& frame, const std::string& identifier, std::function<void()> tapped)
{
    auto edit = button(frame, identifier, std::move(tapped));
    // Three middle dots (U+00B7), written as UTF-8 bytes.
    edit->setTitle("\xC2\xB7\xC2\xB7\xC2\xB7", UIControlStateNormal);
    edit->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    return edit;
}

std::shared_ptr<UIButton> automationSwitch(const CGRect& frame, bool enabled, const std::string& identifier,
    std::function<void()> tapped)
{
    auto toggle = button(frame, identifier, std::move(tapped));
    // The selected state picks between the two titles below. Nothing here flips it on a tap; that
    // is left to the callback's side.
    toggle->setSelected(enabled);
    toggle->setTitle(jv_localized("jv_scene_switch_off"), UIControlStateNormal);
    toggle->setTitle(jv_localized("jv_scene_switch_on"), UIControlStateSelected);
    return toggle;
}

} // namespace JVSceneCardControls
