#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"

#include <algorithm>

#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/camera/kit/image/JVEncryptImageView.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVCameraPTZFocusPointEditCell);
JV_REGISTER_CLASS(JVCameraPTZFocusPointEditViewController);

namespace {
constexpr double kMinimumRows = 4;
}

JVCameraPTZFocusPointEditCell::JVCameraPTZFocusPointEditCell(const CGRect& frame)
    : UIView(frame)
{
    setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_roomImageView = std::make_shared<UIImageView>();
    m_roomImageView->setBackgroundColor(UIColor::colorWithWhite(1, 0.05));
    m_roomImageView->setClipsToBounds(true);
    addSubview(m_roomImageView);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(17));
    m_title->setTextColor(UIColor::colorWithWhite(1, 0.6));
    addSubview(m_title);
    // The buttons are the cell's own, so their actions never outlive it.
    m_delete = std::make_shared<UIButton>();
    m_delete->setBackgroundImage(jv_ipc_panel_imageNamed("jv_camera_ptz_editVC_delete"), UIControlStateNormal);
    m_delete->setAccessibilityIdentifier("jarvo_ipc_point_delete");
    m_delete->setAccessibilityLabel(jv_localized("jv_delete"));
    m_delete->addTarget([this](UIControl&) { deleteBtnClicked(); }, UIControlEventTouchUpInside);
    addSubview(m_delete);
    m_edit = std::make_shared<UIButton>();
    m_edit->setBackgroundImage(jv_ipc_panel_imageNamed("jv_camera_ptz_editVC_edit"), UIControlStateNormal);
    m_edit->setAccessibilityIdentifier("jarvo_ipc_point_rename");
    m_edit->setAccessibilityLabel(jv_localized("rename"));
    m_edit->addTarget([this](UIControl&) { editBtnClicked(); }, UIControlEventTouchUpInside);
    addSubview(m_edit);
}

void JVCameraPTZFocusPointEditCell::deleteBtnClicked()
{
    if (auto d = m_delegate.lock())
        d->deleteBtnClickedOnCell(*this);
}

void JVCameraPTZFocusPointEditCell::editBtnClicked()
{
    if (auto d = m_delegate.lock())
        d->editBtnClickedOnCell(*this);
}

void JVCameraPTZFocusPointEditCell::layoutSubviews()
{
    CGSize size = bounds().size;
    double mid = size.height * 0.5;
    m_roomImageView->setFrame({ 15, mid - 59 * 0.5, 82, 59 });
    double deleteX = size.width - 20 - 24;
    m_delete->setFrame({ deleteX, mid - 12, 24, 24 });
    m_edit->setFrame({ deleteX - 30 - 24, mid - 12, 24, 24 });
    double titleX = 15 + 82 + 16;
    m_title->setFrame({ titleX, mid - 11, std::max(0.0, size.width - 116 - titleX), 22 });
}

void JVCameraPTZFocusPointEditCell::setFocusPointModel(const JVCameraFocusPointModel& point)
{
    m_point = point;
    m_title->setText(point.name);
    if (point.pic.empty())
        return;
    if (!point.encryption.empty())
        jv_setAESImageWithPath_encryptKey(m_roomImageView, point.pic, point.encryption);
    else
        jv_setImageWithURL(m_roomImageView, point.pic);
}

// --- Sheet ------------------------------------------------------------------------------

template<class F> auto JVCameraPTZFocusPointEditViewController::weakly(F f)
{
    std::weak_ptr<JVCameraPTZFocusPointEditViewController> weak
        = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVCameraPTZFocusPointEditViewController::~JVCameraPTZFocusPointEditViewController()
{
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
}

void JVCameraPTZFocusPointEditViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    setupHeadView();
    m_table = std::make_shared<UIScrollView>();
    m_table->setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    view()->addSubview(m_table);
    reloadFocusPoint();
    auto& center = NSNotificationCenter::defaultCenter();
    auto self = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    m_tokens.push_back(center.addObserver(self, UIApplicationDidEnterBackgroundNotification,
        weakly([](JVCameraPTZFocusPointEditViewController& sheet, const NSNotification&) { sheet.didEnterBackground(); })));
    m_tokens.push_back(center.addObserver(self, kJVCameraFocusChangedNotification,
        weakly([](JVCameraPTZFocusPointEditViewController& sheet, const NSNotification& note) { sheet.focusChanged(note); })));
}

// The dimmed cover above the list; a tap on it closes the sheet.
void JVCameraPTZFocusPointEditViewController::setupHeadView()
{
    m_converBtn = std::make_shared<UIButton>();
    m_converBtn->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    m_converBtn->setFrame({ 0, 0, JV_ScreenWidth(), JV_ScreenHeight() });
    m_converBtn->setAccessibilityIdentifier("jarvo_ipc_point_sheet_cover");
    m_converBtn->addTarget(weakly([](JVCameraPTZFocusPointEditViewController& self, UIControl& sender) {
        self.coverBtnClicked(sender);
    }), UIControlEventTouchUpInside);
    view()->addSubview(m_converBtn);
}

