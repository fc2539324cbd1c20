/*
 * Draws the left end of the top bar in one of two modes and sends taps where the mode wants them.
 * The mode has no field of its own: it is whether m_icon is hidden, which updateTitle_andHomeId
 * and updateImageUrl switch together with the title and the arrow. m_homeId names the home on
 * show, and a home's news is matched against it before the title changes. initHome may run only
 * once a shared_ptr owns the view.
 */
#include "features/scene/tab/JVSceneIndexNaviBarLeftView.h"

#include <algorithm>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"
#include "platform/uikit/graphics/UIFont.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/webimage/UIImageViewWebImage.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSceneIndexNaviBarLeftView);

namespace {

constexpr double kArrowWidth = 10, kArrowHeight = 6;

double avatarSide() { return JV_ScreenAdaptionLength(34); }

} // namespace

JVSceneIndexNaviBarLeftView::JVSceneIndexNaviBarLeftView()
    : m_title(std::make_shared<UILabel>())
    , m_arrow(std::make_shared<UIImageView>(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_top_shape")))
    , m_icon(std::make_shared<UIImageView>())
{
    setUserInteractionEnabled(true);
    setBackgroundColor(UIColor::clearColor());
    m_title->setFont(UIFont::boldSystemFontOfSize(18));
    m_title->setTextColor(UIColor::colorWithRed(34 / 255.0, 36 / 255.0, 44 / 255.0));
    m_title->setBackgroundColor(UIColor::clearColor());
    m_title->setAccessibilityIdentifier("homepage_family");
    addSubview(m_title);
    addSubview(m_arrow);
    m_icon->layer()->setCornerRadius(avatarSide() / 2);
    m_icon->setClipsToBounds(true);
    m_icon->setUserInteractionEnabled(true);
    m_icon->setImage(UIImage::imageNamed("jv_user_icon_default"));
    m_icon->setAccessibilityIdentifier("scenepage_avatar");
    // The hidden icon puts a new view in name mode until updateImageUrl is called.
    m_icon->setHidden(true);
    addSubview(m_icon);
    // The recognisers hold the view weakly through its own pointer: they
    // are the view's and end with it.
    m_tapGes = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tap(); });
    addGestureRecognizer(m_tapGes);
    m_pushUserVCGes = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { pushUserInfoVC(); });
    m_icon->addGestureRecognizer(m_pushUserVCGes);
}

bool JVSceneIndexNaviBarLeftView::showsAvatar() const { return !m_icon->isHidden(); }

void JVSceneIndexNaviBarLeftView::updateTitle_andHomeId(const std::string& name, std::int64_t homeId)
{
    if (!name.empty())
        m_title->setText(name);
    // m_home is not bound again here. If it was bound to home 7 and the id becomes 9, news of home
    // 7 no longer matches and leaves the title alone.
    m_homeId = homeId;
    m_icon->setHidden(true);
    m_title->setHidden(false);
    m_arrow->setHidden(false);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneIndexNaviBarLeftView::updateImageUrl(const std::string& url)
{
    jv_setImageWithURL(m_icon, url, UIImage::imageNamed("jv_user_icon_default"));
    m_icon->setHidden(false);
    m_title->setHidden(true);
    m_arrow->setHidden(true);
}

void JVSceneIndexNaviBarLeftView::homeDidUpdateInfo(std::int64_t homeId, const std::string& name)
{
    if (homeId == m_homeId && !name.empty())
        m_title->setText(name);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneIndexNaviBarLeftView::initHome()
{
    auto current = JVSmartHomeDataProtocolImpl::sharedInstance()->getCurrentHome();
    // Without a current home the id is 0, and the title keeps what it had.
    m_homeId = current ? current->homeId() : 0;
    if (current && !current->name().empty())
        m_title->setText(current->name());
    // The object stays the one bound here; a later switch changes only the id.
    if (m_home)
        m_home->setDelegate(nullptr);
    m_home = JarvoSmartHome::homeWithHomeId(m_homeId);
    // shared_from_this needs an owning shared_ptr, so this cannot run from the constructor.
    m_home->setDelegate(std::dynamic_pointer_cast<JarvoSmartHomeDelegate>(shared_from_this()));
}

void JVSceneIndexNaviBarLeftView::homeDidUpdateInfo(JarvoSmartHome& home)
{
    // A home without a model passes an empty name on, which keeps the present title.
    auto model = home.homeModel();
    homeDidUpdateInfo(home.homeId(), model ? model->name() : std::string());
}

void JVSceneIndexNaviBarLeftView::tap()
{
    // In avatar mode the owner's block stays silent; the icon's own recogniser opens the account
    // page instead.
    if (!showsAvatar() && m_buttonDidClicked)
        m_buttonDidClicked();
}

void JVSceneIndexNaviBarLeftView::pushUserInfoVC()
{
    if (auto routes = JVModule::routeService())
        routes->openRoute("user", Value());
}

void JVSceneIndexNaviBarLeftView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    double gap = JV_ScreenAdaptionLength(6);
    // The title may take what the rest of the bar leaves: on a screen 375 wide that is 375 - 196 =
    // 179. The outer max keeps a very narrow screen from giving a negative width.
    double most = std::max(0.0, JV_ScreenWidth() - 64 - 112 - 4 - 10 - 6);
    double width = std::min(m_title->sizeThatFits({ most, size.height }).width, most);
    m_title->setFrame(CGRect::make(0, 0, width, size.height));
    // The arrow follows the measured title, so a new text needs a new layout pass to move it. In a
    // bar 44 high its top is (44 - 6) / 2 = 19.
    m_arrow->setFrame(CGRect::make(width + gap, (size.height - kArrowHeight) / 2, kArrowWidth, kArrowHeight));
    double side = avatarSide();
    m_icon->setFrame(CGRect::make(0, (size.height - side) / 2, side, side));
}
