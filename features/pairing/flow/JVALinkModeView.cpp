#include "features/pairing/flow/JVALinkModeView.h"

#include <algorithm>
#include <cmath>

#include "foundation/helpers/NSStringJVMeasure.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVHitTestView.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorLinkModeCellData);
JV_REGISTER_CLASS(JVALinkModeCell);
JV_REGISTER_CLASS(JVALinkModeView);

namespace {

constexpr double kMenuMargin = 77;
constexpr double kTagGap = 8;
constexpr double kTitleLeft = 56;

double tagWidth(const std::string& text) { return jv_boundingWidthWithFont(text, UIFont::systemFontOfSize(12)) + 6; }

} // namespace

std::shared_ptr<JVActivatorLinkModeCellData> JVActivatorLinkModeCellData::dataWithTitle_subTitle_isSelected(std::string title,
    std::string subTitle, bool isSelected)
{
    auto data = std::make_shared<JVActivatorLinkModeCellData>();
    data->title = std::move(title);
    data->subTitle = std::move(subTitle);
    data->isSelected = isSelected;
    return data;
}

JVALinkModeCell::JVALinkModeCell() : UITableViewCell(UITableViewCellStyle::Default, "")
{
    m_iconView = std::make_shared<UIImageView>(UIImage::imageNamed(kCheckImage));
    m_titleLabel = std::make_shared<UILabel>();
    m_titleLabel->setFont(UIFont::boldSystemFontOfSize(15));
    m_titleLabel->setTextColor(JV_HexColor(0x22242C));
    m_desLabel = std::make_shared<UILabel>();
    m_desLabel->setFont(UIFont::systemFontOfSize(12));
    m_desLabel->setTextColor(JV_HexColor(0x676F73));
    m_desLabel->setBackgroundColor(JV_HexColor(0xF0F0F0));
    m_desLabel->setTextAlignment(NSTextAlignment::Center);
    m_desLabel->layer()->setCornerRadius(2);
    m_desLabel->layer()->setMasksToBounds(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<UIView>> { m_iconView, m_titleLabel, m_desLabel })
        contentView()->addSubview(v);
}

void JVALinkModeCell::setupMenuWithData(const std::shared_ptr<NSObject>& data)
{
    auto row = std::dynamic_pointer_cast<JVActivatorLinkModeCellData>(data);
    if (!row)
        return;
    m_titleLabel->setText(row->title);
    m_desLabel->setText(row->subTitle);
    m_desLabel->setHidden(row->subTitle.empty());
    m_iconView->setHidden(!row->isSelected);
    setNeedsLayout();
}

void JVALinkModeCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    double w = bounds().size.width;
    double h = bounds().size.height;
    m_iconView->setFrame(CGRect::make(16, (h - 24) / 2, 24, 24));
    std::string title = m_titleLabel->text();
    std::string tag = m_desLabel->isHidden() ? std::string() : m_desLabel->text();
    // The title takes what it needs; only the widest menu holds it back,
    // measured as the menu's width was.
    double titleWidth = std::ceil(m_titleLabel->sizeThatFits(CGSizeMake(10000, h)).width);
    double measured = jv_boundingWidthWithFont(title, UIFont::systemFontOfSize(15));
    bool widest = w >= kWidestMenu;
    if (!tag.empty()) {
        double f = tagWidth(tag);
        // Only the widest menu can be too narrow: the title gives way to its tag.
        if (widest && measured > kWidestMenu - kMenuMargin - f)
            titleWidth = kWidestMenu - kMenuMargin - f;
        m_titleLabel->setFrame(CGRect::make(kTitleLeft, 0, titleWidth, h));
        m_desLabel->setFrame(CGRect::make(kTitleLeft + titleWidth + kTagGap, (h - 20) / 2, f, 20));
        return;
    }
    if (widest && measured > kWidestMenu - kMenuMargin)
        titleWidth = std::max(0.0, w - 15 - kTitleLeft);
    m_titleLabel->setFrame(CGRect::make(kTitleLeft, 0, titleWidth, h));
}

std::shared_ptr<JVALinkModeView> JVALinkModeView::make()
{
    auto view = std::make_shared<JVALinkModeView>();
    view->build();
    return view;
}

JVALinkModeView::~JVALinkModeView()
{
    JVLogger_impl(0, "JVActivatorModule", __FILE__, __func__, __LINE__, ".......JVActivatorLinkModeView");
}

