/*
 * Makes views for a card but neither adds nor places them; that is left to the caller. The header
 * passes an arrow tap through its block to the card's virtual close(), so a subclass's override
 * runs.
 */
#include "uikit/permission/JVBleCardParts.h"

#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/permission/JVBleAlertView.h"
#include "uikit/permission/JVBleTopItemView.h"

namespace jvble {

// Scales from a design 375 points wide: on a screen 414 wide, u(10) is 11.04.
double u(double designPoints) { return designPoints * JV_ScreenWidth() / 375; }

std::shared_ptr<JVBleTopItemView> makeCardHeader(JVBleAlertView& card)
{
    auto bar = std::make_shared<JVBleTopItemView>();
    bar->setBackgroundColor(jv_colorWithHexString(Value("#FFFFFF")));
    bar->layer()->setShadowColor(JV_HexAlphaColor(0, 0.05));
    bar->layer()->setShadowOffset({ 0, 4 });
    bar->layer()->setShadowOpacity(1);
    bar->layer()->setShadowRadius(8);
    // The block holds the card weakly, so the bar does not keep it alive and a tap after the card
    // is gone does nothing.
    std::weak_ptr<JVBleAlertView> weak = card.sharedFromThis<JVBleAlertView>();
    bar->block = [weak] {
        if (auto c = weak.lock())
            c->close();
    };
    return bar;
}

std::shared_ptr<UILabel> makeLabel(const std::string& text, double size, UIFontWeight weight, const char* hex)
{
    auto label = std::make_shared<UILabel>();
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize_weight(size, weight));
    label->setTextColor(jv_colorWithHexString(Value(hex)));
    label->setNumberOfLines(0);
    return label;
}

} // namespace jvble
