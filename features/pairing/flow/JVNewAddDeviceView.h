#pragma once
// The step views' catalogue and their container.
//
// Catalogue: a step type's name ("JVAActivatorDetailPrepare" for 13, ...)
// plus "View" is its view's class; JVAViewTools makes that view by name
// (every step view registers its maker under its class name), with a frame.
// Types 0 and 17 and values outside 0...17 are a plain, empty view; a name
// with no view is none.
//
// Container (JVNewAddDeviceView): stacks the step views of one flow page
// and slides between them in 0.3 s on the platform clock: a push comes in
// from the right, a modal step rises from below, a pop always leaves to
// the right while the view below comes back from where it was moved to.
// Every stacked view is held, also those out of the window; the last one
// is never popped. hide() tells its delegate first, then fades out and
// takes itself away.
//
//   auto step = JVAViewTools::getStepView(JVAViewTypeNewSearchDevice, container->bounds());
//   container->pushView(step);
//
// Thread rule: main queue. A move during a running slide is not guarded.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIVisualEffectView.h"

std::string NSStringFromJVAViewType(std::int64_t type);

class JVAViewTools {
public:
    using Maker = std::function<std::shared_ptr<UIView>()>;
    static bool registerStepView(const std::string& className, Maker maker);
    static std::string getClsNameWithViewType(std::int64_t type);
    static std::string getClsName(const std::string& name);
    static std::shared_ptr<UIView> getStepView(std::int64_t type, const CGRect& frame);
};

// Registers a step view class's make() with the catalogue.
#define JV_REGISTER_STEP_VIEW(Class)                                                                                      \
    static const bool jv_step_view_registered_##Class                                                                     \
        = JVAViewTools::registerStepView(#Class, [] { return std::static_pointer_cast<UIView>(Class::make()); })

class JVNewAddDeviceViewDelegate {
public:
    virtual ~JVNewAddDeviceViewDelegate() = default;
    virtual void JVNewAddDeviceViewDidDismiss() { }
    virtual void rightButtonAction() { }
};

class JVNewAddDeviceView : public UIVisualEffectView {
    JV_CLASS(JVNewAddDeviceView, UIVisualEffectView)
public:
    static constexpr double kDuration = 0.3;
    static std::shared_ptr<JVNewAddDeviceView> initWithFrame(const CGRect& frame);
    ~JVNewAddDeviceView() override;

    void setDelegate(std::weak_ptr<JVNewAddDeviceViewDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::vector<std::shared_ptr<UIView>>& views() const { return m_views; }
    std::shared_ptr<UIView> topView() const { return m_views.empty() ? nullptr : m_views.back(); }

    void show();
    void hide();
    void dismiss() { hide(); }
    void pushView(const std::shared_ptr<UIView>& view);
    void modalView(const std::shared_ptr<UIView>& view);
    void popView();
    void rightButtonAction();
    // Made on first use, neither styled nor added: a caller that wants them does that.
    std::shared_ptr<UIButton> closeBtn();
    std::shared_ptr<UIButton> rightBtn();

private:
    void slideIn(const std::shared_ptr<UIView>& view, bool vertical);
    std::weak_ptr<JVNewAddDeviceViewDelegate> m_delegate;
    std::vector<std::shared_ptr<UIView>> m_views;
    std::shared_ptr<UIButton> m_closeBtn;
    std::shared_ptr<UIButton> m_rightBtn;
};
