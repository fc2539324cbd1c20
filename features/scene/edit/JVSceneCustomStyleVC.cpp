/*
 * Builds a sheet of paged grids from the lists the cloud answers with, and keeps its pages and
 * segment strip on the same index. viewDidLoad settles which kinds are offered and makes a scroll
 * view and grid for each, then loadData fetches the lists and fillPage turns them into cells. The
 * current choice is not stored here: choose writes it to the edit session and fillPage reads it
 * back through chosen. The strip and the pages share m_selectedIndex, which the handlers set
 * before telling the other side, so a change does not echo back.
 */
#include "features/scene/edit/JVSceneCustomStyleVC.h"

#include <algorithm>

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CAGradientLayer.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneCustomStyleVC);
JV_INSTANCE_VARIABLES(JVSceneCustomStyleVC, m_segment, m_pages)

namespace {

using StyleKind = JVSceneCustomStyleVC::Kind;

// Goes into accessibility identifiers only, so it is not localised; the titles the user sees come
// from jv_localized.
const char* styleKindName(StyleKind kind)
{
    return kind == StyleKind::Colors ? "color" : kind == StyleKind::Icons ? "icon" : "picture";
}

// Takes no touches, so a tap on it reaches the cell's control beneath. A radius of half the side
// makes a circle, as the ring and the dot of a colour do.
std::shared_ptr<UIView> styleMark(const CGRect& frame, double radius)
{
    auto mark = std::make_shared<UIView>();
    mark->setFrame(frame);
    mark->layer()->setCornerRadius(radius);
    mark->setClipsToBounds(true);
    mark->setUserInteractionEnabled(false);
    return mark;
}

// One entry of a page, its selection mark behind what it shows.
void addStyleCell(UIView& cell, StyleKind kind, const std::string& entry, bool selected)
{
    CGRect b = cell.bounds();
    double cx = b.size.width / 2, cy = b.size.height / 2;
    if (kind == StyleKind::Colors) {
        auto colour = jv_colorWithHexString(Value(entry));
        if (selected) {
            // The ring's 2 point border lies inside its 51 point circle, so its inner edge is at
            // radius 23.5. The dot's radius is 20, which leaves a gap of 3.5 points between them.
            auto ring = styleMark(CGRect::make(cx - 25.5, cy - 25.5, 51, 51), 25.5);
            ring->layer()->setBorderWidth(2);
            ring->layer()->setBorderColor(colour);
            cell.addSubview(ring);
        }
        auto dot = styleMark(CGRect::make(cx - 20, cy - 20, 40, 40), 20);
        dot->setBackgroundColor(colour);
        cell.addSubview(dot);
        return;
    }
    if (kind == StyleKind::Icons) {
        if (selected) {
            auto square = styleMark(CGRect::make(cx - 20, cy - 20, 40, 40), 8);
            square->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
            cell.addSubview(square);
        }
        auto icon = std::make_shared<UIImageView>();
        icon->setFrame(CGRect::make(cx - 20, cy - 20, 40, 40));
        icon->setUserInteractionEnabled(false);
        icon->setTintColor(JV_HexColor(0x81828B));
        // fillPage throws the cells away and builds new ones, so an image can arrive after its
        // view is gone. The weak pointer lets that answer be dropped.
        std::weak_ptr<UIImageView> weak = icon;
        // Drawn as a template, so the tint applies.
        jv_setImageWithURL(icon, entry, nullptr, 0, [weak](UIImagePtr image, const std::optional<NSError>&, JVWebImageCacheType) {
            if (auto view = weak.lock(); view && image)
                view->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate));
        });
        cell.addSubview(icon);
        return;
    }
    if (selected) {
        // The frame lies 4 points outside the picture on each side. With its border of 2 points, a
        // gap of 2 points stays between them.
        auto frame = styleMark(CGRect::make(3, 6, b.size.width - 6, b.size.height - 12), 7);
        frame->layer()->setBorderWidth(2);
        frame->layer()->setBorderColor(JV_HexColor(0xFF5A58));
        cell.addSubview(frame);
    }
    auto picture = std::make_shared<UIImageView>();
    picture->setFrame(CGRect::make(7, 10, b.size.width - 14, b.size.height - 20));
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    picture->layer()->setCornerRadius(3);
    picture->setClipsToBounds(true);
    picture->setUserInteractionEnabled(false);
    picture->setAlpha(selected ? 1.0 : 0.8);
    jv_setImageWithURL(picture, entry);
    cell.addSubview(picture);
}

} // namespace

