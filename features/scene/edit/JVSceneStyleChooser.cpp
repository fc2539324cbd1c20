/*
 * Builds a scrolling page of tappable tiles in one of two modes: colours and icons with a button
 * to the cover page, or cover pictures alone. viewDidLoad lays out what JVSceneStyleDataSource
 * holds, then starts a load whose callback lays the page out again. A tap runs one of the choose
 * methods, which writes the value into JVSceneEditManager and leaves through back(). The mode has
 * to be set before the view loads, since the title, the layout and the load all read m_covers.
 */
#include "features/scene/edit/JVSceneStyleChooser.h"

#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneStyleDataSource.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVSceneStyleChooser);

void JVSceneStyleChooser::viewDidLoad()
{
    JXBaseViewController::viewDidLoad();
    view()->setBackgroundColor(JV_HexColor(0xF0F0F0));
    setJv_topBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized(m_covers ? "jv_scene_cover" : "jv_scene_style")));
    m_scroll = std::make_shared<UIScrollView>();
    double top = JV_NaviBarHeight();
    m_scroll->setFrame(CGRect::make(0, top, JV_ScreenWidth(), JV_ScreenHeight() - top));
    view()->addSubview(m_scroll);
    auto source = JVSceneStyleDataSource::sharedInstance();
    // What is held shows at once; the cloud is asked again at every opening.
    layout();
    // Weak, because an answer may arrive after the page was popped; the error is still shown then,
    // but nothing is laid out.
    std::weak_ptr<JVSceneStyleChooser> weak = weakFromThis<JVSceneStyleChooser>();
    auto loaded = [weak](const std::optional<NSError>& error) {
        if (error)
            JXProgressUtils::showError(*error);
        if (auto self = weak.lock())
            self->layout();
    };
    if (m_covers)
        source->reloadCovers(loaded);
    else
        source->reloadData(loaded);
}

