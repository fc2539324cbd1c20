#pragma once
// CALayer: the drawn part of a view (and free-standing layers): geometry,
// background, corner radius, border, shadow, clipping, opacity, an image
// as contents, sublayers and animations.
//
// Every view owns one layer (its delegate draws the view's own content);
// subviews' layers are its sublayers, in subview order, and layers a
// screen adds itself sit among them in the order added. Siblings draw by
// zPosition, lowest first, ties in sublayer order; touches keep subview
// order whatever the zPosition.
//
// The model values are what the setters set; presentationState() is what
// shows now, with running animations blended in on the platform clock.
//
// A layer keeps what it drew: its own content (contents image, subclass and
// delegate drawing) is recorded once and replayed, and drawn again only
// after setNeedsDisplay (which a change of size also sets). Background,
// border, shadow, opacity, masks and the geometry are applied each time the
// layer is composited, so moving, fading or transforming a layer, animated
// or not, never redraws its content.
//
// Thread-safety: main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSObject.h"
#include "platform/uikit/animation/AnimatableValue.h"
#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"

class CAAnimation;
class CAPropertyAnimation;
class LayerCompositor;
class CGContext;
class CALayer;
class NSTimer;
class UIImage;

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Draws the owner's content in the layer's bounds coordinates.
    virtual void drawLayerInContext(CALayer& layer, CGContext& context) = 0;
};

// Corner bits for maskedCorners, in the layer's own numbering.
enum CACornerMask : unsigned {
    kCALayerMinXMinYCorner = 1,
    kCALayerMaxXMinYCorner = 2,
    kCALayerMinXMaxYCorner = 4,
    kCALayerMaxXMaxYCorner = 8,
};

class CALayer : public NSObject {
    JV_CLASS(CALayer, NSObject)
public:
    // The animatable values, model or presented.
    struct State {
        CGRect bounds;
        CGPoint position;
        CGPoint anchorPoint { 0.5, 0.5 };
        CGAffineTransform transform;
        double opacity { 1 };
        UIColorPtr backgroundColor;
        double cornerRadius { 0 };
        double borderWidth { 0 };
        UIColorPtr borderColor;
        UIColorPtr shadowColor;
        double shadowOpacity { 0 };
        CGSize shadowOffset { 0, -3 };
        double shadowRadius { 3 };
        double strokeStart { 0 };
        double strokeEnd { 1 };
        // The frame these values give (transformed bounding box).
        CGRect frame() const;
    };

    CALayer();
    ~CALayer() override;
    static std::shared_ptr<CALayer> layer();

    const CGRect& bounds() const { return m_model.bounds; }
    void setBounds(const CGRect& bounds);
    const CGPoint& position() const { return m_model.position; }
    void setPosition(CGPoint position);
    const CGPoint& anchorPoint() const { return m_model.anchorPoint; }
    void setAnchorPoint(CGPoint p);
    const CGAffineTransform& affineTransform() const { return m_model.transform; }
    void setAffineTransform(const CGAffineTransform& t);
    CGRect frame() const { return m_model.frame(); }
    // Sets position and bounds size from a frame, ignoring the transform.
    void setFrame(const CGRect& frame);