void JVCameraPTZFocusPointEditViewController::coverBtnClicked(UIControl&) { dismissVC(); }

void JVCameraPTZFocusPointEditViewController::didEnterBackground() { dismissVC(); }

// Adds and deletes change the list; a go-to does not.
void JVCameraPTZFocusPointEditViewController::focusChanged(const NSNotification& note)
{
    if (JVCameraFocusPointCommand::reportChangesList(note.userInfo))
        reloadFocusPoint();
}

void JVCameraPTZFocusPointEditViewController::reloadFocusPoint()
{
    m_ptzService = std::make_shared<JVCameraPTZService>();
    m_ptzService->requestFocusPointsWithDeviceId(devId,
        weakly([](JVCameraPTZFocusPointEditViewController& self, const Value& result) {
            if (result.isNull())
                return;
            auto points = JVCameraFocusPointModel::modelsWithDictArray(result);
            if (points.empty()) {
                self.m_points.clear();
                self.reloadRows();
                self.dismissVC();
                return;
            }
            JVCameraFocusPointModel::sortByMpId(points);
            self.m_points = std::move(points);
            self.setUpUI();
            self.reloadRows();
        }),
        // The list stays as it was; the live page's strip tells its own failures.
        [](const NSError&) { });
}

void JVCameraPTZFocusPointEditViewController::setUpUI()
{
    double rows = std::max(double(m_points.size()), kMinimumRows);
    double height = rows * JVCameraPTZFocusPointEditCell::kHeight;
    CGRect cover = m_converBtn->frame();
    cover.size.height = JV_ScreenHeight() - (JV_IsNotchScreen() ? 34 : 0) - height;
    m_converBtn->setFrame(cover);
    m_table->setFrame({ cover.origin.x, cover.size.height, cover.size.width, height });
}

void JVCameraPTZFocusPointEditViewController::reloadRows()
{
    for (const auto& sub : std::vector<std::shared_ptr<UIView>>(m_table->subviews()))
        if (dynamic_cast<JVCameraPTZFocusPointEditCell*>(sub.get()))
            sub->removeFromSuperview();
    auto self = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    double width = m_table->frame().size.width;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        auto cell = std::make_shared<JVCameraPTZFocusPointEditCell>(
            CGRect { 0, double(i) * JVCameraPTZFocusPointEditCell::kHeight, width, JVCameraPTZFocusPointEditCell::kHeight });
        cell->setDelegate(self);
        cell->setFocusPointModel(m_points[i]);
        m_table->addSubview(cell);
    }
    m_table->setContentSize({ width, double(m_points.size()) * JVCameraPTZFocusPointEditCell::kHeight });
}

std::vector<std::shared_ptr<JVCameraPTZFocusPointEditCell>> JVCameraPTZFocusPointEditViewController::cells() const
{
    std::vector<std::shared_ptr<JVCameraPTZFocusPointEditCell>> found;
    if (m_table)
        for (const auto& sub : m_table->subviews())
            if (auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditCell>(sub))
                found.push_back(cell);
    return found;
}

void JVCameraPTZFocusPointEditViewController::deleteBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell)
{
    JVCameraFocusPointModel point = cell.focusPointModel();
    if (point.pointId.empty() || point.mpId.empty() || !presenter)
        return;
    JVProgressHUD::showDefaultLoadingMessage("", view());
    presenter->deleteFocusPoints({ point },
        weakly([](JVCameraPTZFocusPointEditViewController& self, const std::optional<NSError>& error) {
            JVProgressHUD::hideHUDFor(self.view());
            if (error) {
                JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
                return;
            }
            self.reloadFocusPoint();
        }));
}

void JVCameraPTZFocusPointEditViewController::editBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell)
{
    JVCameraFocusPointModel point = cell.focusPointModel();
    JVCameraFocusPointNameDialog::showInputNameWithOriginName(point.name,
        weakly([point](JVCameraPTZFocusPointEditViewController& self, const std::string& name) {
            self.m_ptzService->changeFocusPointNameWithPointId(point.pointId, name,
                self.weakly([pointId = point.pointId, name](JVCameraPTZFocusPointEditViewController& sheet) {
                    for (auto& p : sheet.m_points)
                        if (p.pointId == pointId)
                            p.name = name;
                    sheet.reloadRows();
                }),
                // The row keeps its name; the user learns why it did not change.
                self.weakly([](JVCameraPTZFocusPointEditViewController& sheet, const NSError& error) {
                    JVCameraToastView::showError_inView(error.localizedDescription(), sheet.view());
                }));
        }));
}

void JVCameraPTZFocusPointEditViewController::dismissVC()
{
    if (m_closing || !presentingViewController())
        return;
    m_closing = true;
    auto self = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    dismissViewControllerAnimated(true, [self] {
        auto close = std::move(self->closeBlock);
        self->closeBlock = nullptr;
        if (close)
            close();
    });
}
