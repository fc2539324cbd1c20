#include "features/pairing/mesh/JVASBleMeshActivateView.h"

#include <algorithm>

#include "features/pairing/flow/JVPairingStepWidgets.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVASBleMeshActivateView);

namespace {

double meshCardScale() { return UIScreen::mainScreen()->bounds().size.width / 375; }

// The format's "%@" places in order; a format with fewer keeps the rest out.
std::string meshCardFormat(std::string format, const std::vector<std::string>& values)
{
    std::size_t from = 0;
    for (const auto& value : values) {
        std::size_t at = format.find("%@", from);
        if (at == std::string::npos)
            break;
        format.replace(at, 2, value);
        from = at + value.size();
    }
    return format;
}

std::shared_ptr<UIView> meshCardHairline()
{
    auto line = std::make_shared<UIView>();
    line->setBackgroundColor(JV_HexColor(0xE5E5E5));
    return line;
}

} // namespace

std::shared_ptr<JVASBleMeshActivateView> JVASBleMeshActivateView::make(
    std::weak_ptr<JVASBleMeshActivateViewDelegate> delegate)
{
    auto view = std::make_shared<JVASBleMeshActivateView>();
    view->setFrame(UIScreen::mainScreen()->bounds());
    view->m_delegate = std::move(delegate);
    view->build();
    return view;
}

void JVASBleMeshActivateView::build()
{
    setBackgroundColor(UIColor::clearColor());
    setAccessibilityIdentifier("search_mesh_device");
    // Touches behind the card do nothing.
    m_touchLayer = std::make_shared<UIControl>();
    m_touchLayer->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    addSubview(m_touchLayer);
    m_contentView = std::make_shared<UIView>();
    m_contentView->setBackgroundColor(UIColor::whiteColor());
    m_contentView->layer()->setCornerRadius(16);
    m_contentView->setClipsToBounds(true);
    addSubview(m_contentView);
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setText(jv_localized("jv_mesh_ble_add_title"));
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(16));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_contentView->addSubview(m_titleLabel);
    // The header: its picture, the title and the scan's ripples over it.
    m_imageView = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_search_meshble"));
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_imageView->setClipsToBounds(true);
    m_contentView->insertSubviewAtIndex(m_imageView, 0);
    m_animation = jv_pairingAnimation("bluetoothscan");
    m_animation->setAccessibilityIdentifier("search_mesh_device_scan");
    m_contentView->addSubview(m_animation);
    m_finishLabel = std::make_shared<UILabel>();
    m_finishLabel->setFont(UIFont::systemFontOfSize(12));
    m_finishLabel->setTextColor(UIColor::colorWithWhite(0, 0.5));
    m_finishLabel->setTextAlignment(NSTextAlignment::Center);
    m_finishLabel->setAccessibilityIdentifier("search_mesh_device_count");
    m_contentView->addSubview(m_finishLabel);
    m_middleLine = meshCardHairline();
    m_contentView->addSubview(m_middleLine);
    m_tableView = std::make_shared<UITableView>(CGRect::make(0, 0, 0, 0), UITableViewStyle::Plain);
    m_tableView->setBackgroundColor(UIColor::whiteColor());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setRowHeight(JVNearbyMeshBleActivatorCell::kRowHeight);
    m_tableView->registerClass<JVNearbyMeshBleActivatorCell>(JVNearbyMeshBleActivatorCell::kReuseIdentifier);
    m_tableView->setAccessibilityIdentifier("search_mesh_device_list");
    m_tableView->setDataSource(weakFromThis<JVASBleMeshActivateView>());
    m_tableView->setDelegate(weakFromThis<JVASBleMeshActivateView>());
    m_contentView->addSubview(m_tableView);
    m_bottomLine = meshCardHairline();
    m_contentView->addSubview(m_bottomLine);
    m_button = UIButton::buttonWithType(UIButtonType::Custom);
    m_button->setBackgroundColor(UIColor::clearColor());
    m_button->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
    m_button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    m_button->setAccessibilityIdentifier("search_mesh_device_confirm");
    std::weak_ptr<JVASBleMeshActivateView> weak = weakFromThis<JVASBleMeshActivateView>();
    m_button->addTarget([weak](UIControl&) {
        if (auto self = weak.lock())
            self->finishTapped();
    }, UIControlEventTouchUpInside);
    m_contentView->addSubview(m_button);
    setBusy(true);
    refreshCount();
}

void JVASBleMeshActivateView::setBusy(bool busy)
{
    m_canCellButtonEnable = !busy;
    if (busy && !m_animation->isAnimationPlaying())
        m_animation->play();
    else if (!busy)
        m_animation->stop();
    m_button->setTitle(jv_localized(busy ? "jv_device_detail_detecting_finish" : "done"), UIControlStateNormal);
}

void JVASBleMeshActivateView::refreshCount()
{
    std::size_t added = std::count_if(m_devList.begin(), m_devList.end(),
        [](const auto& e) { return e && e->deviceStatus == JVActivatorStatusAdded; });
    m_finishLabel->setText(meshCardFormat(jv_localized("jv_mesh_ble_add_complete"),
        { std::to_string(m_originalDevices.size()), std::to_string(added) }));
}

void JVASBleMeshActivateView::reloadRows()
{
    m_tableView->reloadData();
    m_tableView->layoutIfNeeded();
}

