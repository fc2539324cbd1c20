#include "features/camera/face/screens/JVAIFaceDetailViewController.h"

#include <algorithm>

#include "features/camera/face/screens/JVAIRecordDetailViewController.h"
#include "features/camera/face/screens/JVFaceDayHeader.h"
#include "features/camera/face/screens/JVFaceRecordEditItems.h"
#include "features/camera/face/screens/JVFaceRecordLoading.h"
#include "features/camera/face/views/JVAIFaceDetailCollectionViewCell.h"
#include "features/camera/face/views/JVFacePicture.h"
#include "features/camera/face/views/JVFaceStyle.h"
#include "features/camera/face/views/JVFaceTexts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshStateHeader.h"

JV_REGISTER_CLASS(JVAIFaceDetailViewController);
JV_INSTANCE_VARIABLES(JVAIFaceDetailViewController, m_face, m_name, m_grid, m_confirmDelete)

namespace {

std::shared_ptr<UIView> bar(double y, double height, std::uint32_t colour)
{
    auto view = std::make_shared<UIView>(CGRect { 0, y, JV_ScreenWidth(), height });
    view->setBackgroundColor(JV_HexColor(colour));
    return view;
}

void placeLabel(UILabel& label, double left, double maxWidth, double barHeight)
{
    CGSize s = label.sizeThatFits({ maxWidth, barHeight });
    double h = std::min(s.height, barHeight);
    label.setFrame({ left, (barHeight - h) / 2, std::min(s.width, maxWidth), h });
}

} // namespace

JVAIFaceDetailViewController::JVAIFaceDetailViewController()
    : m_pager([](const JVAIFaceRecognitionModel& r) { return jvFaceTime(r.timeStr, "yyyy-MM-dd"); })
{
}

void JVAIFaceDetailViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    m_pager.reset();
    m_placeholder = jvFacePlaceholder();
    m_edit.reset();
    setUpNav();
    setUpUI();
    if (auto header = jv_refreshHeader(*m_grid))
        header->beginRefreshing();
}

JVNavigationBarItemPtr JVAIFaceDetailViewController::leftBackItemWhenNormal() const { return jvFaceLeftBackItemWhenNormal(); }

JVNavigationBarItemPtr JVAIFaceDetailViewController::rightTitleItemWhenNormal() const
{
    auto menu = JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_hover_setting"));
    });
    menu->setAccessibilityIdentifier("jarvo_ai_face_person_menu");
    menu->setAccessibilityLabel(jv_localized("action_more"));
    return menu;
}

JVNavigationBarItemPtr JVAIFaceDetailViewController::leftBackItemWhileEditting() const { return jvFaceLeftBackItemWhileEditting(); }

JVNavigationBarItemPtr JVAIFaceDetailViewController::rightTitleItemWhileEditting() const
{
    return jvFaceRightTitleItemWhileEditting();
}

JVNavigationBarItemPtr JVAIFaceDetailViewController::rightTitleItemWhileEdittingClicked() const
{
    return jvFaceRightTitleItemWhileEdittingClicked();
}

void JVAIFaceDetailViewController::setUpNav()
{
    setJv_topBarBackItem(*this, leftBackItemWhenNormal());
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithMaker([](JVNavigationBarItemMaker& make) {
        make.normalTitle(jv_localized("ipc_ai_fr_list_person_toptitle")).userInteractionEnabled(false);
    }));
    setJv_topBarRightItem(*this, rightTitleItemWhenNormal());
}

