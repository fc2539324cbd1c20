#include "features/scene/edit/JVSceneCoverViewController.h"

#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/theme/JVSmartTheme.h"

namespace {
constexpr double kGap = 16;
}

CGSize JVSceneCoverViewController::cellSize(double screenWidth)
{
    return { (screenWidth - 3 * kGap) * 0.5, screenWidth * 66 / 375 };
}

void JVSceneCoverViewController::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    setTitle(jv_localized("jv_set_cover"));
    view()->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    m_grid = std::make_shared<UIScrollView>();
    double top = JV_NaviBarHeight();
    m_grid->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    m_grid->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    m_grid->setAccessibilityIdentifier("setscene_cover_grid");
    view()->addSubview(m_grid);
    loadData();
}

void JVSceneCoverViewController::loadData()
{
    std::weak_ptr<JVSceneCoverViewController> weak = weakFromThis<JVSceneCoverViewController>();
    auto source = JVSceneStyleDataSource::sharedInstance();
    source->reloadCovers([weak](const std::vector<std::string>& covers, const std::optional<NSError>&) {
        auto self = weak.lock();
        if (!self)
            return;
        // A failed load shows an empty grid, and says nothing.
        self->m_covers = covers;
        self->layoutCovers();
    });
}

void JVSceneCoverViewController::layoutCovers()
{
    for (const auto& v : std::vector<std::shared_ptr<UIView>>(m_grid->subviews()))
        v->removeFromSuperview();
    m_marks.clear();
    CGSize size = cellSize(JV_ScreenWidth());
    std::weak_ptr<JVSceneCoverViewController> weak = weakFromThis<JVSceneCoverViewController>();
    double bottom = kGap;
    for (std::size_t i = 0; i < m_covers.size(); ++i) {
        double x = kGap + double(i % 2) * (size.width + kGap);
        double y = kGap + double(i / 2) * (size.height + kGap);
        auto cell = std::make_shared<UIControl>();
        cell->setFrame(CGRect::make(x, y, size.width, size.height));
        cell->layer()->setCornerRadius(4);
        cell->setClipsToBounds(true);
        cell->setAccessibilityIdentifier("setscene_cover_item_" + std::to_string(i));
        auto picture = std::make_shared<UIImageView>();
        picture->setFrame(cell->bounds());
        picture->setContentMode(UIViewContentMode::ScaleToFill);
        picture->setUserInteractionEnabled(false);
        jv_setImageWithURL(picture, m_covers[i], UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_empty_item"));
        cell->addSubview(picture);
        auto mark = std::make_shared<UIImageView>();
        mark->setFrame(CGRect::make(size.width - 10 - 22, size.height - 10 - 22, 22, 22));
        mark->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_scene_item_selected"));
        mark->setHidden(true);
        mark->setUserInteractionEnabled(false);
        mark->setAccessibilityIdentifier("setscene_cover_mark_" + std::to_string(i));
        cell->addSubview(mark);
        m_marks.push_back(mark);
        cell->addTarget(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->choose(i);
            },
            UIControlEventTouchUpInside);
        m_grid->addSubview(cell);
        bottom = y + size.height + kGap;
    }
    m_grid->setContentSize({ JV_ScreenWidth(), bottom });
}

void JVSceneCoverViewController::choose(std::size_t index)
{
    if (index >= m_covers.size())
        return;
    m_marks[index]->setHidden(false);
    std::string url = m_covers[index];
    auto selected = m_selected;
    if (selected)
        selected(url);
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}
