/*
 * Builds a white rounded card with two picture rows split by a thin line: the app's Bluetooth
 * permission with a link to the settings, then the system switch. setupUI creates the views, and
 * updateContent changes only the link and its arrow, so a card on screen can switch state in
 * place. layoutSubviews works out the positions while fittingHeight adds up the same distances, so
 * the two have to be changed together.
 */
#include "uikit/permission/JVBleAlertLimitView.h"

#include <algorithm>

#include "foundation/blocks/UIViewBlocksKit.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/permission/JVBleCardParts.h"
#include "uikit/permission/JVBleTopItemView.h"
#include "uikit/permission/JVPermissionBundle.h"

JV_REGISTER_CLASS(JVBleAlertLimitView);

using jvble::u;

namespace {

UIImagePtr picture(const char* name) { return UIImage::imageNamed(std::string(kPermissionBundle) + name); }

} // namespace

std::shared_ptr<JVBleAlertLimitView> JVBleAlertLimitView::initWithWidth(double width)
{
    // The card must be fully built and owned by a shared_ptr before the base init runs, because
    // that init calls the virtual setupUI, which uses sharedFromThis. The qualified call is needed
    // since this static function hides the base method.
    auto card = std::make_shared<JVBleAlertLimitView>();
    card->JVBleAlertView::initWithWidth(width);
    return card;
}

void JVBleAlertLimitView::setupUI()
{
    setBackgroundColor(jv_colorWithHexString(Value("#FFFFFF")));
    layer()->setCornerRadius(16);
    setClipsToBounds(true);
    m_topItem = jvble::makeCardHeader(*this);
    m_bleBg = std::make_shared<UIImageView>();
    m_bleBg->setImage(picture("jv_activator_bleShare_bg"));
    m_openShare = jvble::makeLabel(jv_localized("jv_activator_bleLimit_share"), 14, UIFontWeight::Medium, "#495054");
    m_shareText = jvble::makeLabel(jv_localized("jv_activator_bleLimit_shareText"), 11, UIFontWeight::Medium, "#22242C");
    m_goSetting = jvble::makeLabel(jv_localized("jv_geofence_privacy_set"), 14, UIFontWeight::Medium, "#027AFF");
    m_goSetting->setUserInteractionEnabled(true);
    setJv_hitExtend(*m_goSetting, { 10, 20, 10, 10 });
    // The card owns the label that carries the tap handler, so a strong capture would keep the
    // card alive in a cycle.
    std::weak_ptr<JVBleAlertLimitView> weak = sharedFromThis<JVBleAlertLimitView>();
    bk_whenTapped(*m_goSetting, [weak] {
        if (auto self = weak.lock())
            self->gotoAppSetting();
    });
    m_arrow = std::make_shared<UIImageView>();
    m_line = std::make_shared<UIView>();
    m_line->setBackgroundColor(JV_HexAlphaColor(0, 0.1));
    m_title = jvble::makeLabel(jv_localized("jv_activator_bleLimit_system_open"), 14, UIFontWeight::Medium, "#495054");
    m_icon = std::make_shared<UIImageView>();
    m_icon->setImage(picture("jv_activator_bleSystem"));
    m_bottom = std::make_shared<UIView>();
    // This order is also the stacking order: the share text follows the picture it is drawn over.
    for (auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_topItem, m_bleBg, m_openShare, m_shareText, m_goSetting,
             m_arrow, m_line, m_title, m_icon, m_bottom })
        addSubview(v);
    // The arrow has no image until this call; a new card starts in the not-allowed state.
    updateContent(false);
    CGRect f = frame();
    setFrame(CGRect::make(f.minX(), f.minY(), f.width(), fittingHeight()));
}

void JVBleAlertLimitView::updateContent(bool allowed)
{
    const char* hex = allowed ? "#A2A3AA" : "#027AFF";
    auto colour = jv_colorWithHexString(Value(hex));
    m_goSetting->setText(jv_localized(allowed ? "jv_activator_bleLimit_open" : "jv_geofence_privacy_set"));
    m_goSetting->setTextColor(colour);
    m_goSetting->setUserInteractionEnabled(!allowed);
    auto image = picture(allowed ? "jv_activator_bleEnable" : "jv_activator_bleLimit_arrow");
    // Template rendering lets the tint below colour the arrow like the link; a missing picture
    // just clears it.
    m_arrow->setImage(image ? image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_arrow->setTintColor(colour);
    // The new text may differ in width, and the arrow is placed from the label's right edge.
    setNeedsLayout();
}

void JVBleAlertLimitView::gotoAppSetting() { UIApplication::sharedApplication()->openURL(jv_appPrefsLocation()); }

double JVBleAlertLimitView::fittingHeight() const
{
    // Follows layoutSubviews from top to bottom; the bare 1 is the dividing line, which is not
    // scaled.
    return JVBleTopItemView::barHeight() + u(16) + u(152) + u(16) + 1 + u(18) + u(152) + u(12) + JV_ScreenSafeBottom();
}

void JVBleAlertLimitView::layoutSubviews()
{
    double w = bounds().width();
    m_topItem->setFrame(CGRect::make(0, 0, w, JVBleTopItemView::barHeight()));
    m_bleBg->setFrame(CGRect::make(w - u(12) - u(195), m_topItem->frame().maxY() + u(16), u(195), u(152)));
    CGRect bg = m_bleBg->frame();
    CGSize o = m_openShare->sizeThatFits({ u(127), 1e9 });
    m_openShare->setFrame(CGRect::make(u(30), bg.midY() - u(3) - o.height, u(127), o.height));
    CGSize s = m_shareText->sizeThatFits({ u(88), 1e9 });
    m_shareText->setFrame(CGRect::make(bg.minX() + u(43), bg.minY() + u(56) - s.height / 2, u(88), s.height));
    CGSize g = m_goSetting->sizeThatFits({ u(117), 1e9 });
    // The cap keeps the arrow off the picture. If u changed nothing and w were 375, the picture
    // would start at 168, a full link would end at 147 and the arrow at 156.
    m_goSetting->setFrame(CGRect::make(u(30), bg.midY() + u(3), std::min(g.width, u(117)), g.height));
    CGRect link = m_goSetting->frame();
    m_arrow->setFrame(CGRect::make(link.maxX() + u(3), link.midY() - u(9) / 2, u(6), u(9)));
    m_line->setFrame(CGRect::make(u(10), bg.maxY() + u(16), w - 2 * u(10), 1));
    m_icon->setFrame(CGRect::make(w - u(12) - u(195), m_line->frame().maxY() + u(18), u(195), u(152)));
    double titleWidth = std::max(0.0, m_icon->frame().minX() - u(10) - u(30));
    CGSize t = m_title->sizeThatFits({ titleWidth, 1e9 });
    m_title->setFrame(CGRect::make(u(30), m_icon->frame().midY() - t.height / 2, std::min(t.width, titleWidth), t.height));
    m_bottom->setFrame(CGRect::make(0, m_icon->frame().maxY() + u(12), w, u(16)));
}