void JVAIFaceDetailViewController::setUpUI()
{
    double W = JV_ScreenWidth(), H = JV_ScreenHeight(), N = JV_NaviBarHeight();
    view()->setBackgroundColor(JV_HexColor(0xF5F5F5));
    auto tip = bar(N, 64, 0xF5F5F5);
    tip->setBackgroundColor(UIColor::clearColor());
    auto tipLabel = jvFaceLabel(12, 0x989898, jv_localized("ipc_ai_fr_list_person_tip"));
    tipLabel->setNumberOfLines(0);
    tip->addSubview(tipLabel);
    placeLabel(*tipLabel, 15, W - 30, 64);
    view()->addSubview(tip);

    auto avatar = bar(N + 64, 236, 0xFFFFFF);
    auto frame = std::make_shared<UIImageView>(UIImage::imageNamed("jv_aiface_face_bg"));
    frame->setFrame({ (W - 140) / 2, 32, 140, 140 });
    avatar->addSubview(frame);
    m_face = std::make_shared<UIImageView>(CGRect { 10, 10, 120, 120 });
    m_face->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_face->setClipsToBounds(true);
    frame->addSubview(m_face);
    m_name = jvFaceLabel(20, 0x8A8E94);
    m_name->setTextAlignment(NSTextAlignment::Center);
    m_name->setFrame({ 0, 32 + 140 + 12, W, 30 });
    avatar->addSubview(m_name);
    view()->addSubview(avatar);

    auto title = bar(N + 64 + 236 + 9, 44, 0xF5F5F5);
    auto titleLabel = jvFaceLabel(13, 0x989898, jv_localized("ipc_ai_fr_record_list_title"));
    title->addSubview(titleLabel);
    placeLabel(*titleLabel, 15, W - 30, 44);
    view()->addSubview(title);

    double gridTop = N + 64 + 236 + 53;
    m_layout = std::make_shared<UICollectionViewFlowLayout>();
    double side = (W - 32 - 48) / 4;
    m_layout->setItemSize({ side, side });
    m_layout->setMinimumLineSpacing(12);
    m_layout->setMinimumInteritemSpacing(16);
    m_layout->setSectionInset({ 18, 16, 18, 16 });
    m_layout->setHeaderReferenceSize({ W, 37 });
    m_grid = std::make_shared<UICollectionView>(CGRect { 0, gridTop, W, std::max(0.0, H - gridTop) }, m_layout);
    m_grid->setBackgroundColor(UIColor::whiteColor());
    m_grid->registerClass<JVAIFaceDetailCollectionViewCell>(JVAIFaceDetailCollectionViewCell::kIdentifier);
    m_grid->registerSupplementaryClass<JVFaceDayHeader>(UICollectionElementKindSectionHeader, JVFaceDayHeader::kIdentifier);
    m_grid->setDataSource(sharedFromThis<JVAIFaceDetailViewController>());
    m_grid->setDelegate(sharedFromThis<JVAIFaceDetailViewController>());
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    setJv_refreshHeader(*m_grid, JVRefreshStateHeader::headerWithRefreshingBlock([weak] {
        if (auto s = weak.lock())
            s->initReload();
    }));
    setJv_refreshFooter(*m_grid, JVRefreshAutoFooter::footerWithRefreshingBlock([weak] {
        if (auto s = weak.lock())
            s->loadMore();
    }));
    view()->addSubview(m_grid);

    m_confirmDelete = std::make_shared<UIButton>();
    m_confirmDelete->setTitle(jv_localized("confirm_delete"), UIControlStateNormal);
    m_confirmDelete->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_confirmDelete->setBackgroundColor(JV_HexColor(0xDEDEE0));
    m_confirmDelete->layer()->setCornerRadius(24);
    m_confirmDelete->setClipsToBounds(true);
    m_confirmDelete->setFrame({ 24, H - 24 - 48, W - 48, 48 });
    m_confirmDelete->setHidden(true);
    m_confirmDelete->setEnabled(false);
    m_confirmDelete->addTarget([weak](UIControl&) {
        if (auto s = weak.lock())
            s->confirmDeleteBtnClicked();
    }, UIControlEventTouchUpInside);
    view()->addSubview(m_confirmDelete);

    if (m_presenter) {
        jvFaceLoadPicture(m_face, m_presenter->facePath(), m_presenter->facePathEncryption(), m_placeholder);
        m_name->setText(jvFaceNameOrUnnamed(m_presenter->faceName()));
    }
}

void JVAIFaceDetailViewController::initReload()
{
    if (!jvFaceMayReload(*m_grid, m_edit.editing()))
        return;
    m_pager.reset();
    // The grid follows the emptied list at once, so it never shows rows the list no longer has.
    m_grid->reloadData();
    requestData();
}

void JVAIFaceDetailViewController::loadMore()
{
    if (jvFaceMayLoadMore(*m_grid, m_edit.editing()))
        requestData();
}

void JVAIFaceDetailViewController::requestData()
{
    jvFaceRequestRecords(sharedFromThis<JVAIFaceDetailViewController>(), &JVAIFaceDetailViewController::handleData, m_presenter,
        m_pager.offset(), Pager::kPage, m_grid);
}

