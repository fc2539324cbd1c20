/*
 * Turns a step type into a view and slides such views in and out of one container. A type becomes
 * a class name, the name finds a maker in a table guarded by a mutex, and the class registry
 * serves names the table lacks. The container keeps a vector of views in which the last one is on
 * show; a push or modal step appends to it, and a pop takes from it once its slide has ended.
 * Animations and button handlers hold the container weakly, so none of them keeps it alive.
 */
#include "features/pairing/flow/JVNewAddDeviceView.h"

#include <map>
#include <mutex>

#include "foundation/log/JVLogger.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/UIViewJVFrame.h"

JV_REGISTER_CLASS(JVNewAddDeviceView);

namespace {

// A function-local static is built on first use. Step views register from static initialisers in
// other source files, whose order is not fixed, so a plain global map might not exist yet when
// they run.
std::map<std::string, JVAViewTools::Maker>& makers()
{
    static std::map<std::string, JVAViewTools::Maker> table;
    return table;
}

std::mutex& makersLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

// The position in the table is the type's value: 13 gives "JVAActivatorDetailPrepare". The bound
// of 17 matches the table's 18 entries, so both must change together. Values outside give an empty
// string.
std::string NSStringFromJVAViewType(std::int64_t type)
{
    static const char* const names[] = { "JVAActivatorViewTypeDefault", "JVAActivatorPrepare", "JVAActivatorSearchDevice",
        "JVAActivatorAddDeviceResult", "JVAActivatorWiFiPassword", "JVAActivatorScanResult", "JVAActivatorDeviceWiFi",
        "JVAActivatorScanDevice", "JVAActivatorScanAddDevice", "JVAActivatorQRScan", "JVAActivatorQRCodePrepare",
        "JVAActivatorQrcodeIntroduce", "JVAActivatorMeshBleActive", "JVAActivatorDetailPrepare",
        "JVAActivatorNewSearchDevice", "JVAActivatorNewWiFiPd", "JVAActivatorSimplePrepare", "JVAActivatorViewTypeEnd" };
    if (type < 0 || type > 17)
        return "";
    return names[type];
}

// A second registration under the same name replaces the first. The constant true result lets the
// registration macro run this as the initialiser of a static.
bool JVAViewTools::registerStepView(const std::string& className, Maker maker)
{
    std::lock_guard guard(makersLock());
    makers()[className] = std::move(maker);
    return true;
}

std::string JVAViewTools::getClsName(const std::string& name)
{
    // A bare "View" is what an out-of-range type yields, since its name is empty before the suffix
    // is added.
    if (name == "View" || name == "JVAActivatorViewTypeDefaultView" || name == "JVAActivatorViewTypeEndView")
        return UIView::kClassName;
    return name;
}

std::string JVAViewTools::getClsNameWithViewType(std::int64_t type)
{
    return getClsName(NSStringFromJVAViewType(type) + "View");
}

std::shared_ptr<UIView> JVAViewTools::getStepView(std::int64_t type, const CGRect& frame)
{
    std::string name = getClsNameWithViewType(type);
    std::shared_ptr<UIView> view;
    if (name == UIView::kClassName) {
        view = std::make_shared<UIView>();
    } else {
        Maker maker;
        {
            // The maker is copied under the lock and called after it is released. The mutex is not
            // recursive, so a maker that itself asked for a step view would otherwise block.
            std::lock_guard guard(makersLock());
            if (auto it = makers().find(name); it != makers().end())
                maker = it->second;
        }
        if (maker)
            view = maker();
        else
            view = std::dynamic_pointer_cast<UIView>(ClassRegistry::shared().create(name));
    }
    // Null when neither the table nor the registry knows the name, so callers must check the
    // result.
    if (view)
        view->setFrame(frame);
    return view;
}

std::shared_ptr<JVNewAddDeviceView> JVNewAddDeviceView::initWithFrame(const CGRect& frame)
{
    auto view = std::make_shared<JVNewAddDeviceView>();
    view->setFrame(frame);
    view->setBackgroundColor(UIColor::clearColor());
    // Starts transparent so that show() has something to fade in from.
    view->setAlpha(0);
    view->show();
    return view;
}

JVNewAddDeviceView::~JVNewAddDeviceView()
{
    JVLogger_impl(0, "JVActivatorModule", __FILE__, __func__, __LINE__, "JVNewAddDeviceView dealloc");
}

void JVNewAddDeviceView::show()
{
    std::weak_ptr<JVNewAddDeviceView> weak = sharedFromThis<JVNewAddDeviceView>();
    UIView::animateWithDuration_animations(kDuration, [weak] {
        if (auto self = weak.lock())
            self->setAlpha(1);
    });
}

void JVNewAddDeviceView::hide()
{
    if (auto delegate = m_delegate.lock())
        delegate->JVNewAddDeviceViewDidDismiss();
    std::weak_ptr<JVNewAddDeviceView> weak = sharedFromThis<JVNewAddDeviceView>();
    UIView::animateWithDuration_animations_completion(kDuration,
        [weak] {
            if (auto self = weak.lock())
                self->setAlpha(0);
        },
        [weak](bool) {
            if (auto self = weak.lock())
                self->removeFromSuperview();
        });
}

void JVNewAddDeviceView::slideIn(const std::shared_ptr<UIView>& view, bool vertical)
{
    if (!view)
        return;
    double w = JV_ScreenWidth(), h = JV_ScreenHeight();
    // Read before the new view is appended, or it would find the new view itself. The first view
    // has nothing to replace and sits at the origin without a slide.
    std::shared_ptr<UIView> old = topView();
    setJv_origin(*view, old ? (vertical ? CGPoint { 0, h } : CGPoint { w, 0 }) : CGPoint { 0, 0 });
    contentView()->addSubview(view);
    m_views.push_back(view);
    if (!old)
        return;
    UIView::animateWithDuration_animations_completion(kDuration,
        [old, view, vertical, w, h] {
            setJv_origin(*old, vertical ? CGPoint { 0, -h } : CGPoint { -w, 0 });
            setJv_origin(*view, { 0, 0 });
        },
        [old](bool) { old->removeFromSuperview(); });
}

void JVNewAddDeviceView::pushView(const std::shared_ptr<UIView>& view) { slideIn(view, false); }

void JVNewAddDeviceView::modalView(const std::shared_ptr<UIView>& view) { slideIn(view, true); }

void JVNewAddDeviceView::popView()
{
    if (m_views.size() < 2)
        return;
    auto top = m_views.back();
    auto below = m_views[m_views.size() - 2];
    // The view below still has the position its slide left it at, such as x = -375 after a push on
    // a 375-wide screen, so it returns from there.
    contentView()->addSubview(below);
    std::weak_ptr<JVNewAddDeviceView> weak = sharedFromThis<JVNewAddDeviceView>();
    UIView::animateWithDuration_animations_completion(kDuration,
        [top, below] {
            setJv_origin(*top, { JV_ScreenWidth(), 0 });
            setJv_origin(*below, { 0, 0 });
        },
        [weak, top](bool) {
            top->removeFromSuperview();
            auto self = weak.lock();
            // The entry goes when the slide ends, so until then topView() still gives the leaving
            // view.
            if (self && !self->m_views.empty() && self->m_views.back() == top)
                self->m_views.pop_back();
        });
}

void JVNewAddDeviceView::rightButtonAction()
{
    if (auto delegate = m_delegate.lock())
        delegate->rightButtonAction();
}

std::shared_ptr<UIButton> JVNewAddDeviceView::closeBtn()
{
    if (!m_closeBtn) {
        m_closeBtn = UIButton::buttonWithType(UIButtonType::Custom);
        m_closeBtn->setFrame(CGRect::make(16, JV_StatusBarHeight(), 100, 40));
        m_closeBtn->setContentHorizontalAlignment(UIControlContentHorizontalAlignment::Left);
        // This container owns the button, so a strong capture in its handler would form a cycle.
        std::weak_ptr<JVNewAddDeviceView> weak = sharedFromThis<JVNewAddDeviceView>();
        m_closeBtn->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->hide();
        }, UIControlEventTouchUpInside);
    }
    return m_closeBtn;
}

std::shared_ptr<UIButton> JVNewAddDeviceView::rightBtn()
{
    if (!m_rightBtn) {
        m_rightBtn = UIButton::buttonWithType(UIButtonType::Custom);
        m_rightBtn->setFrame(CGRect::make(JV_ScreenWidth() - 15 - 120, JV_StatusBarHeight(), 120, 40));
        std::weak_ptr<JVNewAddDeviceView> weak = sharedFromThis<JVNewAddDeviceView>();
        m_rightBtn->addTarget([weak](UIControl&) {
            if (auto self = weak.lock())
                self->rightButtonAction();
        }, UIControlEventTouchUpInside);
    }
    return m_rightBtn;
}