// Rebuilds the whole content from the cache and the edit session, so it can run any number of
// times. It removes just the views listed in m_views: a view added to m_scroll without being
// pushed there would stay behind and pile up at the next run.
void JVSceneStyleChooser::layout()
{
    for (const auto& v : m_views)
        v->removeFromSuperview();
    m_views.clear();
    auto source = JVSceneStyleDataSource::sharedInstance();
    auto model = JVSceneEditManager::sharedInstance()->currentSceneModel();
    std::weak_ptr<JVSceneStyleChooser> weak = weakFromThis<JVSceneStyleChooser>();
    double width = JV_ScreenWidth();
    // The running top edge of the next view. The helpers below capture it by reference, so each
    // reads its value at the moment of the call.
    double y = 16;
    auto heading = [&](const std::string& key) {
        auto label = std::make_shared<UILabel>();
        label->setFrame(CGRect::make(16, y, width - 32, 24));
        label->setFont(UIFont::boldSystemFontOfSize(16));
        label->setTextColor(JV_HexColor(0x22242C));
        label->setText(jv_localized(key));
        m_scroll->addSubview(label);
        m_views.push_back(label);
        y += 32;
    };
    // Places a tile at the current y without moving y on, because several tiles share a row; the
    // loops advance it. With no edit session the callers pass false for chosen, so no tile gets
    // the border.
    auto tile = [&](double x, double w, double h, const std::string& id, bool chosen, auto tap) {
        auto control = std::make_shared<UIControl>();
        control->setFrame(CGRect::make(x, y, w, h));
        control->setAccessibilityIdentifier(id);
        // Half the height turns a 44-point square into a circle of radius 22; covers keep a small
        // fixed rounding.
        control->layer()->setCornerRadius(m_covers ? 8 : h / 2);
        control->layer()->setMasksToBounds(true);
        if (chosen) {
            control->layer()->setBorderWidth(3);
            control->layer()->setBorderColor(JV_HexColor(0x22242C));
        }
        // The page holds the control through m_views, and the control holds tap. The taps
        // therefore capture the page weakly; a strong capture would close a cycle and keep the
        // page alive.
        control->addTarget([tap](UIControl&) { tap(); }, UIControlEventTouchUpInside);
        m_scroll->addSubview(control);
        m_views.push_back(control);
        return control;
    };
    // Fills a tile with a picture. It copies the control's bounds, so the tile must have its frame
    // already, and the tile's mask rounds the picture's corners.
    auto picture = [](const std::shared_ptr<UIControl>& control, const std::string& url) {
        auto image = std::make_shared<UIImageView>();
        image->setFrame(control->bounds());
        // Lets the touch through to the control underneath, which carries the tap.
        image->setUserInteractionEnabled(false);
        jv_setImageWithURL(image, url);
        control->addSubview(image);
    };
    if (m_covers) {
        heading("jv_scene_cover");
        const auto& covers = source->covers();
        for (std::size_t i = 0; i < covers.size(); ++i) {
            auto control = tile(16, width - 32, (width - 32) * 0.6, "scene_cover_" + std::to_string(i),
                model && model->background == covers[i], [weak, i] {
                    if (auto self = weak.lock())
                        self->chooseCover(i);
                });
            picture(control, covers[i]);
            // On a 375-point screen a cover is 343 wide and 205.8 high, so the next one starts
            // 217.8 further down.
            y += (width - 32) * 0.6 + 12;
        }
    } else {
        heading("jv_scene_style_color");
        const auto& colors = source->colors();
        constexpr double kSize = 44;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // Six tiles to a row, 56 points apart: index 0 sits at x 16, index 5 at 296, and index
            // 6 is back at 16.
            auto control = tile(16 + double(i % 6) * (kSize + 12), kSize, kSize, "scene_style_color_" + std::to_string(i),
                model && model->displayColor == colors[i], [weak, i] {
                    if (auto self = weak.lock())
                        self->chooseColor(i);
                });
            control->setBackgroundColor(jv_colorWithHexString(Value(colors[i])));
            // Moves down after a full row or the last tile, and once when both hold. Eight colours
            // advance y at indexes 5 and 7, by 112 in all; an empty list leaves it right under the
            // heading.
            if (i % 6 == 5 || i + 1 == colors.size())
                y += kSize + 12;
        }
        y += 8;
        heading("jv_scene_style_icon");
        const auto& icons = source->icons();
        for (std::size_t i = 0; i < icons.size(); ++i) {
            auto control = tile(16 + double(i % 6) * (kSize + 12), kSize, kSize, "scene_style_icon_" + std::to_string(i),
                model && model->coverIcon == icons[i], [weak, i] {
                    if (auto self = weak.lock())
                        self->chooseIcon(i);
                });
            // The icons are previewed on the rule's own colour, with a fixed one standing in when
            // there is no session or no colour yet.
            control->setBackgroundColor(jv_colorWithHexString(Value(model && !model->displayColor.empty() ? model->displayColor : "#8A8A99")));
            picture(control, icons[i]);
            if (i % 6 == 5 || i + 1 == icons.size())
                y += kSize + 12;
        }
        y += 8;
        auto cover = std::make_shared<UIButton>();
        cover->setFrame(CGRect::make(16, y, width - 32, 48));
        cover->setBackgroundColor(JV_HexColor(0xFFFFFF));
        cover->layer()->setCornerRadius(10);
        cover->setTitle(jv_localized("jv_scene_cover"), UIControlStateNormal);
        cover->setTitleColor(JV_HexColor(0x22242C), UIControlStateNormal);
        cover->setAccessibilityIdentifier("scene_style_cover");
        cover->addTarget(
            [weak](UIControl&) {
                auto self = weak.lock();
                auto nav = self ? self->navigationController() : nullptr;
                if (!nav)
                    return;
                auto covers = std::make_shared<JVSceneStyleChooser>();
                // Set before the push, as viewDidLoad reads the mode for the title and the first
                // layout.
                covers->setCovers(true);
                nav->pushViewController(covers, true);
            },
            UIControlEventTouchUpInside);
        m_scroll->addSubview(cover);
        m_views.push_back(cover);
        y += 60;
    }
    // y now lies below the last view; the extra 16 matches the margin at the top.
    m_scroll->setContentSize({ width, y + 16 });
}

// Leaves for the topmost page that is not a chooser. From editor, styles, covers the search skips
// both choosers and pops two pages at once; from editor, styles it pops one. If the stack holds
// choosers alone, a single page is popped.
void JVSceneStyleChooser::back()
{
    auto nav = navigationController();
    if (!nav)
        return;
    // A cover chosen from the style page goes back to the editor itself.
    auto stack = nav->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (!std::dynamic_pointer_cast<JVSceneStyleChooser>(*it)) {
            nav->popToViewController(*it, true);
            return;
        }
    nav->popViewControllerAnimated(true);
}

void JVSceneStyleChooser::chooseColor(std::size_t index)
{
    const auto& colors = JVSceneStyleDataSource::sharedInstance()->colors();
    // The index was captured when the tiles were laid out, and the cache may have been emptied or
    // replaced since, so it is checked against the list as it is now.
    if (index >= colors.size())
        return;
    // Written before leaving. The tap's locked pointer keeps this page alive while back() pops it.
    JVSceneEditManager::sharedInstance()->setDisplayColor(colors[index]);
    back();
}

void JVSceneStyleChooser::chooseIcon(std::size_t index)
{
    const auto& icons = JVSceneStyleDataSource::sharedInstance()->icons();
    if (index >= icons.size())
        return;
    JVSceneEditManager::sharedInstance()->setCoverIcon(icons[index]);
    back();
}

void JVSceneStyleChooser::chooseCover(std::size_t index)
{
    const auto& covers = JVSceneStyleDataSource::sharedInstance()->covers();
    if (index >= covers.size())
        return;
    JVSceneEditManager::sharedInstance()->setBackground(covers[index]);
    back();
}