void JVAIFaceDetailViewController::handleData(const Value& answer)
{
    auto size = m_pager.add(answer, m_edit.pageMark());
    if (!size)
        return;
    jvFaceFooterAfterPage(*m_grid, Pager::morePagesAfter(*size));
    m_grid->reloadData();
}

void JVAIFaceDetailViewController::rightItemAction()
{
    auto sheet = UIAlertController::alertControllerWithTitle(std::nullopt, std::nullopt, UIAlertControllerStyle::ActionSheet);
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    auto run = [weak](void (JVAIFaceDetailViewController::*action)()) {
        return [weak, action](UIAlertAction&) {
            if (auto s = weak.lock())
                ((*s).*action)();
        };
    };
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("ipc_ai_fr_list_person_more_edit"), UIAlertActionStyle::Default,
        run(&JVAIFaceDetailViewController::editRecordAction)));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("ipc_ai_fr_list_person_more_rename"), UIAlertActionStyle::Default,
        run(&JVAIFaceDetailViewController::renameAction)));
    if (m_editType == 0)
        sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("ipc_ai_fr_list_person_more_delete"), UIAlertActionStyle::Default,
            run(&JVAIFaceDetailViewController::deleteFaceAction)));
    sheet->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_cancel"), UIAlertActionStyle::Cancel, nullptr));
    presentViewController(sheet, true);
}

void JVAIFaceDetailViewController::editRecordAction() { editItemClicked(); }

void JVAIFaceDetailViewController::editItemClicked()
{
    if (m_edit.editing()) {
        setJv_topBarBackItem(*this, leftBackItemWhenNormal());
        setJv_topBarRightItem(*this, rightTitleItemWhenNormal());
    } else {
        setJv_topBarBackItem(*this, leftBackItemWhileEditting());
        setJv_topBarRightItem(*this, rightTitleItemWhileEditting());
    }
    m_edit.toggle(m_pager.days());
    m_confirmDelete->setHidden(!m_edit.editing());
    reloadDeleteBtn();
    m_grid->reloadData();
}

void JVAIFaceDetailViewController::edittingRightBtnClickAction()
{
    if (m_edit.fullSelect())
        unfullSelectAction();
    else
        fullSelectAction();
    reloadDeleteBtn();
    m_grid->reloadData();
}

void JVAIFaceDetailViewController::fullSelectAction()
{
    setJv_topBarRightItem(*this, rightTitleItemWhileEdittingClicked());
    m_edit.markEvery(m_pager.days(), true);
}

void JVAIFaceDetailViewController::unfullSelectAction()
{
    setJv_topBarRightItem(*this, rightTitleItemWhileEditting());
    m_edit.markEvery(m_pager.days(), false);
}

void JVAIFaceDetailViewController::reloadDeleteBtn()
{
    bool any = m_pager.days().anyMarked();
    m_confirmDelete->setEnabled(any);
    m_confirmDelete->setBackgroundColor(JV_HexColor(any ? 0xFF4800 : 0xDEDEE0));
}

void JVAIFaceDetailViewController::renameAction()
{
    auto alert = UIAlertController::alertControllerWithTitle(std::string(), jv_localized("ipc_ai_fr_list_person_name"),
        UIAlertControllerStyle::Alert);
    std::string current = m_presenter ? m_presenter->faceName() : std::string();
    alert->addTextFieldWithConfigurationHandler([current](UITextField& field) {
        if (!current.empty())
            field.setText(current);
        else
            field.setPlaceholder(jv_localized("ipc_ai_fr_list_person_name_tip"));
    });
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    // The field is kept by the action: the alert may be gone by the time its action runs.
    std::shared_ptr<UITextField> field = alert->textFields().empty() ? nullptr : alert->textFields().front();
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("save"), UIAlertActionStyle::Default, [weak, field](UIAlertAction&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->renameActionWithName(field ? std::optional(field->text()) : std::nullopt);
    }));
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_cancel"), UIAlertActionStyle::Cancel, nullptr));
    presentViewController(alert, true);
}

void JVAIFaceDetailViewController::renameActionWithName(const std::optional<std::string>& name)
{
    if (!name || !m_presenter)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    std::string newName = *name;
    m_presenter->renameAquaintanceWithName(newName, [weak, newName](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        if (error) {
            JXProgressUtils::showError(*error);
            return;
        }
        self->m_name->setText(newName);
    });
}

