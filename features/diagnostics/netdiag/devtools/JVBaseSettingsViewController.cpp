/*
 * Turns the lists a subclass answers into a grouped table with headers, footers and bar buttons.
 * Loading first turns those answers into member arrays, and the table's callbacks then read only
 * these arrays, so a change in the subclass's data shows after reloadData. Section and row numbers
 * index the filtered rows, not the subclass's raw list. Taps and status changes travel back by
 * method name: the name is stored in a cell or bar item, and bar items look it up in
 * JVSelectorTable when tapped.
 */
#include "features/diagnostics/netdiag/devtools/JVBaseSettingsViewController.h"

#include <cctype>

#include "features/diagnostics/netdiag/devtools/JVDebugCells.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/share/UIActivityViewController.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVBaseSettingsViewController);
JV_INSTANCE_VARIABLES(JVBaseSettingsViewController, m_tableView)
JV_REGISTER_CLASS(JVBaseShareSettingsViewController);

namespace {

// What a header or footer element gives inside its container, or null.
std::shared_ptr<UIView> settingsHeaderElement(const Value& element, bool header)
{
    // A ready-made view keeps its own frame, origin included; only a string is measured and placed
    // here. An element of another kind gives null, which the caller turns into a bare spacer.
    if (auto view = element.objectAs<UIView>())
        return view;
    if (!element.isString())
        return nullptr;
    auto label = std::make_shared<UILabel>();
    // 20 points are kept free on either side, matching the label's x of 20 below.
    const double width = UIScreen::mainScreen()->bounds().size.width - 40;
    label->setFont(UIFont::systemFontOfSize(13));
    label->setNumberOfLines(0);
    label->setTextColor(UIColor::colorWithRed(0.43, 0.43, 0.45, 1));
    label->setText(element.stringValue());
    // The large height leaves the text free to wrap to as many lines as it needs; the fitted
    // height then becomes the label's own.
    CGSize fitted = label->sizeThatFits(CGSize { width, 10'000 });
    label->setFrame(CGRect::make(20, header ? 10 : 5, std::min(width, fitted.width), fitted.height));
    return label;
}

} // namespace

void JVBaseSettingsViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    initNavLeftCancelItem();
    // The data must be in place before the two later steps: the table takes its rows from
    // m_cellArray, and initNavItem reads m_rightNavItemArray.
    initDataSource();
    initTableView();
    initNavItem();
}

void JVBaseSettingsViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

// Created on first request and then reused. The screen hands itself over as delegate and data
// source through sharedFromThis, so it must already be owned by a shared_ptr, which rules out a
// call from a constructor.
std::shared_ptr<UITableView> JVBaseSettingsViewController::tableView()
{
    if (!m_tableView) {
        // The table starts below the navigation bar and loses the same height, so its lower edge
        // meets the bottom of the screen.
        const double top = JV_NaviBarHeight();
        m_tableView = std::make_shared<UITableView>(
            CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top), UITableViewStyle::Grouped);
        m_tableView->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedFromThis<JVBaseSettingsViewController>()));
        m_tableView->setDataSource(
            std::static_pointer_cast<UITableViewDataSource>(sharedFromThis<JVBaseSettingsViewController>()));
    }
    return m_tableView;
}

void JVBaseSettingsViewController::initTableView()
{
    tableView()->setEstimatedRowHeight(44);
    view()->addSubview(tableView());
}

void JVBaseSettingsViewController::initDataSource()
{
    // Sections first: the header and footer lists are padded to their number.
    makeCellArray();
    m_headerArray = makeArrayWithHeaderFooterDataSource(sectionHeaderDataSource(), true);
    m_footerArray = makeArrayWithHeaderFooterDataSource(sectionFooterDataSource(), false);
    Value buttons = rightNavItemDataSource();
    // An answer that is not an array, such as the base class's nil, means no buttons.
    m_rightNavItemArray = buttons.isArray() ? buttons.arrayValue() : Value::Array {};
}

// Keeps a row when "display" is absent or true. A section left without rows is dropped whole, so
// the sections after it move up by one: with the second of three hidden, the third becomes section
// 1.
void JVBaseSettingsViewController::makeCellArray()
{
    m_cellArray.clear();
    // The local keeps the answer alive while the loops hold references into it.
    const Value sections = cellDataSource();
    for (const Value& section : sections.arrayValue()) {
        Value::Array rows;
        for (const Value& row : section.arrayValue())
            if (row["display"].isNil() || row["display"].boolValue())
                rows.push_back(row);
        if (!rows.empty())
            m_cellArray.push_back(std::move(rows));
    }
}

