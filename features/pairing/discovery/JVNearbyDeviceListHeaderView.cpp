/*
 * Builds the head of a group, titles it and passes taps on its button to a delegate. A header
 * comes from initWithReuseIdentifier, since build must run once an owner exists; setListModel then
 * keeps the group and sets the title, and addBtnClick sends that kept group on. Lengths scale with
 * the screen's width, as in the rows, and the box is drawn taller than the header so that clipping
 * squares it off against the first row.
 */
#include "features/pairing/discovery/JVNearbyDeviceListHeaderView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_ABSTRACT_CLASS(JVNearbyDeviceListHeaderView);

namespace {

double headerUnit()
{
    return JV_ScreenWidth() / 375;
}

} // namespace

JVNearbyDeviceListHeaderView::JVNearbyDeviceListHeaderView(std::string reuseIdentifier)
    : JVAHeaderSectionBaseView(std::move(reuseIdentifier))
{
}

std::shared_ptr<JVNearbyDeviceListHeaderView> JVNearbyDeviceListHeaderView::initWithReuseIdentifier(std::string reuseIdentifier)
{
    // Built after construction, because the button's handler needs a weak pointer to the header
    // and a constructor has no owning shared_ptr to take it from.
    auto header = std::make_shared<JVNearbyDeviceListHeaderView>(std::move(reuseIdentifier));
    header->build();
    return header;
}

std::shared_ptr<JVNearbyDeviceListHeaderView> JVNearbyDeviceListHeaderView::headerViewWithTableView(UITableView& tableView)
{
    return sectionHeaderViewWithTableView<JVNearbyDeviceListHeaderView>(tableView);
}

double JVNearbyDeviceListHeaderView::headerViewHeight() { return 80 * headerUnit(); }

std::optional<std::string> JVNearbyDeviceListHeaderView::titleOfGroup(const JVSearchActivatorDeviceListModel& group)
{
    // A null first entry counts like an empty group.
    if (group.deviceModels.empty() || !group.deviceModels.front())
        return std::nullopt;
    const auto& first = *group.deviceModels.front();
    switch (first.deviceModelType) {
    case JVActivatorKindSubDevice:
        // The one title taken from a device; a nameless sub-device falls back to the localized
        // text.
        return first.name.empty() ? jv_localized("jv_config_gateway_sub_dev") : first.name;
    case JVActivatorKindWifi:
    case JVActivatorKindHomeKit:
        return jv_localized("jv_config_wifi_dev");
    case JVActivatorKindWiredGateway:
        return jv_localized("jv_config_gateway_dev");
    case JVActivatorKindBleMesh:
    case JVActivatorKindBleMeshWifi:
    case JVActivatorKindBle:
    case JVActivatorKindBleWifi4:
    case JVActivatorKindBleWifi6:
    case JVActivatorKindSigMesh:
        return jv_localized("jv_config_bluetooth_dev");
    default:
        return std::nullopt;
    }
}

void JVNearbyDeviceListHeaderView::build()
{
    const double u = headerUnit();
    auto background = JVTheme::themedColor(&JVTheme::app_bg_color, 0xF4F5F7);
    setBackgroundColor(background);
    contentView()->setBackgroundColor(background);
    // The box runs past the header's foot: only its top corners show.
    setClipsToBounds(true);
    m_boxView = std::make_shared<UIView>();
    m_boxView->setBackgroundColor(UIColor::whiteColor());
    m_boxView->layer()->setCornerRadius(16 * u);
    contentView()->addSubview(m_boxView);
    m_addBtn = UIButton::buttonWithType(UIButtonType::Custom);
    auto theme = JVTheme::theme();
    m_addBtn->setBackgroundColor(theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF));
    m_addBtn->setTitleColor(theme ? theme->primary_button_font_color() : UIColor::whiteColor(), UIControlStateNormal);
    m_addBtn->setTitle(jv_localized("add"), UIControlStateNormal);
    m_addBtn->titleLabel()->setFont(UIFont::systemFontOfSize_weight(14, UIFontWeight::Semibold));
    m_addBtn->titleLabel()->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
    m_addBtn->setTitleEdgeInsets(UIEdgeInsetsMake(0, 16 * u, 0, 16 * u));
    // Half of the button's height of 32, which makes its ends round.
    m_addBtn->layer()->setCornerRadius(16 * u);
    m_addBtn->setAccessibilityIdentifier("add_list");
    // The header owns the button and the button its handler; a strong pointer here would close a
    // ring and keep the header alive for good.
    auto weak = weakFromThis<JVNearbyDeviceListHeaderView>();
    m_addBtn->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->addBtnClick();
    }, UIControlEventTouchUpInside);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::systemFontOfSize_weight(12, UIFontWeight::Medium));
    m_titleLabel->setTextColor(JV_HexColor(0x000000));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(NSTextAlignment::Left);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_addBtn);
}

void JVNearbyDeviceListHeaderView::setListModel(const JVSearchActivatorDeviceListModel& group)
{
    // A copy of the group, but its entries are pointers: picks made on them after this call still
    // reach the delegate.
    m_listModel = group;
    if (auto title = titleOfGroup(group))
        m_titleLabel->setText(*title);
    setNeedsLayout();
}

void JVNearbyDeviceListHeaderView::addBtnClick()
{
    // The delegate is held weakly; once it has gone, a tap does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->headerView_didClickBtnWithModel(*this, m_listModel);
}

void JVNearbyDeviceListHeaderView::layoutSubviews()
{
    JVAHeaderSectionBaseView::layoutSubviews();
    const double u = headerUnit();
    const double width = bounds().size.width;
    // At unit 1 the box spans 12 to 96 while the header ends at 80, so exactly the 16 of the lower
    // corner radius is cut off.
    m_boxView->setFrame(CGRect::make(15 * u, 12 * u, std::max(0.0, width - 30 * u), 84 * u));
    CGRect add = CGRect::make(width - 16 * u - 100 * u, 18 * u, 100 * u, 32 * u);
    m_addBtn->setFrame(add);
    // At unit 1 and a width of 375 the button starts at 375 - 116 = 259 and the title gets 259 -
    // 24 - 8 = 227; the gap of 8 doesn't scale.
    double titleLeft = 24 * u;
    m_titleLabel->setFrame(CGRect::make(titleLeft, add.minY(), std::max(0.0, add.minX() - titleLeft - 8), add.size.height));
}
