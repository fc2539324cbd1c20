/*
 * Turns the section and row models in m_datas into a themed grouped table. Each table callback
 * looks its section or row up in m_datas by position and asks the model for heights, texts and
 * reuse identifier; configCell then fills the dequeued cell, and a tap or a switch goes back to
 * the row model as an action. Positions outside the data get blank or default answers. The device
 * id has to be set before the device or the DP manager is first asked for, and the table exists
 * only from viewDidLoad on.
 */
#include "features/camera/settings/JarvoSmartCameraBaseSettingViewController.h"

#include <algorithm>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/settings/JarvoSmartCameraBadgeTableViewCell.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JarvoSmartCameraBaseSettingViewController);
JV_REGISTER_CLASS(JarvoSmartCameraCenterTitleCellTableViewCell);

// Looked up on first use and then kept. A lookup that finds nothing is tried again on the next
// call, but once a device is held, a later setDevId does not replace it.
std::shared_ptr<JarvoSmartDevice> JarvoSmartCameraBaseSettingViewController::device()
{
    if (!m_device)
        m_device = JarvoSmartDevice::deviceWithDeviceId(m_devId);
    return m_device;
}

std::shared_ptr<JarvoSmartCameraDPManager> JarvoSmartCameraBaseSettingViewController::dpManager()
{
    // A manager handed over through setDpManager before the first use is found here and kept, so
    // the page shares it instead of making its own.
    if (!m_dpManager)
        m_dpManager = JarvoSmartCameraDPManager::initWithDeviceId(m_devId);
    return m_dpManager;
}

// Null stands for a position outside the data. Callers must check for it: the table methods answer
// it with an empty cell or the default height, and a tap on it runs no action.
JarvoSmartCameraBaseSettingViewController::RowPtr JarvoSmartCameraBaseSettingViewController::rowModelAtIndexPath(
    const NSIndexPath& indexPath) const
{
    if (indexPath.section() < 0 || std::size_t(indexPath.section()) >= m_datas.size())
        return nullptr;
    const auto& rows = m_datas[std::size_t(indexPath.section())]->rowModels;
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= rows.size())
        return nullptr;
    return rows[std::size_t(indexPath.row())];
}

void JarvoSmartCameraBaseSettingViewController::setPageTitle(const std::string& title)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto item = JVNavigationBarItem::centerItem(title);
    item->setNormalTintColor(config->textColor());
    item->setTitleFont(config->naviTitleFont());
    // The title is only text, so it takes no touches.
    item->setUserInteractionEnabled(false);
    setJv_topBarCenterItems(*this, { item });
}

void JarvoSmartCameraBaseSettingViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    view()->setBackgroundColor(config->themeColor());
    // The bar wears the theme too: a white bar over a dark page reads as a fault.
    setJv_topBarBackgroundColor(*this, config->contentColor());
    setJv_topBarSeparatorAlpha(*this, 0);
    setJv_topBarBackItem(*this, leftBackItemWhenNormal());
    double top = JV_NaviBarHeight();
    m_tableView = std::make_shared<UITableView>(CGRect { 0, top, JV_ScreenWidth(), JV_ScreenHeight() - top },
        UITableViewStyle::Grouped);
    m_tableView->setBackgroundColor(config->themeColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The last row clears the screen's bottom edge.
    m_tableView->setContentInset({ 0, 0, 20, 0 });
    // These identifiers have to match what the rows return from reuseIdentifier(). A page with its
    // own cell kinds adds them through registerCell after this method has run, because m_tableView
    // is null before.
    m_tableView->registerClass<JarvoSmartCameraTableViewCell>(JarvoSmartCameraSettingRowModel::kBaseCell);
    m_tableView->registerClass<JarvoSmartCameraBadgeTableViewCell>("badgeCell");
    m_tableView->registerClass<JarvoSmartCameraCenterTitleCellTableViewCell>(JarvoSmartCameraCenterTitleRowModel::kOperationCell);
    // Weak references, because the page owns the table: strong ones would form a cycle and neither
    // would be released.
    m_tableView->setDataSource(weakFromThis<JarvoSmartCameraBaseSettingViewController>());
    m_tableView->setDelegate(weakFromThis<JarvoSmartCameraBaseSettingViewController>());
    view()->addSubview(m_tableView);
}

long JarvoSmartCameraBaseSettingViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    if (section < 0 || std::size_t(section) >= m_datas.size())
        return 0;
    return long(m_datas[std::size_t(section)]->rowModels.size());
}

std::shared_ptr<UITableViewCell> JarvoSmartCameraBaseSettingViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath)
{
    auto row = rowModelAtIndexPath(indexPath);
    if (!row)
        return std::make_shared<UITableViewCell>();
    auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(row->reuseIdentifier(), indexPath);
    // A row whose identifier yields no cell falls back to the standard cell, so its texts still
    // show.
    if (!cell)
        cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(JarvoSmartCameraSettingRowModel::kBaseCell, indexPath);
    // A virtual call, so a derived page can fill its own cell kinds here.
    if (cell)
        configCell(*cell, row);
    // A chosen option's mark is the table's selection of its row, kept
    // from the model so a reload cannot lose it.
    if (row->accessoryType() == JarvoSmartCameraAccessoryType::Selection) {
        // The model decides and the table follows. After a reload has dropped the selection, a row
        // with isSelected() true is selected again, without animation or scrolling; a row selected
        // only in the table is deselected. Where both agree nothing is called.
        auto chosen = tableView.indexPathsForSelectedRows();
        bool selected = std::find(chosen.begin(), chosen.end(), indexPath) != chosen.end();
        if (row->isSelected() && !selected)
            tableView.selectRowAtIndexPath_animated_scrollPosition(indexPath, false, UITableViewScrollPosition::None);
        else if (!row->isSelected() && selected)
            tableView.deselectRowAtIndexPath_animated(indexPath, false);
    }
    return cell;
}

void JarvoSmartCameraBaseSettingViewController::configCell(UITableViewCell& cell, const RowPtr& row)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    cell.setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell.setBackgroundColor(config->contentColor());
    // The cell's type picks the branch, not the row's. A centred cell paired with a null row or
    // another kind of row gets an empty title, which also clears text left from earlier use.
    if (auto center = dynamic_cast<JarvoSmartCameraCenterTitleCellTableViewCell*>(&cell)) {
        auto title = std::dynamic_pointer_cast<JarvoSmartCameraCenterTitleRowModel>(row);
        center->centerTitleLabel()->setText(title ? title->centerTitle : std::string());
        center->centerTitleLabel()->setTextColor(config->textColor());
        return;
    }
    auto standard = dynamic_cast<JarvoSmartCameraTableViewCell*>(&cell);
    // Cells of other kinds leave here with only the common background and selection style set, so
    // a page that adds such a cell fills in the rest itself.
    if (!standard || !row)
        return;
    // Only what this row has goes in: reuse took the last row's labels out.
    if (auto text = row->leftText(); text && !text->empty())
        standard->leftTextLabel()->setText(*text);
    if (auto text = row->rightText(); text && !text->empty())
        standard->rightTextLabel()->setText(*text);
    if (auto text = row->bottomText(); text && !text->empty())
        standard->bottomTextLabel()->setText(*text);
    standard->setJv_accessoryType(row->accessoryType());
    // Both conditions matter: the row must be a switch row and must currently show a switch as its
    // accessory. Otherwise no handler is attached here.
    if (auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row);
        toggle && row->accessoryType() == JarvoSmartCameraAccessoryType::Switch) {
        // The cell may outlive the row once setDatas replaces the models. The weak pointer keeps
        // the handler from holding the old row alive, and a switch flipped after the row is gone
        // does nothing.
        std::weak_ptr<JarvoSmartCameraSwitchRowModel> weakRow = toggle;
        standard->setSwitchOn(toggle->switchOn, [weakRow](UISwitch& control) {
            if (auto r = weakRow.lock())
                r->switchValuedChanged(std::static_pointer_cast<UIControl>(control.shared_from_this()));
        });
    }
}

