/*
 * Builds and lays out the row shown when a page has no devices. The picture and the tip are made
 * once in initView, and each layout pass places them around a middle that sits a little above the
 * row's own. The height comes from the screen rather than the table, so the page can ask for it
 * before a cell exists.
 */
#include "features/scene/action/JVSceneSelectDeviceEmptyTableViewCell.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneSelectDeviceEmptyTableViewCell);
JV_INSTANCE_VARIABLES(JVSceneSelectDeviceEmptyTableViewCell, m_image, m_tip)

namespace {
// The picture's middle above the row's.
constexpr double kImageLiftEmpty = 30;
constexpr double kImageGapEmpty = 12;
}

// On a screen 812 high with an 88 bar the row is 724 high.
double JVSceneSelectDeviceEmptyTableViewCell::emptyViewHeight() { return JV_ScreenHeight() - JV_NaviBarHeight(); }

void JVSceneSelectDeviceEmptyTableViewCell::initView()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(JV_HexColor(0xF7F7F7));
    contentView()->setBackgroundColor(JV_HexColor(0xF7F7F7));
    m_image = std::make_shared<UIImageView>(UIImage::imageNamed("jv_list_empty"));
    m_tip = std::make_shared<UILabel>();
    m_tip->setFont(UIFont::systemFontOfSize(12));
    m_tip->setTextColor(JV_HexColor(0x8A8E91));
    m_tip->setAlpha(0.5);
    m_tip->setTextAlignment(NSTextAlignment::Center);
    m_tip->setText(jv_localized("devicelist_nodevice"));
    contentView()->addSubview(m_image);
    contentView()->addSubview(m_tip);
}

void JVSceneSelectDeviceEmptyTableViewCell::layoutSubviews()
{
    JVTableViewCell::layoutSubviews();
    // Layout may run before initView has made the views. The picture is made first and the tip in
    // the same call, so one check covers both.
    if (!m_image)
        return;
    const CGRect bounds = contentView()->bounds();
    // The 120 square stands in when no picture loaded, so the tip keeps a sensible place.
    CGSize size = m_image->image() ? m_image->image()->size() : CGSize { 120, 120 };
    // In a 724 high row with a 120 picture this is 332, so the picture spans 272 to 392 and the
    // tip starts at 404.
    const double middleY = bounds.height() / 2 - kImageLiftEmpty;
    m_image->setFrame(CGRect::make((bounds.width() - size.width) / 2, middleY - size.height / 2, size.width, size.height));
    m_tip->setFrame(CGRect::make(0, middleY + size.height / 2 + kImageGapEmpty, bounds.width(), 17));
}