void JVAIFaceDetailViewController::deleteFaceAction()
{
    auto alert = UIAlertController::alertControllerWithTitle(jv_localized("ipc_ai_fr_list_person_delete_confirm"),
        jv_localized("ipc_ai_fr_list_person_delete_warn"), UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_cancel"), UIAlertActionStyle::Cancel, nullptr));
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    alert->addAction(UIAlertAction::actionWithTitle(jv_localized("jv_confirm"), UIAlertActionStyle::Destructive, [weak](UIAlertAction&) {
        if (auto s = weak.lock())
            s->deleteActionClicked();
    }));
    presentViewController(alert, true);
}

void JVAIFaceDetailViewController::deleteActionClicked()
{
    if (!m_presenter)
        return;
    JXProgressUtils::showMessag(jv_localized("loading"), view());
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    m_presenter->deleteAquaintanceWithComplete([weak](const std::optional<NSError>& error) {
        auto self = weak.lock();
        if (!self)
            return;
        JVProgressHUD::hideAllHUDFor(self->view());
        if (error) {
            JXProgressUtils::showError(*error);
            return;
        }
        if (auto nav = self->navigationController())
            nav->popViewControllerAnimated(true);
    });
}

void JVAIFaceDetailViewController::confirmDeleteBtnClicked()
{
    auto gone = m_pager.days().marked();
    if (gone.empty() || !m_presenter)
        return;
    JVProgressHUD::showHUDAddedTo(view());
    std::weak_ptr<JVAIFaceDetailViewController> weak = sharedFromThis<JVAIFaceDetailViewController>();
    m_presenter->deleteRecordWithFaceIDArr(Pager::idsOf(gone),
        [weak, gone](const Value&) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideHUDFor(self->view());
            self->m_pager.removed(gone);
            self->m_grid->reloadData();
            self->reloadDeleteBtn();
        },
        [weak](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideHUDFor(self->view());
            JXProgressUtils::showError(error);
        });
}

void JVAIFaceDetailViewController::jv_naviBackItemAction(const JVNavigationBarItemPtr&)
{
    if (m_edit.editing()) {
        editItemClicked();
        return;
    }
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void JVAIFaceDetailViewController::jv_naviRightItemAction(const JVNavigationBarItemPtr&)
{
    if (m_edit.editing())
        edittingRightBtnClickAction();
    else
        rightItemAction();
}

long JVAIFaceDetailViewController::collectionView_numberOfItemsInSection(UICollectionView&, long section)
{
    return m_pager.days().countIn(section);
}

std::shared_ptr<UICollectionViewCell> JVAIFaceDetailViewController::collectionView_cellForItemAtIndexPath(UICollectionView& grid,
    const NSIndexPath& ip)
{
    auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(JVAIFaceDetailCollectionViewCell::kIdentifier, ip);
    if (auto thumb = std::dynamic_pointer_cast<JVAIFaceDetailCollectionViewCell>(cell))
        if (auto record = m_pager.days().at(ip.section(), ip.item()))
            thumb->setModel(record);
    return cell;
}

std::shared_ptr<UICollectionReusableView> JVAIFaceDetailViewController::collectionView_viewForSupplementaryElementOfKind_atIndexPath(
    UICollectionView& grid, const std::string& kind, const NSIndexPath& ip)
{
    if (kind != UICollectionElementKindSectionHeader)
        return nullptr;
    auto view = grid.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind, JVFaceDayHeader::kIdentifier, ip);
    if (auto header = std::dynamic_pointer_cast<JVFaceDayHeader>(view); header && ip.section() >= 0
        && std::size_t(ip.section()) < m_pager.days().days().size())
        header->titleLabel()->setText(m_pager.days().days()[std::size_t(ip.section())].day);
    return view;
}

void JVAIFaceDetailViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& grid, const NSIndexPath& ip)
{
    grid.deselectItemAtIndexPath_animated(ip, false);
    auto record = m_pager.days().at(ip.section(), ip.item());
    if (!record)
        return;
    if (m_edit.editing()) {
        JVFaceRecordEditing::flip(*record);
        reloadDeleteBtn();
        grid.reloadItemsAtIndexPaths({ ip });
        return;
    }
    auto detail = std::make_shared<JVAIRecordDetailViewController>();
    detail->setPresenter(m_presenter);
    detail->setModel(record);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}