std::vector<std::shared_ptr<UIView>> JVBaseSettingsViewController::makeArrayWithHeaderFooterDataSource(
    const Value& source, bool header) const
{
    std::vector<std::shared_ptr<UIView>> containers;
    const double width = JV_ScreenWidth();
    for (const Value& element : source.arrayValue()) {
        auto content = settingsHeaderElement(element, header);
        auto container = std::make_shared<UIView>();
        // An element without content still gets a container, 5 points high, so it acts as a small
        // gap; only the padding added at the end is null.
        double height = 5;
        if (content) {
            CGRect frame = content->frame();
            // The first header stands lower, clear of the bar.
            if (header && containers.empty())
                frame.origin.y += 25;
            content->setFrame(frame);
            container->addSubview(content);
            // The height covers the offset above the content, the content and 5 points below. A
            // text 16 points high gives 10 + 16 + 5 = 31 as a header, 56 as the first header with
            // its extra 25, and 26 as a footer.
            height = frame.origin.y + frame.size.height + 5;
        }
        container->setFrame(CGRect::make(0, 0, width, height));
        containers.push_back(std::move(container));
    }
    // Padding only lengthens the list. Entries beyond the number of sections stay in it.
    while (containers.size() < m_cellArray.size())
        containers.push_back(nullptr);
    return containers;
}

void JVBaseSettingsViewController::reloadData()
{
    // The arrays are rebuilt before the table is told to reload, otherwise it would ask for counts
    // and cells from the old data.
    initDataSource();
    tableView()->reloadData();
}

void JVBaseSettingsViewController::dismissSettingsVC() { dismissViewControllerAnimated(true); }

void JVBaseSettingsViewController::initNavLeftCancelItem()
{
    // The cancel item is only for a screen that was presented and is the sole controller of its
    // navigation stack. A screen pushed on top of another fails the size test and gets no cancel
    // item from here.
    auto nav = navigationController();
    if (!nav || nav->viewControllers().size() != 1 || nav->viewControllers().front().get() != this
        || !presentingViewController())
        return;
    auto cancel = JVNavigationBarItem::itemWithTitle(jv_localized("cancel"));
    cancel->setAccessibilityIdentifier("debug_settings_cancel");
    // The action holds the screen weakly, so the closure does not keep it alive, and a tap after
    // it is gone does nothing.
    std::weak_ptr<JVBaseSettingsViewController> weak = sharedFromThis<JVBaseSettingsViewController>();
    cancel->setTarget(sharedFromThis<NSObject>());
    cancel->setAction([weak](NSObject&, JVNavigationBarItem&) {
        if (auto self = weak.lock())
            self->dismissSettingsVC();
    });
    setJv_topBarBackItem(*this, cancel);
}

void JVBaseSettingsViewController::initNavItem()
{
    JVNavigationBarItems items;
    for (const Value& button : m_rightNavItemArray) {
        auto item = JVNavigationBarItem::itemWithTitle(button["name"].stringValue());
        // The name is copied into the action and looked up at tap time under the class name of the
        // screen passed in, so a subclass's own methods are found.
        const std::string method = button["statusDidChanged"].stringValue();
        item->setTarget(sharedFromThis<NSObject>());
        item->setAction([method](NSObject& screen, JVNavigationBarItem&) {
            if (JVSelectorTable::shared().respondsToSelector(screen.className(), method))
                (void)JVSelectorTable::shared().invoke(screen, method);
        });
        items.push_back(std::move(item));
    }
    // With no buttons the bar is left untouched instead of being given an empty list.
    if (!items.empty())
        setJv_topBarRightItems(*this, items);
}

// Builds the setter name from the key: "verbose" becomes "setVerbose:". Index 3 is the first
// letter after "set", and only that letter changes case. An empty key is refused first, since it
// would otherwise produce the name "set:".
void JVBaseSettingsViewController::setValueForKey(const Value& value, std::string_view key)
{
    if (key.empty())
        return;
    std::string setter = "set" + std::string(key) + ":";
    // The cast is needed because toupper is undefined for negative char values, which bytes of
    // non-ASCII text can be.
    setter[3] = char(std::toupper(static_cast<unsigned char>(setter[3])));
    if (JVSelectorTable::shared().respondsToSelector(className(), setter))
        (void)JVSelectorTable::shared().invoke(*this, setter, { value });
}

// Returns a reference into m_cellArray, or the shared nil value for an index out of range. The
// reference is good only until the next initDataSource, which clears and refills the array.
const Value& JVBaseSettingsViewController::rowAt(const NSIndexPath& indexPath) const
{
    if (indexPath.section() < 0 || std::size_t(indexPath.section()) >= m_cellArray.size())
        return Value::nil();
    const auto& rows = m_cellArray[std::size_t(indexPath.section())];
    if (indexPath.row() < 0 || std::size_t(indexPath.row()) >= rows.size())
        return Value::nil();
    return rows[std::size_t(indexPath.row())];
}

