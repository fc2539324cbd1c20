/*
 * A bottom sheet lists a camera's saved points and lets the user rename or delete them. Rows
 * report taps to the sheet through a weak delegate; the sheet finds the point by the row's present
 * position and sends the request. Deletes and change notifications fetch the whole list again,
 * while a rename patches one row. Callbacks hold the sheet weakly, and an empty list, a tap on the
 * cover or the app going to the background all end in the same guarded close.
 */
#include "features/camera/live/page/JVCameraPTZFocusPointEditViewController.h"

#include <algorithm>

#include "features/camera/live/ptz/JVCameraFocusPointCommand.h"
#include "features/camera/live/ptz/JVCameraFocusPointNameDialog.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/helpers/JVDispatch.h"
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
// The sheet stays at least this many rows high, so two points still get a four-row table. It is a
// double because std::max needs both of its arguments to have one type.
constexpr double kMinimumRows = 4;
}

JVCameraPTZFocusPointEditCell::JVCameraPTZFocusPointEditCell()
    : JVCameraPTZFocusPointEditCell(UITableViewCellStyle::Default, kReuseIdentifier)
{
}

JVCameraPTZFocusPointEditCell::JVCameraPTZFocusPointEditCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier))
{
    contentView()->setBackgroundColor(JV_HexColor(0x1B1B1B));
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setUpUI();
}

// Creates the subviews without frames; layoutSubviews places them once the row's size is known.
void JVCameraPTZFocusPointEditCell::setUpUI()
{
    auto content = contentView();
    m_roomImageView = std::make_shared<UIImageView>();
    m_roomImageView->setBackgroundColor(UIColor::colorWithWhite(1, 0.05));
    m_roomImageView->setClipsToBounds(true);
    content->addSubview(m_roomImageView);
    m_title = std::make_shared<UILabel>();
    m_title->setFont(UIFont::systemFontOfSize(17));
    m_title->setTextColor(UIColor::colorWithWhite(1, 0.6));
    content->addSubview(m_title);
    // The buttons are the cell's own, so their actions never outlive it.
    m_delete = std::make_shared<UIButton>();
    m_delete->setBackgroundImage(jv_ipc_panel_imageNamed("jv_camera_ptz_editVC_delete"), UIControlStateNormal);
    m_delete->setAccessibilityIdentifier("jarvo_ipc_point_delete");
    m_delete->setAccessibilityLabel(jv_localized("jv_delete"));
    m_delete->addTarget([this](UIControl&) { deleteBtnClicked(); }, UIControlEventTouchUpInside);
    content->addSubview(m_delete);
    m_edit = std::make_shared<UIButton>();
    m_edit->setBackgroundImage(jv_ipc_panel_imageNamed("jv_camera_ptz_editVC_edit"), UIControlStateNormal);
    m_edit->setAccessibilityIdentifier("jarvo_ipc_point_rename");
    m_edit->setAccessibilityLabel(jv_localized("rename"));
    m_edit->addTarget([this](UIControl&) { editBtnClicked(); }, UIControlEventTouchUpInside);
    content->addSubview(m_edit);
}

void JVCameraPTZFocusPointEditCell::deleteBtnClicked()
{
    // The delegate is held weakly, so a tap that arrives after the sheet is gone does nothing.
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
    UITableViewCell::layoutSubviews();
    CGSize size = contentView()->bounds().size;
    double mid = size.height * 0.5;
    m_roomImageView->setFrame({ 15, mid - 59 * 0.5, 82, 59 });
    // The row is laid out from the right edge inwards. At a width of 390, delete starts at 346 and
    // edit at 292, while the title runs from 113 to 274, which leaves 18 points before edit. Below
    // a width of 229 the title's width would turn negative, hence the floor of zero.
    double deleteX = size.width - 20 - 24;
    m_delete->setFrame({ deleteX, mid - 12, 24, 24 });
    m_edit->setFrame({ deleteX - 30 - 24, mid - 12, 24, 24 });
    double titleX = 15 + 82 + 16;
    m_title->setFrame({ titleX, mid - 11, std::max(0.0, size.width - 116 - titleX), 22 });
}

void JVCameraPTZFocusPointEditCell::setFocusPointModel(const JVCameraFocusPointModel& point)
{
    // The cell keeps its own copy of the point, so a later change to the sheet's list shows here
    // when the row is filled again.
    m_point = point;
    m_title->setText(point.name);
    // A reused row never keeps the last point's snapshot: without a picture
    // of its own it shows the placeholder.
    if (!point.encryption.empty() && !point.pic.empty())
        jv_setAESImageWithPath_encryptKey(m_roomImageView, point.pic, point.encryption);
    else
        jv_setImageWithURL(m_roomImageView, point.pic,
            UIImage::imageWithColor(UIColor::colorWithWhite(1, 0.05), { 82, 59 }));
}

// --- Sheet ------------------------------------------------------------------------------

