#include "features/camera/classicsettings/JVSelectBellTypeViewController.h"

#include "features/camera/classic/JVCameraBellService.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVSelectBellTypeViewController);
JV_INSTANCE_VARIABLES(JVSelectBellTypeViewController, m_timeView)

using BellPage = JVSelectBellTypeViewController;

BellPage::JVSelectBellTypeViewController()
{
    for (std::int64_t type : { 1, 2, 3 })
        addAction("chime" + std::to_string(type), [this, type](const Value&) { choose(type); });
}

bool BellPage::isSupportBellTime() { return dpManager()->isSupportDP(JarvoSmartCameraBellTimeDPName); }

void BellPage::viewDidLoad()
{
    // The page's own DP manager, whatever an opener handed over.
    setDpManager(JarvoSmartCameraDPManager::initWithDeviceId(devId()));
    JVClassicSettingTablePage::viewDidLoad();
    setPageTitle("ipc_setting_chime");
    m_timeView = std::make_shared<JVSelectBellTimeView>(CGRect { JV_ScreenWidth() - 28 - 88, 5, 88, 40 });
    m_timeView->setDelegate(std::dynamic_pointer_cast<JVSelectBellTimeViewDelegate>(shared_from_this()));
    initData();
}

void BellPage::initData()
{
    m_currentRow = jv_int(dpManager()->valueForDP(JarvoSmartCameraBellModeDPName));
    m_second = isSupportBellTime() ? jv_int(dpManager()->valueForDP(JarvoSmartCameraBellTimeDPName)) : 5;
    m_isExpand = m_currentRow == 2 && isSupportBellTime();
    m_pCurrentRow = m_currentRow;
    m_pSecond = m_second;
    rebuild();
}

void BellPage::rebuild()
{
    auto titles = JVCameraBellService::getBellList();
    Sections sections(1);
    for (std::size_t i = 0; i < titles.size(); ++i)
        sections[0].push_back(Value::dict({ { "title", titles[i] }, { "action", "chime" + std::to_string(i + 1) },
            { "isSelect", std::int64_t(i + 1) == m_currentRow } }));
    if (m_isExpand)
        sections.push_back({ Value::dict({ { "title", jv_localized("ipc_digital_chime_time") }, { "ringTime", true } }) });
    m_timeView->setTime((unsigned long)(m_second));
    setSections(std::move(sections));
}

void BellPage::choose(std::int64_t type)
{
    if (type == m_currentRow)
        return;
    m_currentRow = type;
    m_isExpand = type == 2 && isSupportBellTime();
    rebuild();
}

BellPage::CellKind BellPage::cellKindAt(const NSIndexPath&, const Value&) const
{
    return CellKind::Custom;
}

std::shared_ptr<UITableViewCell> BellPage::chimeCell(const NSIndexPath& indexPath, const Value& item)
{
    // The chime pop-up's rows: the mark on the left, the title faded until chosen.
    auto cell = std::make_shared<UITableViewCell>();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    bool chosen = item["isSelect"].boolValue();
    double w = JV_ScreenWidth();
    auto mark = std::make_shared<UIImageView>(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_unchecked"));
    mark->setHighlightedImage(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_common_checked"));
    mark->setContentMode(UIViewContentMode::Center);
    mark->setFrame(CGRect { 1, 0, 50, 50 });
    mark->setHighlighted(chosen);
    auto title = std::make_shared<UILabel>(CGRect { 52, 0, w - 52, 50 });
    title->setText(item["title"].stringValue());
    title->setFont(UIFont::systemFontOfSize(15));
    title->setTextColor(JV_HexColor(0x303030)->colorWithAlphaComponent(chosen ? 1 : 0.5));
    auto line = std::make_shared<UIView>(CGRect { 15, 49, w - 15, 1 });
    line->setBackgroundColor(JV_HexColor(0xDDDFE8));
    line->setHidden(indexPath.row() + 1 == long(JVCameraBellService::getBellList().size()));
    for (const auto& part : std::initializer_list<std::shared_ptr<UIView>> { mark, title, line })
        cell->contentView()->addSubview(part);
    return cell;
}

std::shared_ptr<UITableViewCell> BellPage::customCellAt(UITableView&, const NSIndexPath& indexPath, const Value& item)
{
    if (!item["ringTime"].boolValue())
        return chimeCell(indexPath, item);
    auto cell = std::make_shared<UITableViewCell>();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto label = std::make_shared<UILabel>(CGRect { 15, 5, JV_ScreenWidth() - 150, 40 });
    label->setText(item["title"].stringValue());
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(JV_HexColor(0x303030));
    cell->contentView()->addSubview(label);
    m_timeView->removeFromSuperview();
    cell->contentView()->addSubview(m_timeView);
    return cell;
}

void BellPage::jv_naviBackItemAction(const JVNavigationBarItemPtr&) { backItemClicked(); }

void BellPage::backItemClicked()
{
    auto nav = navigationController();
    bool changed = m_currentRow != m_pCurrentRow || m_second != m_pSecond;
    if (!changed || m_currentRow == 0) {
        if (nav)
            nav->popViewControllerAnimated(true);
        return;
    }
    if (m_saving)
        return;
    auto model = deviceModel();
    if (!model || !model->isOnline()) {
        // Leaving would drop the choice unseen: say why it cannot be kept.
        JXProgressUtils::showError(jv_localized("title_device_offline"));
        return;
    }
    m_saving = true;
    JVProgressHUD::showHUDToKeyWindow();
    std::weak_ptr<BellPage> weak = weakFromThis<BellPage>();
    JVCameraBellService::setBellTime(m_second, m_currentRow, JVCameraDPWriterOf(dpManager()),
        [weak] {
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            if (auto n = self->navigationController())
                n->popViewControllerAnimated(true);
        },
        [weak](const NSError&) {
            JVProgressHUD::hideHUDForKeyWindow();
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            JVProgressHUD::showWarningMessage(jv_localized("fail"), nullptr, nullptr);
        });
}