// Works out the cell size from the screen width alone, so it can be called without a panel. At 375
// points, which does not count as narrow, colours come 4 to a line, each 375 / 4 - 1 = 92.75 wide
// and (259 - 40) / 3 = 73 high; icons come 6 to a line, each (375 - 30) / 6 - 1 = 56.5 wide.
JVSceneCustomStyleVC::Grid JVSceneCustomStyleVC::gridOf(Kind kind, double screenWidth)
{
    bool narrow = screenWidth < 375;
    Grid g;
    switch (kind) {
    case Kind::Colors:
        g.horizontalMargin = 0, g.verticalMargin = 20, g.perLine = narrow ? 3 : 4;
        g.entryHeight = (kPageHeight - 2 * g.verticalMargin) / 3;
        break;
    case Kind::Icons:
        g.horizontalMargin = 15, g.verticalMargin = 30, g.perLine = narrow ? 4 : 6;
        g.entryHeight = (kPageHeight - 2 * g.verticalMargin) / 3;
        break;
    case Kind::Pictures:
        g.horizontalMargin = 5, g.verticalMargin = 0, g.perLine = narrow ? 3 : 4;
        // Dividing by 3.5 lets a fourth line show in part, a hint that the page scrolls. Lines are
        // 259 / 3.5 = 74 high and start at 10, so the fourth starts at 232 and 27 points of it are
        // visible.
        g.entryHeight = (kPageHeight - 2 * g.verticalMargin) / 3.5;
        g.topInset = 10;
        break;
    }
    // Taking a point off each entry makes a full line end perLine points short of the right
    // margin, so rounding cannot push the last column over it.
    g.entryWidth = (screenWidth - 2 * g.horizontalMargin) / double(g.perLine) - 1;
    return g;
}

// The order matters: the kinds come first, then a page for each, then the container that asks for
// those pages, then the strip, and last the load, whose answer fills them.
void JVSceneCustomStyleVC::viewDidLoad()
{
    UIViewController::viewDidLoad();
    double width = JV_ScreenWidth();
    view()->setFrame(CGRect::make(0, 0, width, kHeight));
    view()->setBackgroundColor(JV_HexColor(0xFFFFFF));
    view()->setAccessibilityIdentifier("scene_style_sheet");

    // Icons belong to what is tapped: a tap-to-run scene, or a panel's scene.
    auto session = JVSceneEditManager::sharedInstance();
    auto model = session->currentSceneModel();
    bool icons = (model && model->isManualScene()) || session->sceneType() == 1;
    // The position in this list is the page index and the segment index. m_pageViews and m_grids
    // are filled in the same loop and must stay parallel to it.
    m_kinds = icons ? std::vector<Kind> { Kind::Colors, Kind::Icons, Kind::Pictures } : std::vector<Kind> { Kind::Colors, Kind::Pictures };
    std::vector<std::string> titles, images;
    for (Kind kind : m_kinds) {
        titles.push_back(jv_localized(kind == Kind::Colors ? "scene_color" : kind == Kind::Icons ? "scene_icon" : "scene_image"));
        images.push_back(std::string("JVSmartSceneModule.bundle/images/jv_scene_style_")
            + (kind == Kind::Colors ? "color" : kind == Kind::Icons ? "icon" : "image"));
        auto page = std::make_shared<UIScrollView>();
        page->setFrame(CGRect::make(0, 0, width, kPageHeight));
        page->setBackgroundColor(JV_HexColor(0xFFFFFF));
        page->setShowsVerticalScrollIndicator(false);
        page->setAccessibilityIdentifier(std::string("scene_style_page_") + styleKindName(kind));
        auto grid = std::make_shared<UIView>();
        grid->setFrame(CGRect::make(0, 0, width, kPageHeight));
        page->addSubview(grid);
        m_pageViews.push_back(page);
        m_grids.push_back(grid);
    }

    // The panel must already be owned by a shared_ptr when its view loads, since it hands itself
    // out as delegate and data source here.
    auto self = sharedFromThis<JVSceneCustomStyleVC>();
    m_pages = std::make_shared<JVTabPagingContainer>(CGRect::make(0, kSegmentHeight, width, kPageHeight), self);
    m_pages->setHoverViewPositionYOnCurrentItemScrollView(0);
    m_pages->setDelegate(std::static_pointer_cast<JVTabPagingContainerDelegate>(self));
    m_pages->setDatasource(std::static_pointer_cast<JVTabPagingContainerDataSource>(self));
    m_pages->setBackgroundColor(JV_HexColor(0xFFFFFF));
    m_pages->scrollView()->setBounces(true);
    view()->addSubview(m_pages);
    // A faint shadow across the top of the pages.
    auto shade = CAGradientLayer::layer();
    shade->setFrame(CGRect::make(0, 0, width, 6));
    shade->setColors({ UIColor::colorWithWhite(0.2, 0.05), UIColor::colorWithWhite(0.2, 0) });
    m_pages->layer()->addSublayer(shade);
    // m_segment is still null at this point, so currentItemDidChange tests it before use in case
    // the container reports its first page during this reload.
    m_pages->reloadData();

    m_segment = std::make_shared<JVSegmentedControl>(CGRect::make(10, 0, width - 20, kSegmentHeight));
    // Each segment its picture over its title.
    m_segment->setSegmentType(2);
    m_segment->setTitles(titles);
    m_segment->setImageNames(images);
    m_segment->imageTitleSpacing = 7;
    m_segment->contentAlignment = 1;
    // Shares the width evenly between the kinds: at 375 points that is 325 / 3, about 108.3, for
    // three segments and 162.5 for two.
    m_segment->itemWidth = (width - 50) / double(m_kinds.size());
    m_segment->itemSpacing = 0;
    m_segment->itemWidthIncrement = 0;
    m_segment->contentEdgeInsetLeft = 0.0;
    m_segment->titleFont = UIFont::systemFontOfSize(11);
    m_segment->titleSelectedFont = UIFont::systemFontOfSize(11);
    m_segment->titleColor = JV_HexColor(0x81828B);
    auto theme = JVTheme::theme();
    m_segment->titleSelectedColor = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    m_segment->titleLabelStrokeWidthEnabled = true;
    // Must agree with the initial 0 of m_selectedIndex, or the first tap on a segment could be
    // taken for a repeat and ignored.
    m_segment->setDefaultSelectedIndex(0);
    // Not bound to the pages' scroll view: the pages tell it where they
    // rest, so a jump between pages leaves no half-blended segment behind.
    m_segment->setDelegate(std::static_pointer_cast<JVSegmentControlDelegate>(self));
    m_segment->setAccessibilityIdentifier("scene_style_segment");
    m_segment->reloadData();
    view()->addSubview(m_segment);

    loadData();
}