void JVALinkModeView::build()
{
    UIColorPtr ink = JV_HexColor(0x495054);
    m_label = std::make_shared<UILabel>();
    m_label->setFrame(CGRect::make(0, 12, 60, 20));
    m_label->setText(jv_localized("config_linkmode"));
    m_label->setTextColor(ink);
    m_label->setFont(UIFont::systemFontOfSize(16));
    m_label->sizeToFit();
    auto labelFrame = m_label->frame();
    m_label->setFrame(CGRect::make(0, 22 - labelFrame.height() / 2, labelFrame.width(), labelFrame.height()));
    auto icon = UIImage::imageNamed(kSwitchIcon);
    m_icon = std::make_shared<UIImageView>(icon ? icon->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr);
    m_icon->setTintColor(ink);
    m_icon->setFrame(CGRect::make(labelFrame.width() + 5, 22 - 11.0 / 2, 13, 11));
    addSubview(m_label);
    addSubview(m_icon);
    setFrame(CGRect::make(0, 0, m_icon->frame().maxX(), 44));
    setAccessibilityIdentifier("activator_linkmode_switch");
    setUserInteractionEnabled(true);
    auto weak = weakFromThis<JVALinkModeView>();
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock())
            self->tapAction();
    }));
}

void JVALinkModeView::setCurrentLinkModel(int mode)
{
    for (std::size_t i = 0; i < m_dataArray.size(); ++i)
        if (m_dataArray[i].linkMode == mode) {
            m_selectRow = long(i);
            return;
        }
}

double JVALinkModeView::maxWidthForMenuList() const
{
    double widest = 0;
    for (const auto& mode : m_dataArray) {
        std::string text = mode.title.empty() || mode.desText.empty() ? mode.title : mode.title + mode.desText;
        widest = std::max(widest, jv_boundingWidthWithFont(text, UIFont::systemFontOfSize(15)));
    }
    return std::min(JVALinkModeCell::kWidestMenu, widest + kMenuMargin);
}

void JVALinkModeView::setMenuListDataWithSelectedRow(long row, JVMenuListViewController& menu) const
{
    std::vector<std::shared_ptr<NSObject>> rows;
    for (std::size_t i = 0; i < m_dataArray.size(); ++i)
        rows.push_back(JVActivatorLinkModeCellData::dataWithTitle_subTitle_isSelected(m_dataArray[i].title,
            m_dataArray[i].desText, long(i) == row));
    menu.setMenuDataArr(std::move(rows));
}

void JVALinkModeView::tapAction()
{
    auto top = JV_TopViewController();
    if (!top)
        return;
    auto menu = std::make_shared<JVMenuListViewController>();
    menu->setDelegate(weakFromThis<JVALinkModeView>());
    menu->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    menu->setMenuCellClassArr({ { JVALinkModeCell::kClassName, std::nullopt, [] { return std::make_shared<JVALinkModeCell>(); },
        [](const std::shared_ptr<NSObject>& data) { return std::optional<double>(JVALinkModeCell::menuCellHeightForData(data)); } } });
    setMenuListDataWithSelectedRow(m_selectRow, *menu);
    menu->setAutomaticMenuHeight(true);
    m_menu = menu;
    top->presentViewController(menu, false);

    // Under this control, wherever the bar put it.
    auto window = UIApplication::sharedApplication()->keyWindow();
    auto parent = superviewPointer();
    CGRect r = parent && window ? parent->convertRect_toView(frame(), window.get()) : frame();
    auto indicator = std::make_shared<UIImageView>(UIImage::imageNamed(kIndicatorImage));
    indicator->setFrame(CGRect::make(r.midX() - 13.0 / 2, r.maxY(), 13, 5));
    menu->setIndicatorView(indicator);
    double width = maxWidthForMenuList();
    double screen = menu->view()->bounds().size.width;
    menu->menuView()->setFrame(CGRect::make(screen - 15 - width, indicator->frame().maxY(), width, 10));
    menu->backgroundView()->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    menu->view()->layoutIfNeeded();

    auto background = menu->backgroundView();
    auto container = menu->containerView();
    background->setAlpha(0);
    container->setTransform(CGAffineTransform::makeScale(0.01, 0.01));
    UIView::animateWithDuration_animations(kAnimation, [background, container] {
        background->setAlpha(1);
        container->setTransform(CGAffineTransform::identity());
    });
}

void JVALinkModeView::viewDisappear(std::shared_ptr<JVMenuListViewController> menu)
{
    if (m_menu == menu)
        m_menu.reset();
    if (!menu)
        return;
    auto background = menu->backgroundView();
    auto container = menu->containerView();
    UIView::animateWithDuration_animations_completion(kAnimation,
        [background, container] {
            background->setAlpha(0);
            container->setTransform(CGAffineTransform::makeScale(0.01, 0.01));
        },
        [menu](bool) { menu->dismissViewControllerAnimated(false); });
}

void JVALinkModeView::jv_menuListBackgroundTapAction(JVMenuListViewController&)
{
    viewDisappear(m_menu);
}

void JVALinkModeView::jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController& menu, const NSIndexPath& indexPath)
{
    menu.menuView()->deselectRowAtIndexPath_animated(indexPath, true);
    long row = indexPath.row();
    if (row < 0 || std::size_t(row) >= m_dataArray.size())
        return;
    m_selectRow = row;
    setMenuListDataWithSelectedRow(row, menu);
    JVALinkModeModel chosen = m_dataArray[std::size_t(row)];
    auto shown = m_menu;
    if (auto delegate = m_delegate.lock())
        delegate->selectedLinkmode(chosen);
    viewDisappear(shown);
}
