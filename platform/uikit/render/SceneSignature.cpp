/*
 * Folds layer state into one 64-bit hash, walking depth first either from a given layer or from
 * each window that is not hidden. One Hasher runs through the whole walk, so the order of calls is
 * part of the result: the same siblings in another draw order feed it a different byte stream.
 */
#include "platform/uikit/render/SceneSignature.h"

#include <cstring>

#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// FNV-1a over the bytes of each value.
struct Hasher {
    std::uint64_t h { 1469598103934665603ull };
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void number(double v) { bytes(&v, sizeof v); }
    void word(std::uint64_t v) { bytes(&v, sizeof v); }
    void rect(const CGRect& r)
    {
        number(r.origin.x), number(r.origin.y), number(r.size.width), number(r.size.height);
    }
    void color(const UIColorPtr& c)
    {
        // A missing colour adds 8 zero bytes and a present one adds 32, so no colour and
        // transparent black feed different input.
        if (!c)
            return word(0);
        number(c->red()), number(c->green()), number(c->blue()), number(c->alpha());
    }
};

void add(Hasher& h, const CALayer& layer)
{
    h.word(layer.layerId());
    h.word(layer.isHidden() ? 1 : 0);
    // A hidden layer leaves only its id and flag, so changes beneath it do not alter the
    // signature.
    if (layer.isHidden())
        return;
    auto shown = layer.presentationState();
    h.rect(shown.bounds);
    h.number(shown.position.x), h.number(shown.position.y);
    h.number(shown.anchorPoint.x), h.number(shown.anchorPoint.y);
    const auto& t = shown.transform;
    h.number(t.a), h.number(t.b), h.number(t.c), h.number(t.d), h.number(t.tx), h.number(t.ty);
    h.number(shown.opacity);
    h.color(shown.backgroundColor);
    h.number(shown.cornerRadius), h.number(shown.borderWidth);
    h.color(shown.borderColor);
    h.color(shown.shadowColor);
    h.number(shown.shadowOpacity), h.number(shown.shadowOffset.width), h.number(shown.shadowOffset.height);
    h.number(shown.shadowRadius), h.number(shown.strokeStart), h.number(shown.strokeEnd);
    h.word(layer.masksToBounds() ? 1 : 0);
    h.word(layer.contentVersion());
    // The address stands for the contents; their pixels are not read.
    h.word(reinterpret_cast<std::uintptr_t>(layer.contents().get()));
    if (auto mask = layer.mask())
        add(h, *mask);
    // The count precedes the children to keep nesting distinct: a parent of two leaves gives
    // counts 2, 0, 0, a chain of three layers 1, 1, 0.
    h.word(layer.sublayers().size());
    std::vector<std::shared_ptr<CALayer>> sorted;
    for (auto& sub : layer.sublayersInDrawOrder(sorted))
        if (sub)
            add(h, *sub);
}

} // namespace

std::uint64_t SceneSignature::ofLayer(const CALayer& layer)
{
    Hasher h;
    add(h, layer);
    return h.h;
}

std::uint64_t SceneSignature::ofScreen()
{
    Hasher h;
    for (auto& w : UIWindow::windows()) {
        if (!w || w->isHidden())
            continue;
        add(h, *w->layer());
    }
    return h.h;
}