// Both callbacks hold the panel weakly, so a sheet closed during the request is not kept alive by
// it. On failure the lists are left as they were, and the error is shown even if the panel is
// gone.
void JVSceneCustomStyleVC::loadData()
{
    JVProgressHUD::showLightLoadingMessage("", view());
    std::weak_ptr<JVSceneCustomStyleVC> weak = weakFromThis<JVSceneCustomStyleVC>();
    JarvoSmartSceneManager::sharedInstance()->getSmartSceneCustomStyleListWithSuccess(
        [weak](const Value& answer) {
            auto self = weak.lock();
            if (!self)
                return;
            JVProgressHUD::hideHUDFor(self->view());
            self->m_colors = JVSceneStyleDataSource::colorTexts(answer["coverColors"]);
            self->m_icons = JVSceneStyleDataSource::texts(answer["coverIconList"]);
            self->m_pictures = JVSceneStyleDataSource::texts(answer["coverPics"]);
            // Fills every offered page, not just the visible one. Without an icon page, m_icons is
            // still stored but no cells are made from it.
            for (Kind kind : self->m_kinds)
                self->fillPage(kind);
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                JVProgressHUD::hideHUDFor(self->view());
            JXProgressUtils::showError(error);
        });
}

// Returns a reference to the member itself, so its contents change when a load answers. Don't hold
// on to it beyond the current call.
const std::vector<std::string>& JVSceneCustomStyleVC::entries(Kind kind) const
{
    return kind == Kind::Colors ? m_colors : kind == Kind::Icons ? m_icons : m_pictures;
}

// Read afresh from the session on each call, so a change made elsewhere shows at the next fill.
// Without a scene it is empty, which marks nothing as selected.
std::string JVSceneCustomStyleVC::chosen(Kind kind) const
{
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    if (!model)
        return {};
    return kind == Kind::Colors ? model->displayColor : kind == Kind::Icons ? model->coverIcon : model->background;
}