std::vector<std::shared_ptr<JVNearbyMeshBleActivatorCell>> JVASBleMeshActivateView::cells() const
{
    std::vector<std::shared_ptr<JVNearbyMeshBleActivatorCell>> shown;
    for (std::size_t row = 0; row < m_devList.size(); ++row)
        if (auto cell = std::dynamic_pointer_cast<JVNearbyMeshBleActivatorCell>(
                m_tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(long(row), 0))))
            shown.push_back(cell);
    return shown;
}

long JVASBleMeshActivateView::tableView_numberOfRowsInSection(UITableView& tableView, long section)
{
    (void)tableView, (void)section;
    return long(m_devList.size());
}

std::shared_ptr<UITableViewCell> JVASBleMeshActivateView::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVNearbyMeshBleActivatorCell>(
        tableView.dequeueReusableCellWithIdentifier_forIndexPath(JVNearbyMeshBleActivatorCell::kReuseIdentifier, indexPath));
    if (!cell)
        cell = std::make_shared<JVNearbyMeshBleActivatorCell>();
    long row = indexPath.row();
    if (row < 0 || std::size_t(row) >= m_devList.size())
        return cell;
    cell->setIsAnimationPlay(row == m_selectedRow);
    cell->setDelegate(std::dynamic_pointer_cast<JVNearbyMeshBleActivatorCellDelegate>(sharedFromThis<UIView>()));
    cell->setButtonEnable(m_canCellButtonEnable);
    cell->setDeviceModel_withIndex(m_devList[std::size_t(row)], row);
    return cell;
}

std::optional<double> JVASBleMeshActivateView::tableView_heightForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    (void)tableView, (void)indexPath;
    return JVNearbyMeshBleActivatorCell::kRowHeight;
}

void JVASBleMeshActivateView::setOriginalDevices(const JVActivatorDeviceModels& entries)
{
    if (entries.empty())
        return;
    m_originalDevices = entries;
    refreshCount();
}

void JVASBleMeshActivateView::showActivatoredDevice(const JVActivatorDeviceModelPtr& entry)
{
    if (!entry)
        return;
    m_devList.push_back(entry);
    if (m_devList.size() == m_originalDevices.size())
        setBusy(false);
    reloadRows();
    refreshCount();
}

void JVASBleMeshActivateView::reloadView(const JVActivatorDeviceModels& entries)
{
    m_devList = entries;
    m_selectedRow = -1;
    setBusy(false);
    reloadRows();
    refreshCount();
}

void JVASBleMeshActivateView::show()
{
    auto window = JV_MainWindow();
    if (!window)
        return;
    ++m_hideGeneration;
    setFrame(window->bounds());
    window->addSubview(sharedFromThis<UIView>());
    setNeedsLayout();
    layoutIfNeeded();
    reloadRows();
}

void JVASBleMeshActivateView::buttonRetry_withIndex(const JVActivatorDeviceModelPtr& entry, long row)
{
    setBusy(true);
    m_selectedRow = row;
    reloadRows();
    if (auto delegate = m_delegate.lock())
        delegate->configDeivce(entry);
}

void JVASBleMeshActivateView::cancleAction()
{
    // Help was opened: the card goes at once and the run ends.
    ++m_hideGeneration;
    removeFromSuperview();
    m_canCellButtonEnable = true;
    if (auto delegate = m_delegate.lock())
        delegate->finishAction();
}

void JVASBleMeshActivateView::finishTapped()
{
    m_canCellButtonEnable = true;
    if (auto delegate = m_delegate.lock())
        delegate->finishAction();
    m_animation->stop();
    std::uint64_t generation = ++m_hideGeneration;
    std::weak_ptr<JVASBleMeshActivateView> weak = weakFromThis<JVASBleMeshActivateView>();
    DispatchQueue::main()->after(kHideDelay, [weak, generation] {
        if (auto self = weak.lock(); self && self->m_hideGeneration == generation)
            self->removeFromSuperview();
    });
}

void JVASBleMeshActivateView::layoutSubviews()
{
    UIView::layoutSubviews();
    double s = meshCardScale();
    double w = bounds().size.width, h = bounds().size.height;
    m_touchLayer->setFrame(bounds());
    double cardWidth = w - 2 * 24 * s, cardHeight = 362 * s;
    m_contentView->setFrame(CGRect::make(24 * s, (h - cardHeight) / 2, cardWidth, cardHeight));
    double top = 106 * s;
    m_titleLabel->setFrame(CGRect::make(16 * s, 14 * s, cardWidth - 32 * s, 22));
    m_imageView->setFrame(CGRect::make(0, 0, cardWidth, top));
    m_animation->setFrame(CGRect::make(cardWidth / 2 - 40 * s, 14 * s + 24, 80 * s, 40 * s));
    m_finishLabel->setFrame(CGRect::make(16 * s, top - 26 * s, cardWidth - 32 * s, 16));
    m_middleLine->setFrame(CGRect::make(0, top, cardWidth, 0.5));
    double listHeight = 200 * s;
    bool widthChanged = m_tableView->bounds().size.width != cardWidth;
    m_tableView->setFrame(CGRect::make(0, top + 0.5, cardWidth, listHeight));
    m_bottomLine->setFrame(CGRect::make(18, top + 0.5 + listHeight, cardWidth - 36, 0.5));
    double buttonTop = top + 1 + listHeight;
    m_button->setFrame(CGRect::make(0, buttonTop, cardWidth, cardHeight - buttonTop));
    if (widthChanged)
        reloadRows();
}
