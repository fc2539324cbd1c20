/*
 * Fetches how one device's switch keys are linked and shows the answer as a sectioned table in
 * which only enabled rows lead anywhere. Each appearance of the page makes the view model send a
 * request; the answer is turned into sections, and the completion then reloads the table. The
 * table callbacks read those sections through bounds checks, and while the model is empty they
 * present one section with a single full-height row instead. A tap on an enabled row passes its
 * device id and dp id to JVDeviceBindUtil.
 */
#include "features/group/linkage/bind/JVDeviceBindSelectKeyViewController.h"

#include "features/group/linkage/bind/JVDeviceBindUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVDeviceBindKeyListViewModel);
JV_REGISTER_CLASS(JVDeviceBindSelectKeyViewController);

namespace {

constexpr const char* kKeyRow = "JVDeviceBindKeyListCell";
constexpr const char* kKeyEmpty = "JVDeviceBindKeyListEmptyCell";

// Looks the device up anew on each call and returns null for an unknown id, so callers must test
// the result before reading names or schema from it.
std::shared_ptr<JarvoSmartDeviceModel> keyListDevice(const std::string& devId)
{
    auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
    return device ? device->deviceModel() : nullptr;
}

} // namespace

std::shared_ptr<JVDeviceBindService> JVDeviceBindKeyListViewModel::bindService()
{
    if (!m_service)
        m_service = std::make_shared<JVDeviceBindService>();
    return m_service;
}

// The completion may be empty. It runs after either outcome, once the model's state is up to date,
// and it still runs when the view model has gone in the meantime, so it must guard its own
// captures.
void JVDeviceBindKeyListViewModel::getDeviceBindMultiDatapoint(const std::string& devId, std::function<void()> completion)
{
    // Stored before the request goes out, because the answer is parsed with m_devId rather than
    // with the argument.
    m_devId = devId;
    if (m_needLoading)
        JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVDeviceBindKeyListViewModel> weak = sharedFromThis<JVDeviceBindKeyListViewModel>();
    auto done = [completion] { if (completion) completion(); };
    bindService()->getDeviceBindMultiDatapoint(devId,
        [weak, done](const Value& result) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            if (auto self = weak.lock()) {
                // A nil or null answer counts as empty and clears the sections. When the device is
                // unknown, the parser gets type 0, an empty schema and a null name table.
                self->m_isEmpty = result.isNilOrNull();
                auto model = keyListDevice(self->m_devId);
                self->m_sectionList = self->m_isEmpty ? std::vector<JVDeviceBindKeyListSectionModel> {}
                                                      : JVDeviceBindKeys::keyListSections(result, self->m_devId,
                                                            model ? model->deviceType() : 0,
                                                            model ? model->schemaArray() : std::vector<JarvoSmartSchemaModel> {},
                                                            model ? model->dpName() : Value());
                self->m_needLoading = false;
            }
            done();
        },
        [weak, done](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, false);
            JXProgressUtils::showError(error);
            if (auto self = weak.lock()) {
                // A failed first load clears the flag too, so the next appearance asks again
                // without the indicator.
                self->m_needLoading = false;
                // Keeps the flag in step with the sections that stay. If the first load fails
                // there are none, and the empty row shows; if a load fails after one that gave
                // three sections, the flag is false and all three remain.
                self->m_isEmpty = self->m_sectionList.empty();
            }
            done();
        });
}

JVDeviceBindSelectKeyViewController::JVDeviceBindSelectKeyViewController()
{
    // Set in the constructor so that the style is in place before viewDidLoad asks for the table.
    setTableViewStyle(UITableViewStyle::Grouped);
}

std::shared_ptr<JVDeviceBindKeyListViewModel> JVDeviceBindSelectKeyViewController::viewModel()
{
    if (!m_viewModel)
        m_viewModel = std::make_shared<JVDeviceBindKeyListViewModel>();
    return m_viewModel;
}

void JVDeviceBindSelectKeyViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    setJv_topBarCenterItem(*this, JVNavigationBarItem::itemWithTitle(jv_localized("menu_title_link")));
    auto table = tableView();
    const double top = JV_NaviBarHeight();
    // The table starts below the navigation bar and gives up that height: with a bar of 88 on a
    // screen of 812 it is 724 high.
    table->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    table->registerCellFactory(kKeyRow, [] {
        // The Subtitle style is needed for the second line of text; a Default cell has no detail
        // label in UIKit.
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Subtitle, kKeyRow);
        cell->contentView()->setBackgroundColor(UIColor::whiteColor());
        cell->detailTextLabel()->setTextColor(UIColor::colorWithHex(0xA2A3AA));
        return cell;
    });
    table->registerCellFactory(kKeyEmpty, [] { return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kKeyEmpty); });
    view()->addSubview(table);
}

void JVDeviceBindSelectKeyViewController::viewWillAppear(bool animated)
{
    JXBaseTableViewController::viewWillAppear(animated);
    std::weak_ptr<JVDeviceBindSelectKeyViewController> weak = sharedFromThis<JVDeviceBindSelectKeyViewController>();
    viewModel()->getDeviceBindMultiDatapoint(m_devId, [weak] {
        if (auto self = weak.lock()) {
            ++self->m_loadsDone;
            // The empty row fills the whole table, so scrolling goes off with it and comes back
            // when a later load brings sections.
            self->tableView()->setScrollEnabled(!self->viewModel()->isEmpty());
            self->tableView()->reloadData();
        }
    });
}

