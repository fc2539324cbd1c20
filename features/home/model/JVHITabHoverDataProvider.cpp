/*
 * Answers the room tabs' protocol with the provider object itself, under shared ownership, so the
 * object must be held by a shared_ptr; the colour follows the current theme.
 */
#include "features/home/model/JVHITabHoverDataProvider.h"

#include "features/home/model/JVHomeListProtocols.h"
#include "modulekit/theme/JVTheme.h"

JVTSViewDataPtr JVHITabHoverDataProvider::getViewData(const std::string& dataProtocol, const std::string&)
{
    if (dataProtocol == kJVSHTabRoomsIViewData)
        return std::static_pointer_cast<JVTSIViewData>(shared_from_this());
    return nullptr;
}

UIColorPtr JVHITabHoverDataProvider::tabIndicatorColor() const
{
    auto theme = JVTheme::theme();
    return theme ? theme->primary_button_bg_color() : nullptr;
}
