#include "features/group/linkage/bind/JVDeviceBindSelectListViewController.h"

#include <algorithm>

#include "features/group/linkage/bind/JVDeviceBindUtil.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceBindSelectListViewController);

namespace {

constexpr const char* kChooserRow = "JVDeviceBindChooseDeviceCell";
constexpr const char* kChooserEmpty = "JVDeviceBindChooseActionEmptyCell";

// A candidate row: a 48-point icon 18 from the left, the name 15 right of it.
class JVDeviceBindChooseDeviceCell : public UITableViewCell {
public:
    JVDeviceBindChooseDeviceCell()
        : UITableViewCell(UITableViewCellStyle::Default, kChooserRow)
    {
    }
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        const CGRect b = contentView()->bounds();
        imageView()->setFrame(CGRect::make(18, b.size.height / 2 - 24, 48, 48));
        const double left = 18 + 48 + 15;
        textLabel()->setFrame(CGRect::make(left, 0, std::max(0.0, b.size.width - left - 8), b.size.height));
    }
};

} // namespace

void JVDeviceBindSelectListViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    m_strip = std::make_shared<UIScrollView>();
    m_strip->setFrame(CGRect::make(0, JV_NaviBarHeight(), JV_ScreenWidth(), 44));
    m_strip->setShowsHorizontalScrollIndicator(false);
    m_strip->setBackgroundColor(UIColor::whiteColor());
    // Under the bar: the bar's title holder takes the taps of controls put in it.
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("jv_device_bind_add_associated")));
    view()->addSubview(m_strip);

    auto table = tableView();
    const double top = JV_NaviBarHeight() + 44;
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::colorWithHex(0xF7F7F7));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setAccessibilityIdentifier("setaction_devicelist");
    table->registerCellFactory(kChooserRow, [] { return std::make_shared<JVDeviceBindChooseDeviceCell>(); });
    table->registerCellFactory(kChooserEmpty, [] { return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kChooserEmpty); });
    view()->addSubview(table);

    auto homeId = JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    if (!home)
        return;
    auto input = JVDeviceBindChooserPages::factsOf(*home);
    for (const auto& row : m_selectedDevices)
        input.selected.push_back({ row.devId, row.isMainDev });
    m_service = std::make_shared<JVDeviceBindService>();
    std::weak_ptr<JVDeviceBindSelectListViewController> weak = sharedFromThis<JVDeviceBindSelectListViewController>();
    m_service->getCanOperationDeviceList(
        [weak, input](const Value& result) mutable {
            auto self = weak.lock();
            if (!self)
                return;
            for (const Value& entry : result.arrayValue())
                input.allowed.insert(entry["devId"].stringValue());
            self->m_pages = JVDeviceBindChooserPages::build(input);
            self->m_loaded = true;
            self->buildTabs();
            self->showPage(0);
        },
        // A refused list leaves the chooser without pages.
        nullptr);
}

void JVDeviceBindSelectListViewController::buildTabs()
{
    for (const auto& tab : m_tabs)
        tab->removeFromSuperview();
    m_tabs.clear();
    std::weak_ptr<JVDeviceBindSelectListViewController> weak = sharedFromThis<JVDeviceBindSelectListViewController>();
    double x = 18;
    for (std::size_t i = 0; i < m_pages.titles.size(); ++i) {
        auto tab = UIButton::buttonWithType(UIButtonType::Custom);
        tab->setTitle(m_pages.titles[i], UIControlStateNormal);
        tab->titleLabel()->setFont(UIFont::systemFontOfSize(16));
        CGSize fit = tab->titleLabel()->sizeThatFits({ 300, 44 });
        tab->setFrame(CGRect::make(x, 0, fit.width + 8, 44));
        tab->setAccessibilityIdentifier("device_bind_tab_" + std::to_string(i));
        tab->addTarget([weak, i](UIControl&) { if (auto self = weak.lock()) self->showPage(i); }, UIControlEventTouchUpInside);
        m_strip->addSubview(tab);
        m_tabs.push_back(tab);
        x += fit.width + 8 + 20;
    }
    m_strip->setContentSize({ x, 44 });
}

void JVDeviceBindSelectListViewController::showPage(std::size_t index)
{
    if (index >= m_pages.titles.size())
        return;
    m_page = index;
    // The chosen tab in the accent colour, the others grey.
    auto accent = JVTheme::themedColor(&JVTheme::primary_button_bg_color, 0xFF6A00);
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setTitleColor(i == index ? accent : UIColor::colorWithHex(0x444444), UIControlStateNormal);
    tableView()->reloadData();
}

long JVDeviceBindSelectListViewController::tableView_numberOfRowsInSection(UITableView&, long)
{
    if (!m_loaded)
        return 0;
    const auto& rows = m_pages.rows(m_page);
    return rows.empty() ? 1 : long(rows.size());
}

std::shared_ptr<UITableViewCell> JVDeviceBindSelectListViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    const auto& rows = m_pages.rows(m_page);
    if (rows.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kChooserEmpty, path);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        cell->setBackgroundColor(UIColor::colorWithHex(0xF7F7F7));
        cell->imageView()->setImage(nullptr);
        cell->textLabel()->setText(jv_localized("devicelist_nodevice"));
        cell->textLabel()->setFont(UIFont::systemFontOfSize(12));
        cell->textLabel()->setTextColor(UIColor::colorWithHex(0x8A8E91, 0.5));
        cell->textLabel()->setTextAlignment(NSTextAlignment::Center);
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kChooserRow, path);
    if (std::size_t(path.row()) >= rows.size())
        return cell;
    const auto& row = rows[std::size_t(path.row())];
    cell->setAccessibilityIdentifier("setaction_devicelist_item");
    cell->textLabel()->setText(row.name);
    cell->textLabel()->setFont(UIFont::systemFontOfSize(16));
    cell->textLabel()->setTextColor(UIColor::colorWithHex(0x22242C));
    jv_setImageWithURL(cell->imageView(), row.iconUrl, UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_device_empty"));
    cell->contentView()->setAlpha(row.disable ? 0.5 : 1.0);
    cell->setSelectionStyle(row.disable ? UITableViewCellSelectionStyle::None : UITableViewCellSelectionStyle::Default);
    auto arrow = std::make_shared<UIImageView>(UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_grey_arrow"));
    arrow->setFrame(CGRect::make(0, 0, 8, 14));
    cell->setAccessoryView(arrow);
    return cell;
}

std::optional<double> JVDeviceBindSelectListViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return m_pages.rows(m_page).empty() ? JV_ScreenHeight() - JV_NaviBarHeight() - 44 : 72.0;
}

void JVDeviceBindSelectListViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    table.deselectRowAtIndexPath_animated(path, true);
    const auto& rows = m_pages.rows(m_page);
    if (std::size_t(path.row()) < rows.size() && !rows[std::size_t(path.row())].disable)
        JVDeviceBindUtil::gotoDeviceBindKeyListViewController(rows[std::size_t(path.row())].devId);
}