// Returns null in the empty state and for a path outside the sections. A negative index becomes a
// huge unsigned number and fails the same check. The pointer refers into the view model's list, so
// it must not be kept past the next load.
const JVDeviceBindKeyListModel* JVDeviceBindSelectKeyViewController::rowAt(const NSIndexPath& path) const
{
    if (!m_viewModel || m_viewModel->isEmpty())
        return nullptr;
    const auto& sections = m_viewModel->sectionList();
    if (std::size_t(path.section()) >= sections.size())
        return nullptr;
    const auto& rows = sections[std::size_t(path.section())].itemList;
    return std::size_t(path.row()) < rows.size() ? &rows[std::size_t(path.row())] : nullptr;
}

long JVDeviceBindSelectKeyViewController::numberOfSectionsInTableView(UITableView&)
{
    // The model starts out empty, so before the first answer the table already has one section
    // with one row, the empty cell.
    return viewModel()->isEmpty() ? 1 : long(viewModel()->sectionList().size());
}

long JVDeviceBindSelectKeyViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    auto model = viewModel();
    if (model->isEmpty())
        return 1;
    return std::size_t(section) < model->sectionList().size() ? long(model->sectionList()[std::size_t(section)].itemList.size()) : 0;
}

// Type 1 rows list their keys in groupDetail, the others in dpList. With a device that names key 1
// "Left" and has no name for key 2, whose entry carries the dpName "Right", the text is "Left
// Right". An unknown device leaves just the entries' own names.
std::string JVDeviceBindSelectKeyViewController::detailText(const JVDeviceBindKeyListModel& row)
{
    auto model = keyListDevice(row.devId);
    const Value& entries = row.type == 1 ? row.groupDetail : row.dpList;
    std::string text;
    for (const Value& entry : entries.arrayValue()) {
        const std::string dpId = entry["dpId"].isString() ? entry["dpId"].stringValue() : entry["dpId"].isNilOrNull() ? "" : entry["dpId"].stringValue();
        std::string name = model ? model->dpName()[dpId].stringValue() : "";
        if (name.empty())
            name = entry["dpName"].stringValue();
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

std::shared_ptr<UITableViewCell> JVDeviceBindSelectKeyViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    const auto* row = rowAt(path);
    if (!row)
        return table.dequeueReusableCellWithIdentifier_forIndexPath(kKeyEmpty, path);
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath(kKeyRow, path);
    // Cells are reused, so each property is set for both cases; otherwise a disabled row could
    // keep the arrow or identifier of an enabled one.
    cell->setSelectionStyle(row->enable ? UITableViewCellSelectionStyle::Default : UITableViewCellSelectionStyle::None);
    cell->setAccessoryType(row->enable ? UITableViewCellAccessoryType::DisclosureIndicator : UITableViewCellAccessoryType::None);
    cell->textLabel()->setText(row->type == 1 ? row->groupName : row->name);
    cell->detailTextLabel()->setText(row->type == 0 ? "" : detailText(*row));
    cell->setAccessibilityIdentifier(row->enable ? "device_bind_free_key_" + row->dpId : "");
    return cell;
}

std::optional<double> JVDeviceBindSelectKeyViewController::tableView_heightForRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    const auto* row = rowAt(path);
    return row ? row->cellHeight : table.bounds().size.height;
}

std::optional<double> JVDeviceBindSelectKeyViewController::tableView_heightForHeaderInSection(UITableView&, long section)
{
    auto model = viewModel();
    // A tiny height instead of 0, which a grouped UIKit table may take as a request for its
    // default header height.
    if (model->isEmpty() || std::size_t(section) >= model->sectionList().size())
        return 0.01;
    return model->sectionList()[std::size_t(section)].sectionHeight;
}

std::shared_ptr<UIView> JVDeviceBindSelectKeyViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    auto model = viewModel();
    if (model->isEmpty() || std::size_t(section) >= model->sectionList().size())
        return nullptr;
    auto header = std::make_shared<UIView>();
    header->setBackgroundColor(UIColor::colorWithHex(0xF8F8F8));
    auto title = std::make_shared<UILabel>();
    title->setFont(UIFont::systemFontOfSize(13));
    title->setTextColor(UIColor::colorWithHex(0xA2A3AA));
    title->setText(model->sectionList()[std::size_t(section)].sectionName);
    // Measured against the screen width less 16 points on either side, so 343 on a screen of 375.
    CGSize fit = title->sizeThatFits({ JV_ScreenWidth() - 32, 20 });
    title->setFrame(CGRect::make(16, 16, fit.width, 20));
    header->addSubview(title);
    return header;
}

void JVDeviceBindSelectKeyViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& path)
{
    const auto* row = rowAt(path);
    if (row && row->enable) {
        // Copied because row points into the section list, and the calls below should not depend
        // on that list staying unchanged.
        auto chosen = *row;
        table.deselectRowAtIndexPath_animated(path, true);
        JVDeviceBindUtil::backDeviceBindController(chosen.devId, chosen.dpId);
        return;
    }
    table.deselectRowAtIndexPath_animated(path, true);
}
