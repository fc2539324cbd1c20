#include "features/scene/condition/JVGeofencePrivacyView.h"

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"


namespace {

std::string formatWithName(const std::string& format, const std::string& name)
{
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos)
        out.replace(at, 2, name);
    return out;
}

} // namespace

JVGeofencePrivacyView::JVGeofencePrivacyView(const CGRect& frame)
{
    setFrame(frame);
    setClipsToBounds(false);
    build();
}

std::shared_ptr<UIView> JVGeofencePrivacyView::getCellViewWithPic(const std::string& image, const std::string& title, int style,
    bool picRight, double width)
{
    auto row = std::make_shared<UIView>();
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setText(title);
    double top = 0, left = 0, bottom = 0, fontSize = 12;
    if (style == 0) {
        row->setBackgroundColor(JV_HexColor(0xBFBFC3));
        label->setTextColor(JV_HexColor(0x666666));
        fontSize = 9, top = 5, left = 10, bottom = 3;
    } else if (style == 1) {
        row->setBackgroundColor(JV_HexColor(0xFFFFFF));
        row->layer()->setShadowColor(UIColor::blackColor());
        row->layer()->setShadowOffset({ 0, 2 });
        row->layer()->setShadowRadius(4);
        row->layer()->setShadowOpacity(0.2f);
        label->setTextColor(JV_HexColor(0x303030));
        // The text clears a picture on the left.
        fontSize = 16, top = 15, bottom = 15;
        left = !image.empty() && !picRight ? 50 : 20;
    } else {
        row->setBackgroundColor(JV_HexColor(0xCCCCCC));
        label->setTextColor(JV_HexColor(0x303030));
        fontSize = 12, top = 8, bottom = 8;
        left = !image.empty() && !picRight ? 36 : 10;
    }
    label->setFont(UIFont::systemFontOfSize(fontSize));
    double labelWidth = width - left - 16;
    double height = label->sizeThatFits({ labelWidth, 1000 }).height;
    label->setFrame(CGRect::make(left, top, labelWidth, height));
    row->addSubview(label);
    double rowHeight = top + height + bottom;
    row->setFrame(CGRect::make(0, 0, width, rowHeight));
    if (!image.empty()) {
        auto picture = std::make_shared<UIImageView>();
        picture->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/" + image));
        CGSize size = style == 1 ? (picRight ? CGSize { 20, 14 } : CGSize { 26, 26 }) : (picRight ? CGSize { 20, 14 } : CGSize { 20, 20 });
        double inset = style == 1 ? 15 : 8;
        double x = picRight ? width - inset - size.width : inset;
        picture->setFrame(CGRect::make(x, (rowHeight - size.height) / 2, size.width, size.height));
        row->addSubview(picture);
    }
    return row;
}

double JVGeofencePrivacyView::place(const std::shared_ptr<UIView>& row, double y, double width)
{
    // A card 20 points wider than the view stands out of it.
    double x = (frame().size.width - width) / 2;
    auto f = row->frame();
    row->setFrame(CGRect::make(x, y, width, f.size.height));
    addSubview(row);
    return y + f.size.height;
}

void JVGeofencePrivacyView::build()
{
    double width = frame().size.width;
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize_weight(24, UIFontWeight::Semibold));
    m_title->setTextColor(JV_HexColor(0x22242C));
    m_title->setTextAlignment(NSTextAlignment::Center);
    m_title->setNumberOfLines(0);
    m_title->setText(jv_localized("jv_geofence_privacy_title"));
    double h = m_title->sizeThatFits({ width, 1000 }).height;
    m_title->setFrame(CGRect::make(0, 0, width, h));
    addSubview(m_title);
    m_content = std::make_shared<UILabel>();
    m_content->setFont(UIFont::systemFontOfSize(14));
    m_content->setTextColor(JV_HexColor(0x666666));
    m_content->setTextAlignment(NSTextAlignment::Center);
    m_content->setNumberOfLines(0);
    m_content->setText(jv_localized("jv_geofence_privacy"));
    double ch = m_content->sizeThatFits({ width, 1000 }).height;
    m_content->setFrame(CGRect::make(0, h + 15, width, ch));
    addSubview(m_content);

    double card = JV_ScreenWidth() - 80;
    double y = h + 15 + ch + 26;
    y = place(getCellViewWithPic("", formatWithName(jv_localized("jv_geoprivacy_appallow"), JV_MainBundleName()), 0, false, width), y, width);
    y = place(getCellViewWithPic("jv_geoprivacy_location", jv_localized("jv_geofence_maptitle"), 1, false, card), y, card);
    y = place(getCellViewWithPic("jv_geoprivacy_siri", jv_localized("jv_geoprivacy_siri"), 2, false, width), y, width);
    y = place(getCellViewWithPic("jv_geoprivacy_notice", jv_localized("message_center_notify"), 2, false, width), y, width);
    y = place(getCellViewWithPic("", jv_localized("jv_geoprivacy_allowinfo"), 0, false, width), y + 20, width);
    y = place(getCellViewWithPic("", jv_localized("nerver"), 2, false, width), y, width);
    y = place(getCellViewWithPic("", jv_localized("jv_geoprivacy_wheninuse"), 2, false, width), y, width);
    auto always = getCellViewWithPic("jv_geoprivacy_yes", jv_localized("jv_geoprivacy_always"), 1, true, card);
    always->setAccessibilityIdentifier("geographic_always_row");
    y = place(always, y, card);
    auto f = frame();
    f.size.height = y;
    setFrame(f);
}
