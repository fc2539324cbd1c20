/*
 * Lays out three optional actions at the right end of the top bar and hands each tap to the block
 * given at construction. The speech icon's hidden state is settled in the constructor and also
 * decides where the camera icon goes, so it has to be set before the first layout. Both classes
 * here widen their touch area through the same helper, each with its own margin.
 */
#include "features/scene/tab/JVSceneIndexNaviBarRightView.h"

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVVoiceProtocol.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVSceneIndexNaviTouchableImageView);
JV_REGISTER_CLASS(JVSceneIndexNaviBarRightView);

namespace {

// The edges count as inside. An icon of 24 x 24 with a margin of 8 takes points from -8 to 32 on
// both axes, a square of 40.
bool grown(const CGRect& bounds, CGPoint point, double margin)
{
    return point.x >= bounds.minX() - margin && point.x <= bounds.maxX() + margin && point.y >= bounds.minY() - margin
        && point.y <= bounds.maxY() + margin;
}

bool voiceEnabled()
{
    // No voice service means no speech button. A missing configuration or key is passed as an
    // empty string, and the service decides.
    auto voice = JVModule::serviceOfProtocol<JVVoiceProtocol>();
    if (!voice)
        return false;
    auto config = JVCustomConfig::sharedInstance();
    return voice->enabled(config ? config->iflyAppKey().value_or("") : "", config ? config->ggAppKey().value_or("") : "");
}

} // namespace

bool JVSceneIndexNaviTouchableImageView::pointInside(CGPoint point, const UIEvent*) const
{
    return grown(bounds(), point, kTouchMargin);
}

JVSceneIndexNaviBarRightView::JVSceneIndexNaviBarRightView(std::function<void()> ipcBlock, std::function<void()> micBlock,
    std::function<void()> addBlock)
    : UIView(CGRect::make(0, 0, 112, 44))
    , m_ipcBlock(std::move(ipcBlock))
    , m_micBlock(std::move(micBlock))
    , m_addBlock(std::move(addBlock))
    , m_ipc(std::make_shared<JVSceneIndexNaviTouchableImageView>())
    , m_mic(std::make_shared<JVSceneIndexNaviTouchableImageView>())
    , m_add(std::make_shared<UIButton>())
{
    // The views and their recognisers are this view's and end with it.
    m_mic->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_bar_voice"));
    m_mic->setUserInteractionEnabled(true);
    m_mic->setAccessibilityIdentifier("homepage_speech");
    m_mic->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { micAction(); }));
    // The voice service is asked once, here; this class does not ask again if its answer changes
    // later.
    m_mic->setHidden(!voiceEnabled());
    addSubview(m_mic);
    m_ipc->setImage(UIImage::imageNamed("DURezadIviverirArovudeVir.bundle/jv_home_camera"));
    m_ipc->setUserInteractionEnabled(true);
    m_ipc->setAccessibilityIdentifier("scenepage_camera");
    m_ipc->setAccessibilityLabel(jv_localized("jv_accessibility_cameras"));
    m_ipc->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { IPCAction(); }));
    addSubview(m_ipc);
    auto add = UIImage::imageNamed("JVSmartSceneModule.bundle/images/jv_scene_add_action");
    // Template rendering makes the picture take the button's tint, set below when there is a
    // theme.
    m_add->setImage(add ? add->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate) : nullptr, UIControlStateNormal);
    if (auto theme = JVTheme::theme())
        m_add->setTintColor(theme->primary_button_bg_color());
    m_add->setAccessibilityIdentifier("setscene_adddevice");
    m_add->setAccessibilityLabel(jv_localized("add"));
    m_add->addTarget([this](UIControl&) { rightAction(); }, UIControlEventTouchUpInside);
    addSubview(m_add);
    // Places the icons at once, so their frames hold before the owner lays anything out.
    layoutSubviews();
}

void JVSceneIndexNaviBarRightView::showIPC(bool show)
{
    // Only the camera is hidden or shown; the other two icons keep their places.
    m_ipc->setHidden(!show);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVSceneIndexNaviBarRightView::IPCAction()
{
    // The blocks default to null, so each action checks its own before the call.
    if (m_ipcBlock)
        m_ipcBlock();
}

void JVSceneIndexNaviBarRightView::micAction()
{
    if (m_micBlock)
        m_micBlock();
}

void JVSceneIndexNaviBarRightView::rightAction()
{
    if (m_addBlock)
        m_addBlock();
}

bool JVSceneIndexNaviBarRightView::pointInside(CGPoint point, const UIEvent*) const
{
    // The add button ends at 84 + 34 = 118, which is 6 beyond the width of 112. The margin of 10
    // lets touches on that strip reach it, since a view that refuses a point also keeps it from
    // its subviews.
    return grown(bounds(), point, kTouchMargin);
}

void JVSceneIndexNaviBarRightView::layoutSubviews()
{
    UIView::layoutSubviews();
    // Without the speech button the camera takes its place.
    m_ipc->setFrame(CGRect::make(m_mic->isHidden() ? 44 : 0, 10, 24, 24));
    m_mic->setFrame(CGRect::make(44, 10, 24, 24));
    m_add->setFrame(CGRect::make(84, 5, 34, 34));
}
