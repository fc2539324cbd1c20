/*
 * Turns the card's status number into a message key and yes-or-no answers, and runs a format
 * behind a progress ring. The status helpers keep no state. A format's callbacks share one box,
 * the caller's FormatRing: progress reports update the ring inside it, and success or failure
 * hides the ring and empties the box before `done` runs.
 */
#include "features/camera/classic/JVClassicSDCard.h"

#include <memory>

#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/camera/kit/storage/JarvoSmartCameraStorage.h"
#include "uikit/camera/status/JVCameraLoadingView.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace JVClassicSDCard {

const char* messageKey(unsigned status)
{
    switch (status) {
    case Abnormal: return "ipc_errmsg_record_play_failed";
    case Formatting: return "ipc_status_sdcard_format";
    case None: return "pps_no_sdcard";
    default: return "";
    }
}

bool offersFormat(unsigned status) { return status == Abnormal; }
bool panelMayPlay(unsigned status) { return status == Ready || status == Insufficient; }
bool isKnown(unsigned status) { return status >= Ready && status <= None; }
// Tests by exclusion where panelMayPlay() tests by inclusion: a status of 0 or 7 gives true here,
// but false there and in isKnown().
bool pageMayPlay(unsigned status) { return status != Abnormal && status != Formatting && status != None; }

namespace {
void ask(const char* key, std::function<void()> confirmed)
{
    JVAlertView::showAlertViewWithTitle_message_contentView_style_buttonTitles_cancelButtonTitle_actionHandler(
        jv_localized(key), "", nullptr, JVAlertViewStyle(0), { jv_localized("jv_alert_confirm") }, jv_localized("jv_cancel"),
        [confirmed](const std::shared_ptr<JVAlertView>&, long index) {
            // Index 1 is the confirm button; any other answer ends the question without effect.
            if (index == 1 && confirmed)
                confirmed();
        });
}
} // namespace

void askToFormat(std::function<void()> confirmed) { ask("ipc_sdcard_state_abnormal_tip", std::move(confirmed)); }

void formatWithRing(const std::shared_ptr<JarvoSmartCameraStorage>& card, const FormatRing& ring, std::function<void(bool)> done)
{
    // Returning here leaves `done` uncalled, so a caller must not wait for it.
    if (!card || !ring || card->isFormatting())
        return;
    *ring = JVCameraLoadingView::make();
    (*ring)->setProgress(1);
    // A `last` of 0, passed on failure, leaves the ring at its latest percentage. Emptying the box
    // makes a late progress report do nothing.
    auto close = [ring](double last) {
        if (*ring) {
            if (last > 0)
                (*ring)->setProgress(last);
            (*ring)->hide();
        }
        ring->reset();
    };
    card->format(
        [close, done] {
            close(100);
            JXProgressUtils::showSuccess_toView(jv_localized("success"), nullptr);
            if (done)
                done(true);
        },
        [close, done](const NSError&) {
            close(0);
            if (done)
                done(false);
        },
        [ring](int percent) {
            if (*ring)
                (*ring)->setProgress(percent);
        });
}

} // namespace JVClassicSDCard
