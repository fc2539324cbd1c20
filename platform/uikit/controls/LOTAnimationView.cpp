#include "platform/uikit/controls/LOTAnimationView.h"

#include <rlottie.h>

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/animation/CADisplayLink.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"

JV_REGISTER_CLASS(LOTAnimationView);

LOTAnimationView::LOTAnimationView()
{
    setBackgroundColor(UIColor::clearColor());
    setContentMode(UIViewContentMode::ScaleAspectFit);
}

LOTAnimationView::~LOTAnimationView()
{
    if (m_link)
        m_link->invalidate();
}

std::shared_ptr<LOTAnimationView> LOTAnimationView::animationWithFilePath(const std::filesystem::path& path)
{
    auto view = std::make_shared<LOTAnimationView>();
    // Our own pictures only: never cached across files that may change.
    view->m_animation = rlottie::Animation::loadFromFile(path.string(), false);
    if (view->m_animation) {
        CGSize s = view->animationSize();
        view->setFrame(CGRect::make(0, 0, s.width, s.height));
    }
    return view;
}

std::shared_ptr<LOTAnimationView> LOTAnimationView::animationNamed_inBundle(const std::string& name,
    const std::shared_ptr<NSBundle>& bundle)
{
    auto from = bundle ? bundle : NSBundle::mainBundle();
    // "folder/name" looks in the bundle's folder.
    auto slash = name.rfind('/');
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash);
    if (from)
        if (auto path = from->pathForResource(file, "json", folder))
            return animationWithFilePath(*path);
    return std::make_shared<LOTAnimationView>();
}

double LOTAnimationView::duration() const { return m_animation ? m_animation->duration() : 0; }

std::size_t LOTAnimationView::totalFrames() const { return m_animation ? m_animation->totalFrame() : 0; }

CGSize LOTAnimationView::animationSize() const
{
    if (!m_animation)
        return {};
    std::size_t w = 0, h = 0;
    m_animation->size(w, h);
    return { double(w), double(h) };
}

void LOTAnimationView::setAnimationProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

UIImagePtr LOTAnimationView::renderFrameAtProgress(double progress, int pixelWidth, int pixelHeight) const
{
    if (!m_animation || pixelWidth <= 0 || pixelHeight <= 0)
        return nullptr;
    std::size_t frames = m_animation->totalFrame();
    std::size_t frame = frames > 1 ? std::size_t(std::lround(std::clamp(progress, 0.0, 1.0) * double(frames - 1))) : 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::size_t stride = std::size_t(cairo_image_surface_get_stride(surface));
    // rlottie writes premultiplied ARGB32, cairo's own format.
    rlottie::Surface target(data, std::size_t(pixelWidth), std::size_t(pixelHeight), stride);
    m_animation->renderSync(frame, target, true);
    cairo_surface_mark_dirty(surface);
    auto image = std::make_shared<UIImage>(surface, 1.0);
    cairo_surface_destroy(surface);
    return image;
}

void LOTAnimationView::drawRect(const CGRect& rect)
{
    (void)rect;
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx || !m_animation)
        return;
    CGRect b = bounds();
    double scale = ctx->scale() > 0 ? ctx->scale() : UIScreen::mainScreen()->scale();
    int pw = int(std::ceil(b.width() * scale)), ph = int(std::ceil(b.height() * scale));
    auto image = renderFrameAtProgress(m_progress, pw, ph);
    if (image)
        ctx->drawImage(b, *image);
}

void LOTAnimationView::playFromProgress_toProgress_withCompletion(double from, double to, Completion completion)
{
    if (m_playing)
        finish(false);
    m_from = std::clamp(from, 0.0, 1.0);
    m_to = std::clamp(to, 0.0, 1.0);
    m_completion = std::move(completion);
    setAnimationProgress(m_from);
    if (!m_animation || duration() <= 0) {
        setAnimationProgress(m_to);
        finish(true);
        return;
    }
    m_playing = true;
    m_lastTick = -1;
    if (!m_link) {
        std::weak_ptr<LOTAnimationView> weak = sharedFromThis<LOTAnimationView>();
        m_link = CADisplayLink::displayLink([weak](CADisplayLink& link) {
            if (auto self = weak.lock())
                self->tick(link.timestamp());
        });
    }
    m_link->setPaused(false);
}

void LOTAnimationView::tick(double now)
{
    if (!m_playing)
        return;
    if (m_lastTick < 0) {
        m_lastTick = now;
        return;
    }
    double step = (now - m_lastTick) * m_speed / duration();
    m_lastTick = now;
    double direction = m_to >= m_from ? 1 : -1;
    double next = m_progress + direction * step;
    bool passed = direction > 0 ? next >= m_to : next <= m_to;
    if (!passed) {
        setAnimationProgress(next);
        return;
    }
    if (m_loop) {
        double span = std::abs(m_to - m_from);
        double over = std::abs(next - m_to);
        setAnimationProgress(m_from + direction * (span > 0 ? std::fmod(over, span) : 0));
        return;
    }
    setAnimationProgress(m_to);
    finish(true);
}

void LOTAnimationView::finish(bool finished)
{
    m_playing = false;
    if (m_link)
        m_link->setPaused(true);
    if (auto completion = std::move(m_completion)) {
        m_completion = nullptr;
        completion(finished);
    }
}

void LOTAnimationView::pause()
{
    if (m_playing)
        finish(false);
}

void LOTAnimationView::stop()
{
    pause();
    setAnimationProgress(0);
}
