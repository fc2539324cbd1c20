#include "features/pairing/flow/JVALinkModeView.h"

#include <algorithm>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/lists/NSIndexPath.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorLinkModeCellData);
JV_REGISTER_CLASS(JVALinkModeView);

namespace {

class JVALinkModeCell : public UITableViewCell, public JVMenuListCellProtocol {
public:
    JVALinkModeCell() : UITableViewCell(UITableViewCellStyle::Default, "")
    {
        m_check = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_zigbee_selected"));
        m_title = std::make_shared<UILabel>();
        m_title->setFont(UIFont::boldSystemFontOfSize(15));
        m_title->setTextColor(JV_HexColor(0x22242C));
        m_tag = std::make_shared<UILabel>();
        m_tag->setFont(UIFont::systemFontOfSize(12));
        m_tag->setTextColor(JV_HexColor(0x676F73));
        m_tag->setBackgroundColor(JV_HexColor(0xF0F0F0));
        m_tag->setTextAlignment(NSTextAlignment::Center);
        for (auto v : std::initializer_list<std::shared_ptr<UIView>> { m_check, m_title, m_tag })
            contentView()->addSubview(v);
    }

    void setupMenuWithData(const std::shared_ptr<NSObject>& data) override
    {
        auto row = std::dynamic_pointer_cast<JVActivatorLinkModeCellData>(data);
        if (!row)
            return;
        m_title->setText(row->title);
        m_tag->setText(row->subTitle);
        m_tag->setHidden(row->subTitle.empty());
        m_check->setHidden(!row->isSelected);
        setNeedsLayout();
    }

    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        double w = bounds().size.width;
        double h = bounds().size.height;
        m_check->setFrame(CGRect::make(16, (h - 24) / 2, 24, 24));
        double titleWidth = std::min(m_title->sizeThatFits(CGSizeMake(w, h)).width, std::max(0.0, w - 77));
        m_title->setFrame(CGRect::make(56, 0, titleWidth, h));
        double tagWidth = m_tag->sizeThatFits(CGSizeMake(w, 20)).width + 6;
        m_tag->setFrame(CGRect::make(56 + titleWidth + 8, (h - 20) / 2, tagWidth, 20));
    }

private:
    std::shared_ptr<UIImageView> m_check;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_tag;
};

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
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(15));
    double widest = 0;
    for (const auto& mode : m_dataArray) {
        label->setText(mode.title.empty() || mode.desText.empty() ? mode.title : mode.title + mode.desText);
        widest = std::max(widest, label->sizeThatFits(CGSizeMake(10000, 30)).width);
    }
    return std::min(340.0, widest + 77);
}

std::vector<std::shared_ptr<NSObject>> JVALinkModeView::rows() const
{
    std::vector<std::shared_ptr<NSObject>> out;
    for (std::size_t i = 0; i < m_dataArray.size(); ++i)
        out.push_back(JVActivatorLinkModeCellData::dataWithTitle_subTitle_isSelected(m_dataArray[i].title,
            m_dataArray[i].desText, long(i) == m_selectRow));
    return out;
}

void JVALinkModeView::tapAction()
{
    auto top = JV_TopViewController();
    if (!top || m_dataArray.empty())
        return;
    m_menu = std::make_shared<JVMenuListViewController>();
    m_menu->setDelegate(weakFromThis<JVALinkModeView>());
    m_menu->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    m_menu->setMenuCellClassArr({ { "JVALinkModeCell", std::nullopt, [] { return std::make_shared<JVALinkModeCell>(); },
        [](const std::shared_ptr<NSObject>&) { return std::optional<double>(62); } } });
    m_menu->setMenuDataArr(rows());
    m_menu->setAutomaticMenuHeight(true);
    top->presentViewController(m_menu, false);
    double width = maxWidthForMenuList();
    double screen = m_menu->view()->bounds().size.width;
    // The menu hangs from a pointer under the bar's switch item.
    auto pointer = std::make_shared<UIImageView>(UIImage::imageNamed("Activator.bundle/jv_activator_Rectangle"));
    pointer->setFrame(CGRect::make(screen - 15 - 30 - 6.5, JV_NaviBarHeight() - 5, 13, 5));
    m_menu->setIndicatorView(pointer);
    m_menu->menuView()->setFrame(CGRect::make(screen - 15 - width, JV_NaviBarHeight(), width, 10));
    m_menu->backgroundView()->setBackgroundColor(UIColor::colorWithWhite(0, 0.2));
    m_menu->view()->layoutIfNeeded();
}

void JVALinkModeView::close()
{
    if (auto menu = m_menu)
        menu->dismissViewControllerAnimated(false);
    m_menu.reset();
}

void JVALinkModeView::jv_menuListBackgroundTapAction(JVMenuListViewController&)
{
    close();
}

void JVALinkModeView::jv_menuList_didSelectRowAtIndexPath(JVMenuListViewController& menu, const NSIndexPath& indexPath)
{
    long row = indexPath.row();
    if (row < 0 || std::size_t(row) >= m_dataArray.size())
        return;
    m_selectRow = row;
    menu.setMenuDataArr(rows());
    JVALinkModeModel chosen = m_dataArray[std::size_t(row)];
    close();
    if (auto select = m_onSelect)
        select(chosen);
}