long JVBaseSettingsViewController::numberOfSectionsInTableView(UITableView&) { return long(m_cellArray.size()); }

long JVBaseSettingsViewController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return section >= 0 && std::size_t(section) < m_cellArray.size() ? long(m_cellArray[std::size_t(section)].size()) : 0;
}

std::shared_ptr<UITableViewCell> JVBaseSettingsViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& indexPath)
{
    const Value& row = rowAt(indexPath);
    const long type = long(row["cellType"].intValue());
    // The class name doubles as the reuse identifier, so each cell class has its own reuse queue.
    // A type the factory does not know gets a plain empty cell.
    auto className = JVDebugCellFactory::cellClassWithCellType(type);
    if (!className)
        return std::make_shared<UITableViewCell>();
    auto cell = std::dynamic_pointer_cast<JVDebugBaseCell>(table.dequeueReusableCellWithIdentifier(*className));
    if (!cell) {
        cell = JVDebugCellFactory::debugCellWithCellType(type);
        cell->settingsVC = sharedFromThis<JVBaseSettingsViewController>();
    }
    const std::string name = row["name"].stringValue();
    if (!name.empty())
        cell->setName(name);
    const std::string changed = row["statusDidChanged"].stringValue();
    const std::string changedWithCell = row["statusDidChangedWithCell"].stringValue();
    // A reused cell may still carry the previous row's method and target, so all three are reset
    // before this row's are set. If a row has both method keys, "statusDidChanged" wins and the
    // other is ignored.
    cell->action.clear();
    cell->extendAction.clear();
    cell->target.reset();
    if (!changed.empty()) {
        cell->target = sharedFromThis<NSObject>();
        cell->action = changed;
    } else if (!changedWithCell.empty()) {
        cell->target = sharedFromThis<NSObject>();
        cell->extendAction = changedWithCell;
    }
    cell->indexPath = indexPath;
    // Comes last, so the cell already has its screen, target, method and index path when it reads
    // the remaining row keys.
    cell->parseSpecialProperty(row);
    return cell;
}

std::optional<double> JVBaseSettingsViewController::tableView_heightForRowAtIndexPath(UITableView&,
    const NSIndexPath& indexPath)
{
    const Value& row = rowAt(indexPath);
    // Only text view rows can choose their height, and only with a number; "height" on other rows
    // has no effect.
    if (row["cellType"].intValue() == kJVDebugCellTextView)
        return row["height"].isNumber() ? row["height"].doubleValue() : JVDebugTextViewCell::kDefaultHeight;
    return 44.0;
}

std::shared_ptr<UIView> JVBaseSettingsViewController::tableView_viewForHeaderInSection(UITableView&, long section)
{
    return section >= 0 && std::size_t(section) < m_headerArray.size() ? m_headerArray[std::size_t(section)] : nullptr;
}

// The height was fixed when the container was built, so it is read back from the frame. A section
// without a container gives nullopt; footers work the same way.
std::optional<double> JVBaseSettingsViewController::tableView_heightForHeaderInSection(UITableView& table, long section)
{
    auto header = tableView_viewForHeaderInSection(table, section);
    return header ? std::optional(header->frame().size.height) : std::nullopt;
}

std::shared_ptr<UIView> JVBaseSettingsViewController::tableView_viewForFooterInSection(UITableView&, long section)
{
    return section >= 0 && std::size_t(section) < m_footerArray.size() ? m_footerArray[std::size_t(section)] : nullptr;
}

std::optional<double> JVBaseSettingsViewController::tableView_heightForFooterInSection(UITableView& table, long section)
{
    auto footer = tableView_viewForFooterInSection(table, section);
    return footer ? std::optional(footer->frame().size.height) : std::nullopt;
}

void JVBaseSettingsViewController::tableView_didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath)
{
    // The highlight is cleared for whatever row was tapped, but only action cells respond further.
    // The cast also gives null when the table has no cell for the row.
    table.deselectRowAtIndexPath_animated(indexPath, true);
    if (auto action = std::dynamic_pointer_cast<JVDebugActionCell>(table.cellForRowAtIndexPath(indexPath)))
        action->didSelect();
}

void JVBaseShareSettingsViewController::shareFileWithPath(const std::string& path)
{
    // The share sheet receives one item, a dictionary with the path under "file". The member keeps
    // the latest sheet reachable through documentController, and a further call replaces it.
    m_documentController = std::make_shared<UIActivityViewController>(Value::Array { Value::dict({ { "file", path } }) });
    presentViewController(m_documentController, true, nullptr);
}