// Rebuilds one page from nothing, so it can be called as often as needed: after a load, after a
// choice and when the container asks for the page. A kind that is not offered is skipped.
void JVSceneCustomStyleVC::fillPage(Kind kind)
{
    auto at = std::find(m_kinds.begin(), m_kinds.end(), kind);
    if (at == m_kinds.end())
        return;
    std::size_t pageIndex = std::size_t(at - m_kinds.begin());
    auto page = m_pageViews[pageIndex];
    auto grid = m_grids[pageIndex];
    // Removing a cell changes the grid's children, so the loop runs over this local list instead.
    auto cells = grid->subviews();
    for (const auto& cell : cells)
        cell->removeFromSuperview();
    double width = JV_ScreenWidth();
    Grid g = gridOf(kind, width);
    const auto& list = entries(kind);
    std::string current = chosen(kind);
    std::weak_ptr<JVSceneCustomStyleVC> weak = weakFromThis<JVSceneCustomStyleVC>();
    double bottom = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::size_t line = i / g.perLine, column = i % g.perLine;
        auto cell = std::make_shared<UIControl>();
        double y = g.verticalMargin + g.topInset + double(line) * g.entryHeight;
        cell->setFrame(CGRect::make(g.horizontalMargin + double(column) * g.entryWidth, y, g.entryWidth, g.entryHeight));
        cell->setAccessibilityIdentifier(std::string("scene_style_") + styleKindName(kind) + "_" + std::to_string(i));
        // A swatch shows no text: a screen reader names it by its page and place ("Colour 3").
        cell->setAccessibilityLabel(jv_localized(kind == StyleKind::Colors ? "scene_color" : kind == StyleKind::Icons ? "scene_icon" : "scene_image")
            + " " + std::to_string(i + 1));
        // The test for empty keeps an empty entry from being marked when nothing is chosen.
        // Entries are compared by text, so duplicates in the list are all marked.
        bool selected = !current.empty() && list[i] == current;
        cell->setSelected(selected);
        addStyleCell(*cell, kind, list[i], selected);
        // The handler carries the position, not the text, and choose checks it against the list as
        // it is at the tap.
        cell->addTarget(
            [weak, kind, i](UIControl&) {
                if (auto self = weak.lock())
                    self->choose(kind, i);
            },
            UIControlEventTouchUpInside);
        grid->addSubview(cell);
        bottom = y + g.entryHeight;
    }
    // At least a full page, also when the list is empty and bottom is still 0. Twelve colours in 3
    // lines need 20 + 219 + 20 = 259, exactly one page; a thirteenth starts a fourth line, and the
    // page scrolls at 332.
    double height = std::max(kPageHeight, bottom + g.verticalMargin);
    grid->setFrame(CGRect::make(0, 0, width, height));
    page->setContentSize({ width, height });
}

// Writes to the session first and then refills the page, so the mark follows what the session
// holds. An index beyond the list is ignored.
void JVSceneCustomStyleVC::choose(Kind kind, std::size_t index)
{
    const auto& list = entries(kind);
    if (index >= list.size())
        return;
    auto session = JVSceneEditManager::sharedInstance();
    if (kind == Kind::Colors)
        session->setDisplayColor(list[index]);
    else if (kind == Kind::Icons)
        session->setCoverIcon(list[index]);
    // Only the picture can be taken off, by a second tap.
    else
        session->setBackground(chosen(kind) == list[index] ? std::string() : list[index]);
    fillPage(kind);
}

// Sets the index before clicking the strip. If the strip reports the click back,
// segmentedControl_didSelectAtIndex sees an unchanged index and returns, and the pages jump once,
// from here.
void JVSceneCustomStyleVC::selectSegment(std::size_t index)
{
    if (index >= m_kinds.size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    if (m_segment)
        m_segment->clickSelectItemAtIndex(long(index));
    m_pages->jumpToItemWithIndex_animated(index, false);
}

std::optional<std::size_t> JVSceneCustomStyleVC::numOfitemForPagingContainer(JVTabPagingContainer&) { return m_pageViews.size(); }

std::shared_ptr<NSObject> JVSceneCustomStyleVC::itemForPagingContainer_atIndex(JVTabPagingContainer&, std::size_t index)
{
    if (index >= m_pageViews.size())
        return nullptr;
    // Refilled as it is handed out, so the page shows the latest lists and the session's current
    // choice. m_kinds has one entry for each page view, so the check above covers both.
    fillPage(m_kinds[index]);
    return m_pageViews[index];
}

void JVSceneCustomStyleVC::tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer& container,
    const std::shared_ptr<NSObject>& item, std::size_t)
{
    if (item)
        container.setHoverViewPositionYOnCurrentItemScrollView(0);
}

void JVSceneCustomStyleVC::tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&,
    const std::shared_ptr<NSObject>& item, std::size_t index)
{
    if (!item)
        return;
    // Set first, so the segment's selection is not sent back to the pages.
    m_selectedIndex = index;
    if (m_segment)
        m_segment->scrollSelectItemAtIndex(long(index));
}

// Turns away a negative index before any cast to unsigned, and the current index too, which ends
// the echo of changes that began in the pages or in selectSegment.
void JVSceneCustomStyleVC::segmentedControl_didSelectAtIndex(JVSegmentedControl&, long index)
{
    if (index < 0 || std::size_t(index) == m_selectedIndex || std::size_t(index) >= m_kinds.size())
        return;
    m_selectedIndex = std::size_t(index);
    // At once: a tap on an entry while the pages still slid would stop
    // them between two pages.
    m_pages->jumpToItemWithIndex_animated(std::size_t(index), false);
}
