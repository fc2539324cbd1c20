/*
 * Shared pieces for camera pages: navigation bar styling, the question before a recording is
 * ended, the day time bar's look, app lifecycle callbacks and function buttons. Most act once on
 * what the page passes in; JVCameraAppLifecycle alone keeps state, the tokens of its observers,
 * from observe() until stop().
 */
#include "features/camera/panel/JVCameraPageHelpers.h"

#include "platform/audio/JVAudioInterruption.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/alert/JVAlertView.h"

void jv_camera_setClearNavigationBar(UIViewController& page, const std::string& title)
{
    setJv_topBarBackgroundColor(page, UIColor::clearColor());
    setJv_topBarSeparatorAlpha(page, 0);
    if (auto back = jv_naviPresentBackItem(page)) {
        back->setNormalTintColor(UIColor::whiteColor());
        setJv_topBarBackItem(page, back);
    }
    auto center = JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) {
        make.normalTitle(title).normalTintColor(UIColor::whiteColor()).titleFont(UIFont::systemFontOfSize(17))
            .userInteractionEnabled(false);
    });
    setJv_topBarCenterItem(page, center);
}

void jv_camera_restoreBackItem(UIViewController& page, JVNavigationBarItemPtr& kept, UIColorPtr tint)
{
    // `kept` belongs to the caller and is filled on the first call. Later calls reuse that same
    // item and change just its tint; if the page has no back item, it stays null and the next call
    // tries again.
    if (!kept)
        kept = jv_naviPresentBackItem(page);
    if (!kept)
        return;
    kept->setNormalTintColor(std::move(tint));
    setJv_topBarBackItem(page, kept);
}

void jv_camera_askBeforeEndingRecording(bool recording, const std::string& titleKey, JVCameraStopRecording stopRecording,
    std::function<void(bool)> decided)
{
    // `decided` gets true when the caller may go on. With no recording running it is called at
    // once, before this function returns.
    if (!recording) {
        decided(true);
        return;
    }
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(titleKey), "", nullptr, JVAlertViewStyle::Alert, { jv_localized("Confirm") }, jv_localized("cancel"),
        [stopRecording, decided](const JVAlertView::Ptr&, long index) {
            // Index 1 is the Confirm button; any other answer leaves the recording running and
            // reports false.
            if (index != 1) {
                decided(false);
                return;
            }
            if (!stopRecording) {
                decided(true);
                return;
            }
            // The answer waits until stopRecording reports back, so the page does not move on
            // while the recording is still being closed.
            stopRecording([decided] { decided(true); });
        });
}

void jv_camera_styleDayTimeBar(JVCameraTimeLineScrollView& bar, const std::string& identifier)
{
    bar.setBackgroundColor(UIColor::clearColor());
    bar.setPrevDayLimit(true);
    bar.setNextDayLimit(true);
    bar.setTimeBarHeight(24);
    bar.setShowShortLine(true);
    bar.setTimeStringTop(6);
    bar.setSpacePerUnit(90);
    bar.setAccessibilityIdentifier(identifier);
}

void JVCameraAppLifecycle::observe(const std::shared_ptr<NSObject>& owner, std::function<void()> background,
    std::function<void()> foreground)
{
    // Observing again replaces the earlier observers; otherwise each event would run the callbacks
    // twice.
    stop();
    auto& center = NSNotificationCenter::defaultCenter();
    m_tokens.push_back(center.addObserver(owner, UIApplicationDidEnterBackgroundNotification,
        [background](const NSNotification&) { background(); }));
    m_tokens.push_back(center.addObserver(owner, UIApplicationWillEnterForegroundNotification,
        [foreground](const NSNotification&) { foreground(); }));
    // A call takes the sound as the background does, and gives it back.
    m_tokens.push_back(center.addObserver(owner, kJVAudioSessionInterruptionNotificationName,
        [background, foreground](const NSNotification& note) {
            // A call that also sends the app to the background can run `background` twice, so both
            // callbacks must bear repeats. They are called unchecked and must not be empty.
            auto type = jv_audioInterruptionType(note.userInfo);
            if (type == kJVAudioSessionInterruptionTypeBegan)
                background();
            else if (type == kJVAudioSessionInterruptionTypeEnded)
                foreground();
        }));
}

void JVCameraAppLifecycle::stop()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
    m_tokens.clear();
}

std::shared_ptr<JVCameraFuncLoadingButton> jv_camera_funcButton(const char* image, const char* title, const char* identifier)
{
    auto button = std::make_shared<JVCameraFuncLoadingButton>();
    // The title shows only when the picture is missing, but the accessibility label below is set
    // either way, so an icon-only button still has a spoken name.
    if (auto picture = jv_ipc_panel_imageNamed(image))
        button->setImage(picture, UIControlStateNormal);
    else
        button->setTitle(jv_localized(title), UIControlStateNormal);
    button->setAccessibilityIdentifier(identifier);
    button->setAccessibilityLabel(jv_localized(title));
    return button;
}
