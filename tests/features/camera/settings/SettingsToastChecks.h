#pragma once
// How a camera settings page says a failure: the settings toast on the key
// window (the text alone), as against the loading cover's warning mark on
// the page's own view.

#include <memory>
#include <string>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXIconToastView.h"
#include "uikit/core/JXProgressUtils.h"

namespace settingstoast {

// The plain settings toast with `text`: on the key window, no picture.
inline bool plainToastSays(const std::string& text)
{
    auto window = JXProgressUtils::getKeyWindow();
    if (!window)
        return false;
    for (const auto& toast : JXIconToastView::toastsForView(*window))
        if ((toast->label()->text() == text || toast->detailsLabel()->text() == text)
            && !(toast->customView() && toast->customView()->image()))
            return true;
    return false;
}

inline bool warningMarkOnPage(const std::shared_ptr<UIView>& view)
{
    for (const auto& hud : JVProgressHUD::allHUDForView(view))
        if (hud->type() == JVProgressHUDTypeWarning)
            return true;
    return false;
}

// Said the settings way, and only so.
inline bool saidByToast(const std::shared_ptr<UIView>& page, const std::string& text)
{
    return plainToastSays(text) && !warningMarkOnPage(page);
}

} // namespace settingstoast