    float opacity() const { return float(m_model.opacity); }
    void setOpacity(float opacity);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool v);
    UIColorPtr backgroundColor() const { return m_model.backgroundColor; }
    void setBackgroundColor(UIColorPtr color);
    double cornerRadius() const { return m_model.cornerRadius; }
    void setCornerRadius(double r);
    unsigned maskedCorners() const { return m_maskedCorners; }
    void setMaskedCorners(unsigned corners) { m_maskedCorners = corners; setNeedsDisplay(); }
    double borderWidth() const { return m_model.borderWidth; }
    void setBorderWidth(double w);
    UIColorPtr borderColor() const { return m_model.borderColor; }
    void setBorderColor(UIColorPtr color);
    UIColorPtr shadowColor() const { return m_model.shadowColor; }
    void setShadowColor(UIColorPtr color);
    float shadowOpacity() const { return float(m_model.shadowOpacity); }
    void setShadowOpacity(float v);
    CGSize shadowOffset() const { return m_model.shadowOffset; }
    void setShadowOffset(CGSize s);
    double shadowRadius() const { return m_model.shadowRadius; }
    void setShadowRadius(double r);
    std::shared_ptr<UIImage> contents() const { return m_contents; }
    void setContents(std::shared_ptr<UIImage> image)
    {
        m_contents = std::move(image);
        setNeedsDisplay();
    }
    // How contents are enlarged: smoothed, or nearest pixel (square pixels,
    // as maps want).
    enum class Filter { Linear, Nearest };
    Filter magnificationFilter() const { return m_magnification; }
    void setMagnificationFilter(Filter filter)
    {
        m_magnification = filter;
        setNeedsDisplay();
    }
    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    // A layer whose alpha shapes this one (its bounds in this layer's space).
    std::shared_ptr<CALayer> mask() const { return m_mask; }
    void setMask(std::shared_ptr<CALayer> mask)
    {
        m_mask = std::move(mask);
        ++m_treeVersion;
        markChanged();
    }

    // Tree.
    CALayer* superlayer() const { return m_superlayer; }
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return m_sublayers; }
    // Where the layer draws among its siblings (0 by default).
    double zPosition() const { return m_zPosition; }
    void setZPosition(double z);
    // The sublayers in the order they draw: by zPosition, ties in sublayer
    // order. The second form sorts into `buffer` only when a zPosition is set.
    std::vector<std::shared_ptr<CALayer>> sublayersInDrawOrder() const;
    const std::vector<std::shared_ptr<CALayer>>& sublayersInDrawOrder(
        std::vector<std::shared_ptr<CALayer>>& buffer) const;
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void removeFromSuperlayer();

    // Drawing.
    std::weak_ptr<CALayerDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<CALayerDelegate> d) { m_delegate = std::move(d); }
    void setNeedsDisplay()
    {
        m_needsDisplay = true;
        ++m_contentVersion;
        markChanged();
    }
    bool needsDisplay() const { return m_needsDisplay; }
    // Tells layers apart across frames (addresses are reused).
    std::uint64_t layerId() const { return m_id; }
    // Moves on with every setNeedsDisplay.
    std::uint64_t contentVersion() const { return m_contentVersion; }
    // Draws this layer's own content (not sublayers) in bounds coordinates:
    // contents, then the delegate's or subclass's drawing.
    virtual void drawInContext(CGContext& context);
    // Draws the layer and its sublayers as they show now, in the
    // coordinates of this layer's superlayer.
    void renderInContext(CGContext& context);

    // Device rectangles a composite is limited to; layers whose drawing
    // lies outside them are skipped.
    struct DamageRegion {
        std::vector<CGRect> rects;
        // The compositing pass whose boxes are valid.
        std::uint64_t pass { 0 };
        // The last opaque background that hides all the damage: what is
        // painted before it paints nothing of its own.
        const CALayer* floor { nullptr };
        mutable bool floorReached { false };
        // Layers in the damage spared by the floor.
        mutable std::size_t covered { 0 };
        bool intersects(const CGRect& box) const;
    };

    // Compositing passes so far, over every compositor; what a change is
    // stamped with.
    static std::uint64_t& passCounter();
    // Stamps this layer and its ancestors as changed since the last pass,
    // so a compositor walks them again.
    void markChanged();

    // Animations.
    // A property animation or a group of them.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !m_animations.empty(); }
    // Whether an animation lasting at most `longest` seconds in all is
    // still under way: a page or an alert coming in, not a spinner that
    // turns for good nor one that ended and stays to hold its values.
    bool hasPassingAnimation(double longest) const;

    const State& modelState() const { return m_model; }
    State presentationState() const;

    // Key-path access to the animatable values ("position.y", "opacity",
    // "transform.scale", "bounds.size"...). Unknown paths read as 0.
    static AnimatableValue readKeyPath(const State& state, std::string_view keyPath);
    static void writeKeyPath(State& state, std::string_view keyPath, const AnimatableValue& value);
    AnimatableValue valueForKeyPath(std::string_view keyPath) const { return readKeyPath(m_model, keyPath); }
    void setValueForKeyPath(std::string_view keyPath, const AnimatableValue& value);

    // View layers animate inside view animation blocks; free layers do not.
    bool animatesWithViews() const { return m_animatesWithViews; }
    void setAnimatesWithViews(bool v) { m_animatesWithViews = v; }

    // Called after any model change (views use it to relayout).
    virtual void layerDidChange(std::string_view keyPath) { (void)keyPath; }