template<class F> auto JVCameraPTZFocusPointEditViewController::weakly(F f)
{
    // Wraps f so that it runs only while the sheet is alive, and the locked pointer keeps the
    // sheet alive during the call. It needs a sheet already owned by a shared_ptr, so it cannot be
    // used in the constructor. Because the return type is deduced, this definition has to stand
    // above its first use in the file. The wrapper's call operator is const, so f cannot be a
    // mutable lambda.
    std::weak_ptr<JVCameraPTZFocusPointEditViewController> weak
        = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    return [weak, f](auto&&... args) {
        if (auto self = weak.lock())
            f(*self, std::forward<decltype(args)>(args)...);
    };
}

JVCameraPTZFocusPointEditViewController::~JVCameraPTZFocusPointEditViewController()
{
    // The notification centre keeps an observer until its token is removed, so every token
    // gathered in viewDidLoad is given back here.
    for (auto token : m_tokens)
        NSNotificationCenter::defaultCenter().removeObserver(token);
}

void JVCameraPTZFocusPointEditViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    // The order matters: the cover and the table must both exist before reloadFocusPoint, because
    // its answer resizes the two together. The cover also goes in first, so that it lies beneath
    // the table.
    setupHeadView();
    auto self = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    // The table has an empty frame until the first list arrives, so up to then just the cover is
    // seen.
    m_table = std::make_shared<UITableView>(CGRect {}, UITableViewStyle::Plain);
    m_table->setBackgroundColor(JV_HexColor(0x1B1B1B));
    m_table->setShowsVerticalScrollIndicator(false);
    m_table->setShowsHorizontalScrollIndicator(false);
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setEstimatedRowHeight(0);
    m_table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    m_table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    view()->addSubview(m_table);
    m_table->registerClass<JVCameraPTZFocusPointEditCell>(JVCameraPTZFocusPointEditCell::kReuseIdentifier);
    reloadFocusPoint();
    auto& center = NSNotificationCenter::defaultCenter();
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
    // Full screen at first; setUpUI later shortens it to the part above the list.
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
    // Each load makes a new service and keeps it in the member, which the rename uses too. The
    // load in viewDidLoad therefore has to come before a row can be edited.
    m_ptzService = std::make_shared<JVCameraPTZService>();
    m_ptzService->requestFocusPointsWithDeviceId(devId,
        weakly([](JVCameraPTZFocusPointEditViewController& self, const Value& result) {
            // A null answer is not an empty list: it leaves the rows as they are, while an empty
            // list closes the sheet.
            if (result.isNull())
                return;
            auto points = JVCameraFocusPointModel::modelsWithDictArray(result);
            // The table is touched on the main queue only.
            jv_async_on_main(self.weakly([points = std::move(points)](JVCameraPTZFocusPointEditViewController& sheet) {
                if (points.empty()) {
                    // Reached, for instance, after the last point was deleted. The rows are
                    // cleared before the close, so the table does not show the deleted point while
                    // the sheet slides away.
                    sheet.m_points.clear();
                    sheet.m_table->reloadData();
                    sheet.dismissVC();
                    return;
                }
                sheet.m_points = points;
                // Sorted before the reload because a row number is used directly as an index into
                // m_points. setUpUI follows, as the height depends on the new count.
                JVCameraFocusPointModel::sortByMpId(sheet.m_points);
                sheet.setUpUI();
                sheet.m_table->reloadData();
            }));
        }),
        // The list stays as it was; the live page's strip tells its own failures.
        [](const NSError&) { });
}

void JVCameraPTZFocusPointEditViewController::setUpUI()
{
    double rows = std::max(double(m_points.size()), kMinimumRows);
    double height = rows * JVCameraPTZFocusPointEditCell::kHeight;
    CGRect cover = m_converBtn->frame();
    // The cover takes what the list leaves free, and the table begins where the cover ends. On an
    // 844-point notch screen the two share 810 points and 34 stay free below; without a notch they
    // reach the bottom edge.
    cover.size.height = JV_ScreenHeight() - (JV_IsNotchScreen() ? 34 : 0) - height;
    m_converBtn->setFrame(cover);
    m_table->setFrame({ cover.origin.x, cover.size.height, cover.size.width, height });
}

long JVCameraPTZFocusPointEditViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return section == 0 ? long(m_points.size()) : 0;
}

std::shared_ptr<UITableViewCell> JVCameraPTZFocusPointEditViewController::tableView_cellForRowAtIndexPath(UITableView& tableView,
    const NSIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditCell>(
        tableView.dequeueReusableCellWithIdentifier(JVCameraPTZFocusPointEditCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<JVCameraPTZFocusPointEditCell>(UITableViewCellStyle::Default,
            JVCameraPTZFocusPointEditCell::kReuseIdentifier);
    // Set at every fill, since a newly made cell has no delegate and its buttons would do nothing.
    cell->setDelegate(sharedFromThis<JVCameraPTZFocusPointEditViewController>());
    auto row = std::size_t(indexPath.row());
    // A negative row becomes a huge number in the cast, so this one test covers both ends of the
    // range.
    if (row < m_points.size())
        cell->setFocusPointModel(m_points[row]);
    return cell;
}

std::optional<double> JVCameraPTZFocusPointEditViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&)
{
    return JVCameraPTZFocusPointEditCell::kHeight;
}

void JVCameraPTZFocusPointEditViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath_animated(indexPath, false);
}

