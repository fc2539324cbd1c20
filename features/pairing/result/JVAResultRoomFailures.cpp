#include "features/pairing/result/JVAResultRoomFailures.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "uikit/core/alert/JVAlertView.h"

std::string jv_roomFailuresTitle(int count)
{
    std::string title = jv_localized("jv_config_dev_fialed_count");
    if (auto at = title.find("%d"); at != std::string::npos)
        title.replace(at, 2, std::to_string(count));
    return title;
}

void jv_showRoomFailures(int count, std::function<void()> then)
{
    auto alert = JVAlertView::initSimpleAlertWithTitle(jv_roomFailuresTitle(count), "", JVAlertViewStyle::Alert);
    auto close = JVAlertAction::actionWithTitle_color_font_alertAciton(jv_localized("cancel_tip"), UIColor::blackColor(),
        UIFont::systemFontOfSize(16), [then] {
            if (then)
                then();
        });
    close->setAccessibilityIdentifier("activator_room_failures_close");
    alert->addAlertActions({ close });
    alert->show();
}