void JarvoSmartCameraBaseSettingViewController::jv_showProgressView()
{
    JVProgressHUD::showHUDAddedTo(view());
}

void JarvoSmartCameraBaseSettingViewController::jv_hideProgressView()
{
    JVProgressHUD::hideAllHUDFor(view());
}

void JarvoSmartCameraBaseSettingViewController::jv_showToast(const std::string& text)
{
    jv_hideProgressView();
    JXProgressUtils::show(text, "", nullptr, 2, nullptr);
}

void JarvoSmartCameraBaseSettingViewController::jv_showWarning(const std::string& text)
{
    jv_hideProgressView();
    JXProgressUtils::show(text, std::string(kCameraSettingBundle) + "/ipc_toast_warning", nullptr, 2, nullptr);
}

std::optional<double> JarvoSmartCameraBaseSettingViewController::tableView_heightForRowAtIndexPath(UITableView&,
    const NSIndexPath& indexPath)
{
    auto row = rowModelAtIndexPath(indexPath);
    return row ? row->rowHeight() : JarvoSmartCameraSettingRowModel::kDefaultRowHeight;
}

std::optional<double> JarvoSmartCameraBaseSettingViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    if (section < 0 || std::size_t(section) >= m_datas.size())
        return JarvoSmartCameraSettingSectionModel::kDefaultHeaderHeight;
    // The same headerHeight() sizes the label in tableView_viewForHeaderInSection, so the text's
    // frame and the space reserved for it agree.
    return m_datas[std::size_t(section)]->headerHeight();
}

std::optional<double> JarvoSmartCameraBaseSettingViewController::tableView_heightForFooterInSection(UITableView&, long section)
{
    if (section < 0 || std::size_t(section) >= m_datas.size())
        return JarvoSmartCameraSettingSectionModel::kDefaultFooterHeight;
    return m_datas[std::size_t(section)]->footerHeight();
}

std::shared_ptr<JVNavigationBarItem> JarvoSmartCameraBaseSettingViewController::leftBackItemWhenNormal() const
{
    auto back = JVNavigationBarItem::backItem();
    back->setNormalTintColor(JarvoSmartCameraSettingPanelConfig::sharedConfig()->textColor());
    return back;
}

std::shared_ptr<UIView> JarvoSmartCameraBaseSettingViewController::sectionHeadViewWithLeftStr_rightStr(const std::string& left,
    const std::string& right, CGSize size)
{
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    auto view = std::make_shared<UIView>(CGRect { 0, 0, size.width, size.height });
    view->setBackgroundColor(config->themeColor());
    // Adds each label to the view as it makes it. The captures are by reference, which holds
    // because the lambda is used only inside this call.
    auto label = [&](const std::string& text) {
        auto l = std::make_shared<UILabel>();
        l->setText(text);
        l->setFont(UIFont::systemFontOfSize(12));
        l->setTextColor(config->subTextColor());
        view->addSubview(l);
        return l;
    };
    auto leftLabel = label(left);
    auto rightLabel = label(right);
    rightLabel->setTextAlignment(NSTextAlignment::Right);
    // The left text keeps its width; the right one gives way.
    double leftWidth = std::min(leftLabel->sizeThatFits(size).width, std::max(0.0, size.width - 15 - 16));
    // In a width of 375, a left text 100 wide spans 15 to 115. The right text may then start at
    // 130 and has up to 229 points; one 60 wide spans 299 to 359.
    leftLabel->setFrame(CGRect { 15, 0, leftWidth, size.height });
    double rightStart = 15 + leftWidth + 15;
    // A left text at its limit of 344 puts rightStart at 374, which leaves 375 - 16 - 374 = -15.
    // The max turns that into 0, so the right label vanishes rather than getting a negative width.
    double rightWidth = std::min(rightLabel->sizeThatFits(size).width, std::max(0.0, size.width - 16 - rightStart));
    rightLabel->setFrame(CGRect { size.width - 16 - rightWidth, 0, rightWidth, size.height });
    return view;
}