protected:
    // Layer subclasses draw their own kind of content here.
    virtual void drawContent(CGContext& context, const State& presented) { (void)context; (void)presented; }

private:
    friend class LayerCompositor;
    struct ContentCache;
    struct RunningAnimation {
        std::string key;
        std::shared_ptr<CAAnimation> animation;
        double start { 0 };
        std::shared_ptr<NSTimer> endTimer;
        std::shared_ptr<NSTimer> startTimer;
        std::uint64_t serial { 0 };
    };
    void change(std::string_view keyPath, const AnimatableValue& newValue);
    void finishAnimation(std::uint64_t serial);
    // Hands each property animation, in a group or alone, the value shown
    // when it was added.
    static void prepareAnimation(CAAnimation& animation, const State& presented);
    // Writes onto `s` what `animation` shows `elapsed` seconds after it began.
    static void applyAnimation(const CAAnimation& animation, double elapsed, const State& model, State& s);
    void drawBackgroundAndBorder(CGContext& context, const State& s, bool border);
    // `trusted`: an ancestor's unchanged subtree kept its boxes from an
    // earlier pass of the same compositor.
    void render(CGContext& context, const DamageRegion* damage, bool animating, bool trusted = false);
    // Records the content again unless the recording can be replayed under
    // `matrix` (the device matrix of the layer's bounds space).
    void ensureContent(const double matrix[6], const State& presented, bool animating, CGSize contextSize,
        double contextScale);
    void replayContent(CGContext& context, bool animating) const;
    // Tells recordings apart by the pixels they paint; 0 before any.
    std::uint64_t contentIdentity() const;
    // The device box the recorded content covers under `matrix`.
    CGRect contentBox(const double matrix[6]) const;
    void roundedPath(CGContext& context, const State& s, CGRect rect, double radius) const;

    State m_model;
    bool m_hidden { false };
    bool m_masksToBounds { false };
    bool m_needsDisplay { true };
    bool m_animatesWithViews { false };
    unsigned m_maskedCorners { 15 };
    std::shared_ptr<UIImage> m_contents;
    Filter m_magnification { Filter::Linear };
    std::shared_ptr<CALayer> m_mask;
    std::string m_name;
    CALayer* m_superlayer { nullptr };
    double m_zPosition { 0 };
    std::vector<std::shared_ptr<CALayer>> m_sublayers;
    std::weak_ptr<CALayerDelegate> m_delegate;
    std::vector<RunningAnimation> m_animations;
    std::uint64_t m_nextSerial { 1 };
    std::uint64_t m_id;
    std::uint64_t m_contentVersion { 1 };
    // Moves on when the sublayers or the mask change.
    std::uint64_t m_treeVersion { 1 };
    std::unique_ptr<ContentCache> m_content;
    // Left by the compositor's first walk for its second (device space).
    CGRect m_passBox;
    CGRect m_passTreeBox;
    std::uint64_t m_pass { 0 };
    // The pass in which the walk kept this subtree as it was.
    std::uint64_t m_skipPass { 0 };
    // The pass count when this layer or one beneath it last changed.
    std::uint64_t m_changed { 0 };
};
