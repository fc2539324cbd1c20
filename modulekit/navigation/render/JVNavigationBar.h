#pragma once
// JVNavigationBar: the bar of JVNavigationController. It paints its own
// background instead of the platform's: a colour view, a blur view, a pair
// of image views that cross-fade between two screens' background images
// or layers, and a separator line, each with its own alpha. With
// hit-through on, touches on the empty bar fall through to the content
// below; item views with an extended touch area are found outside their
// frames.
//
// The bar holds no per-screen settings: the navigation controller writes
// the top screen's resolved values into it (naviBackgroundColor,
// naviAlpha, ...) and calls updateBackgroundWith() inside a transition's
// animation to cross-fade.
//
//   bar->setNaviBackgroundColor(UIColor::whiteColor());
//   bar->setNaviSeparatorAlpha(0);
//   bar->updateBackgroundWith(image, nullptr);
//
// setAlpha, setHidden (other than the navigation controller's own
// bar-hidden state), setBackgroundColor and setTranslucent are ignored.
// Main thread only.

#include <memory>

#include "platform/uikit/controllers/UINavigationBar.h"

class CALayer;
class UIImageView;
class UIVisualEffectView;

class JVNavigationBar : public UINavigationBar {
    JV_CLASS(JVNavigationBar, UINavigationBar)
public:
    static constexpr int kPlatformBackgroundTag = 1000;
    static constexpr int kColorViewTag = 1001;
    static constexpr int kBlurViewTag = 1002;
    static constexpr int kSeparatorViewTag = 1003;
    static constexpr int kFromImageViewTag = 10011;
    static constexpr int kToImageViewTag = 10012;
    // The least room between the title and the items beside it.
    static constexpr double kTitleGap = 8;

    JVNavigationBar();
    explicit JVNavigationBar(const CGRect& frame);

    bool naviHitThrough() const { return m_hitThrough; }
    void setNaviHitThrough(bool hitThrough) { m_hitThrough = hitThrough; }
    double naviAlpha() const { return m_naviAlpha; }
    void setNaviAlpha(double alpha);
    UIColorPtr naviBackgroundColor() const { return m_backgroundColor; }
    void setNaviBackgroundColor(UIColorPtr color);
    double naviBackgroundAlpha() const { return m_backgroundAlpha; }
    void setNaviBackgroundAlpha(double alpha);
    double naviBlurAlpha() const { return m_blurAlpha; }
    void setNaviBlurAlpha(double alpha);
    UIColorPtr naviSeparatorColor() const { return m_separatorColor; }
    void setNaviSeparatorColor(UIColorPtr color);
    UIImagePtr naviSeparatorImage() const { return m_separatorImage; }
    void setNaviSeparatorImage(UIImagePtr image);
    double naviSeparatorAlpha() const { return m_separatorAlpha; }
    void setNaviSeparatorAlpha(double alpha);
    // Shown only through updateBackgroundWith().
    UIImagePtr naviBackgroundImage() const { return m_backgroundImage; }
    void setNaviBackgroundImage(UIImagePtr image) { m_backgroundImage = std::move(image); }
    std::shared_ptr<CALayer> naviBackgroundLayer() const { return m_backgroundLayer; }
    void setNaviBackgroundLayer(std::shared_ptr<CALayer> layer) { m_backgroundLayer = std::move(layer); }

    // The background views, made on first use.
    std::shared_ptr<UIView> backgroundColorView();
    std::shared_ptr<UIVisualEffectView> blurView();
    std::shared_ptr<UIImageView> separatorView();
    std::shared_ptr<UIImageView> fromImageView();
    std::shared_ptr<UIImageView> toImageView();

    // Cross-fades to a new background image and layer (either may be null);
    // inside an animation block the fade animates.
    void updateBackgroundWith(UIImagePtr image, std::shared_ptr<CALayer> layer);
    // Bottom-centres the background layer in the to view.
    void layoutNaviBackgroundLayer();
    // Places the background views for the bar's frame; the frame setter of
    // the platform is not overridable, so layout passes and the navigation
    // controller call it.
    void setupViewsFrame();

    // The navigation controller's bar-hidden state, the one way to hide it.
    void setNavigationHidden(bool hidden) { UIView::setHidden(hidden); }

    // UINavigationBar.
    void setAlpha(CGFloat alpha) override;
    void setHidden(bool hidden) override;
    void setBackgroundColor(UIColorPtr color) override;
    void setTranslucent(bool translucent) override;
    UIColorPtr barTintColor() const override { return m_backgroundColor; }
    void setBarTintColor(UIColorPtr color) override { setNaviBackgroundColor(std::move(color)); }
    void setBackgroundImage(UIImagePtr image, UIBarMetrics metrics) override;
    void setShadowImage(UIImagePtr image) override { setNaviSeparatorImage(std::move(image)); }
    void layoutSubviews() override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;

    // True when `view` takes a touch at `point` (bar coordinates) through
    // its extended touch area.
    bool hitTestOfItemCustomView(const std::shared_ptr<UIView>& view, CGPoint point, const UIEvent* event) const;

private:
    void initial();
    void placeKitItems();

    std::shared_ptr<UIView> m_colorView;
    std::shared_ptr<UIVisualEffectView> m_blurView;
    std::shared_ptr<UIImageView> m_separatorView;
    std::shared_ptr<UIImageView> m_fromImageView;
    std::shared_ptr<UIImageView> m_toImageView;
    UIColorPtr m_backgroundColor;
    UIColorPtr m_separatorColor;
    UIImagePtr m_separatorImage;
    UIImagePtr m_backgroundImage;
    std::shared_ptr<CALayer> m_backgroundLayer;
    double m_naviAlpha { 1.0 };
    double m_backgroundAlpha { 0 };
    double m_blurAlpha { 0 };
    double m_separatorAlpha { 0 };
    bool m_hitThrough { true };
};