std::shared_ptr<UIView> JarvoSmartCameraBaseSettingViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    auto view = std::make_shared<UIView>();
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    view->setBackgroundColor(config->themeColor());
    if (section < 0 || std::size_t(section) >= m_datas.size())
        return view;
    auto& s = m_datas[std::size_t(section)];
    double height = s->headerHeight();
    // A right title that is present and not empty selects the two-text header; otherwise a single
    // label is used, which may wrap over several lines.
    if (s->headerRightTitle() && !s->headerRightTitle()->empty())
        return sectionHeadViewWithLeftStr_rightStr(s->headerTitle().value_or(""), *s->headerRightTitle(),
            CGSize { JV_ScreenWidth(), height });
    auto label = std::make_shared<UILabel>();
    label->setText(s->headerTitle().value_or(""));
    label->setFont(config->sectionHeaderFont());
    label->setTextColor(config->subTextColor());
    label->setNumberOfLines(0);
    // Margins of 16 on both sides: a screen 375 wide leaves 343 for the text.
    label->setFrame(CGRect { 16, 0, JV_ScreenWidth() - 32, height });
    view->addSubview(label);
    return view;
}

std::shared_ptr<UIView> JarvoSmartCameraBaseSettingViewController::tableView_viewForFooterInSection(UITableView&, long section)
{
    auto view = std::make_shared<UIView>();
    auto config = JarvoSmartCameraSettingPanelConfig::sharedConfig();
    view->setBackgroundColor(config->themeColor());
    if (section < 0 || std::size_t(section) >= m_datas.size())
        return view;
    auto& s = m_datas[std::size_t(section)];
    auto title = s->footerTitle();
    // A section without a footer text still gets a view in the theme colour, only without a label.
    if (!title || title->empty())
        return view;
    // The section sized its footer for this text.
    auto label = std::make_shared<UILabel>();
    label->setText(*title);
    label->setFont(config->sectionHeaderFont());
    label->setTextColor(config->subTextColor());
    label->setNumberOfLines(0);
    label->setFrame(CGRect { 16, 0, JV_ScreenWidth() - 32, s->footerHeight() });
    view->addSubview(label);
    return view;
}

void JarvoSmartCameraBaseSettingViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    // The local pointer keeps the row alive while its action runs, even if that action replaces
    // the page's data.
    auto row = rowModelAtIndexPath(indexPath);
    // For a Selection row the table's selection is the mark of the chosen option, so it must stay.
    // Rows of other types lose theirs at once, before the action runs.
    if (!row || row->accessoryType() != JarvoSmartCameraAccessoryType::Selection)
        tableView.deselectRowAtIndexPath_animated(indexPath, true);
    // Rows that answer false to autoPerformAction() do nothing on a tap. The action gets null
    // because no control sent it.
    if (row && row->autoPerformAction())
        row->performActionWitObject(nullptr);
}

// Sets only what is the same for all rows; the title and its theme colour come from configCell
// each time the cell is used.
JarvoSmartCameraCenterTitleCellTableViewCell::JarvoSmartCameraCenterTitleCellTableViewCell()
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_label = std::make_shared<UILabel>();
    m_label->setFont(UIFont::boldSystemFontOfSize(17));
    m_label->setTextAlignment(NSTextAlignment::Center);
    contentView()->addSubview(m_label);
}

void JarvoSmartCameraCenterTitleCellTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The label fills the whole content area, so its centred alignment centres the title in the
    // row at whatever size the row has.
    m_label->setFrame(contentView()->bounds());
}