std::vector<std::shared_ptr<JVCameraPTZFocusPointEditCell>> JVCameraPTZFocusPointEditViewController::cells() const
{
    std::vector<std::shared_ptr<JVCameraPTZFocusPointEditCell>> found;
    if (!m_table)
        return found;
    // Laid out first so that the rows on screen have their cells. Rows scrolled out of view have
    // none and are skipped, so a position in the result need not be the row number.
    m_table->layoutIfNeeded();
    for (long row = 0, rows = m_table->numberOfRowsInSection(0); row < rows; ++row)
        if (auto cell = std::dynamic_pointer_cast<JVCameraPTZFocusPointEditCell>(
                m_table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 0))))
            found.push_back(cell);
    return found;
}

std::optional<JVCameraFocusPointModel> JVCameraPTZFocusPointEditViewController::pointOfCell(JVCameraPTZFocusPointEditCell& cell)
{
    // Asks the table where the cell is now instead of reading the cell's own copy, so the answer
    // follows the present list. A cell that has left the table, or a row past the end, gives
    // nullopt.
    auto indexPath = m_table ? m_table->indexPathForCell(cell) : std::nullopt;
    if (!indexPath || indexPath->row() < 0 || std::size_t(indexPath->row()) >= m_points.size())
        return std::nullopt;
    return m_points[std::size_t(indexPath->row())];
}

void JVCameraPTZFocusPointEditViewController::deleteBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell)
{
    auto found = pointOfCell(cell);
    // Both ids are needed for a delete; a point lacking either is ignored before the loading sign
    // appears.
    if (!found || found->pointId.empty() || found->mpId.empty() || !presenter)
        return;
    JVCameraFocusPointModel point = *found;
    JVProgressHUD::showDefaultLoadingMessage("", view());
    presenter->deleteFocusPoints({ point },
        weakly([](JVCameraPTZFocusPointEditViewController& self, const std::optional<NSError>& error) {
            // Hidden before the error is looked at, so success and failure both clear it.
            JVProgressHUD::hideHUDFor(self.view());
            if (error) {
                JVCameraToastView::showError_inView(error->localizedDescription(), self.view());
                return;
            }
            // The row is not removed here: the fetched list replaces the old one, and if it comes
            // back empty the sheet closes.
            self.reloadFocusPoint();
        }));
}

void JVCameraPTZFocusPointEditViewController::editBtnClickedOnCell(JVCameraPTZFocusPointEditCell& cell)
{
    auto found = pointOfCell(cell);
    if (!found)
        return;
    // The name dialog gets a copy, because the list may be replaced while it is open.
    JVCameraFocusPointModel point = *found;
    JVCameraFocusPointNameDialog::showInputNameWithOriginName(point.name,
        weakly([point](JVCameraPTZFocusPointEditViewController& self, const std::string& name) {
            self.m_ptzService->changeFocusPointNameWithPointId(point.pointId, name,
                self.weakly([pointId = point.pointId, name](JVCameraPTZFocusPointEditViewController& sheet) {
                    // The row the point has now: a list load may have come since.
                    for (std::size_t row = 0; row < sheet.m_points.size(); ++row) {
                        // Matched by id, not by the row that was tapped. If the point was in row 2
                        // and a new list has dropped row 0, the name goes to row 1. A point that
                        // is no longer listed changes nothing.
                        if (sheet.m_points[row].pointId != pointId)
                            continue;
                        sheet.m_points[row].name = name;
                        // The row is checked again in the queued block, as the list may have
                        // become shorter before it runs.
                        jv_async_on_main(sheet.weakly([row](JVCameraPTZFocusPointEditViewController& s) {
                            if (row < s.m_points.size())
                                s.m_table->reloadRowsAtIndexPaths_withRowAnimation(
                                    { NSIndexPath::indexPathForRow_inSection(long(row), 0) }, UITableViewRowAnimation::None);
                        }));
                        return;
                    }
                }),
                // The row keeps its name; the user learns why it did not change.
                self.weakly([](JVCameraPTZFocusPointEditViewController& sheet, const NSError& error) {
                    JVCameraToastView::showError_inView(error.localizedDescription(), sheet.view());
                }));
        }));
}

void JVCameraPTZFocusPointEditViewController::dismissVC()
{
    // Several events can ask for the close at nearly the same time, and the flag lets the first
    // one through. A sheet that is not presented returns before the flag is set, so a later call
    // can still close it.
    if (m_closing || !presentingViewController())
        return;
    m_closing = true;
    auto self = sharedFromThis<JVCameraPTZFocusPointEditViewController>();
    // The strong capture keeps the sheet alive until the animation ends, so closeBlock can still
    // be read then.
    dismissViewControllerAnimated(true, [self] {
        auto close = std::move(self->closeBlock);
        // A moved-from std::function has an unspecified content, so it is emptied explicitly.
        // Running the block from a local also lets go of what it holds once this completion ends,
        // even if that includes the sheet.
        self->closeBlock = nullptr;
        if (close)
            close();
    });
}
