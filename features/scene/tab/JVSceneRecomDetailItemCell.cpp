/*
 * Lays out one row with fixed places for icon, texts and shop button, then fills it from either a
 * condition or an action. Both setters store the product id, choose the button's visibility and
 * the icon, and end in showTexts, which alone moves the labels. A press of the button later uses
 * the id stored by the last setter.
 */
#include "features/scene/tab/JVSceneRecomDetailItemCell.h"

#include "features/scene/edit/JVSceneDelayText.h"
#include "features/scene/list/JVSceneItemIcons.h"
#include "features/scene/run/JVSceneActionView.h"
#include "features/scene/shop/JVSceneShopLink.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneRecomDetailItemCell);

namespace {

constexpr double kTile = 56, kIcon = 44, kShop = 30;

void showIcon(const std::shared_ptr<UIImageView>& view, const JVSceneItemIcons::Icon& icon, UIImagePtr placeholder)
{
    if (!icon.url.empty()) {
        jv_setImageWithURL(view, icon.url, std::move(placeholder));
        return;
    }
    // A download begun for an earlier entry could finish late and replace the bundled picture, so
    // it is cancelled first.
    jv_cancelCurrentImageLoad(view);
    view->setImage(UIImage::imageNamed(icon.bundleImage));
}

} // namespace

JVSceneRecomDetailItemCell::JVSceneRecomDetailItemCell(double width)
    : m_back(std::make_shared<UIView>())
    , m_icon(std::make_shared<UIImageView>())
    , m_title(std::make_shared<UILabel>())
    , m_subtitle(std::make_shared<UILabel>())
    , m_shop(std::make_shared<UIButton>())
{
    setFrame(CGRect::make(0, 0, width, kHeight));
    setBackgroundColor(UIColor::clearColor());
    m_back->setBackgroundColor(UIColor::whiteColor());
    m_back->layer()->setCornerRadius(12);
    m_back->setClipsToBounds(true);
    // Touches on the tile and its icon pass to the row beneath.
    m_back->setUserInteractionEnabled(false);
    m_back->setFrame(CGRect::make(0, (kHeight - kTile) / 2, kTile, kTile));
    addSubview(m_back);
    m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_icon->setFrame(CGRect::make((kTile - kIcon) / 2, (kTile - kIcon) / 2, kIcon, kIcon));
    m_back->addSubview(m_icon);
    double textLeft = kTile + 12;
    // At the default width of 285 the texts get 285 - 68 - 6 - 30 - 20 = 161 points and end at
    // 229, 6 before the button at 235. The room is kept when the button is hidden, so texts line
    // up across rows.
    double textWidth = width - textLeft - 6 - kShop - 20;
    m_title->setNumberOfLines(2);
    m_title->setFont(UIFont::systemFontOfSize(16));
    m_title->setTextColor(JV_HexColor(0x495054));
    m_title->setFrame(CGRect::make(textLeft, 0, textWidth, 20));
    addSubview(m_title);
    m_subtitle->setFont(UIFont::systemFontOfSize(13));
    m_subtitle->setTextColor(JV_HexColor(0x81828B));
    m_subtitle->setFrame(CGRect::make(textLeft, 0, textWidth, 16));
    addSubview(m_subtitle);
    m_shop->setImage(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_shop_icon"), UIControlStateNormal);
    m_shop->setFrame(CGRect::make(width - 20 - kShop, (kHeight - kShop) / 2, kShop, kShop));
    m_shop->setAccessibilityIdentifier("recom_shop");
    // A small picture: the finger may land a little beside it.
    setJv_hitExtend(*m_shop, { 10, 10, 10, 10 });
    // The button is the row's own and ends with it.
    m_shop->addTarget([this](UIControl&) { shopClick(); }, UIControlEventTouchUpInside);
    addSubview(m_shop);
}

void JVSceneRecomDetailItemCell::showTexts(const std::string& title, const std::string& subtitle)
{
    // Present texts stand one under the other, centred on the tile together.
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_title->setHidden(title.empty());
    m_subtitle->setHidden(subtitle.empty());
    CGRect t = m_title->frame(), s = m_subtitle->frame();
    // Measured at the width set in the constructor and held to 40 points. An empty title counts as
    // 0, so the subtitle alone is centred.
    t.size.height = title.empty() ? 0 : std::min(40.0, m_title->sizeThatFits({ t.size.width, 40 }).height);
    s.size.height = subtitle.empty() ? 0 : 16;
    // The gap of 6 counts only between two texts. A 20-point title with a subtitle makes 42, so
    // the title starts at (76 - 42) / 2 = 17 and the subtitle at 43.
    double total = t.size.height + s.size.height + (title.empty() || subtitle.empty() ? 0 : 6);
    t.origin.y = (kHeight - total) / 2;
    s.origin.y = t.origin.y + t.size.height + (title.empty() ? 0 : 6);
    m_title->setFrame(t);
    m_subtitle->setFrame(s);
}

void JVSceneRecomDetailItemCell::setConditionModel(const JarvoSmartSceneConditionModel& condition)
{
    m_type = 0;
    m_productId = condition.productId;
    // Visibility comes from this test and not from the product id, which is why shopClick checks
    // the id itself.
    m_shop->setHidden(!JVSceneItemIcons::isRecomCondition(condition));
    // The placeholder is used only for an icon with an address, while it loads.
    showIcon(m_icon, JVSceneItemIcons::ofCondition(condition),
        UIImage::imageNamed(std::string(JVSceneItemIcons::kImages) + "jv_condition_device_icon"));
    std::string name = condition.entityType == JarvoSmartSceneConditionModel::kTapToRun ? jv_localized("scene_click_execute")
                                                                                         : condition.entityName;
    // A weather condition reads its state first, then the city.
    if (condition.entityType == 3)
        showTexts(condition.exprDisplay, name);
    else
        showTexts(name, condition.exprDisplay);
}

void JVSceneRecomDetailItemCell::setActionModel(const JarvoSmartSceneActionModel& action)
{
    m_type = 1;
    m_productId = action.productId;
    m_shop->setHidden(!JVSceneItemIcons::isRecomAction(action));
    // Unlike conditions, actions pass no placeholder for an icon that is loaded from an address.
    showIcon(m_icon, JVSceneItemIcons::ofAction(action), nullptr);
    showTexts(JVSceneActionView::displayName(action), actionDetail(action));
}

// Static because the detail card also calls it for its row texts, which keeps them the same as the
// subtitles shown. A delay is written from its executor property, other actions from their display
// text.
std::string JVSceneRecomDetailItemCell::actionDetail(const JarvoSmartSceneActionModel& action)
{
    if (action.actionExecutor == "delay")
        return JVSceneDelayText::ofProperty(action.executorProperty);
    return action.actionDisplay;
}

void JVSceneRecomDetailItemCell::shopClick()
{
    // An entry without a product id makes the press do nothing.
    if (!m_productId.empty())
        JVSceneShopLink::open(m_productId);
}
