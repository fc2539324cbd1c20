/*
 * Blends, adds, compares and prints the kinds of value an animation can carry. Each two- or
 * three-value function first checks that the kinds match, which makes the later std::get calls
 * valid, then tries the kinds in turn. Transforms are blended by splitting them into translation,
 * scale and angle and composing the result again, because mixing raw matrix entries would shrink a
 * shape while it turns.
 */
#include "platform/uikit/animation/AnimatableValue.h"

#include <cmath>
#include <cstdio>

namespace {

double mix(double a, double b, double t) { return a + (b - a) * t; }

// Has no shear part, so a skewed matrix loses its skew on the way through decompose and compose.
struct Decomposed {
    double tx, ty, sx, sy, angle;
};

// sx is a length and never negative, so a mirror shows up in the sign of sy. Scaling x by -1 gives
// sx 1, sy -1 and angle pi, which composes back to the same matrix.
Decomposed decompose(const CGAffineTransform& m)
{
    double sx = std::hypot(m.a, m.b);
    double angle = std::atan2(m.b, m.a);
    double det = m.a * m.d - m.b * m.c;
    // With sx 0 the determinant cannot be divided, so the length of the second row stands in for
    // sy.
    double sy = sx == 0 ? std::hypot(m.c, m.d) : det / sx;
    return { m.tx, m.ty, sx, sy, angle };
}

CGAffineTransform compose(const Decomposed& d)
{
    double c = std::cos(d.angle), s = std::sin(d.angle);
    // Scale comes before rotation: a quarter turn with sx 2 and sy 3 gives a 0, b 2, c -3, d 0.
    return { c * d.sx, s * d.sx, -s * d.sy, c * d.sy, d.tx, d.ty };
}

} // namespace

AnimatableValue interpolateValue(const AnimatableValue& from, const AnimatableValue& to, double t)
{
    if (from.index() != to.index())
        return to;
    if (auto* a = std::get_if<double>(&from))
        return mix(*a, std::get<double>(to), t);
    if (auto* a = std::get_if<CGPoint>(&from)) {
        auto b = std::get<CGPoint>(to);
        return CGPoint { mix(a->x, b.x, t), mix(a->y, b.y, t) };
    }
    if (auto* a = std::get_if<CGSize>(&from)) {
        auto b = std::get<CGSize>(to);
        return CGSize { mix(a->width, b.width, t), mix(a->height, b.height, t) };
    }
    if (auto* a = std::get_if<CGRect>(&from)) {
        auto b = std::get<CGRect>(to);
        return CGRect::make(mix(a->origin.x, b.origin.x, t), mix(a->origin.y, b.origin.y, t),
            mix(a->size.width, b.size.width, t), mix(a->size.height, b.size.height, t));
    }
    if (auto* a = std::get_if<CGAffineTransform>(&from)) {
        auto da = decompose(*a);
        auto db = decompose(std::get<CGAffineTransform>(to));
        // Takes the shorter way round. From 170 to -170 degrees the raw difference of -340 becomes
        // 20, so the halfway point is 180 and not 0.
        double delta = std::remainder(db.angle - da.angle, 2 * M_PI);
        return compose({ mix(da.tx, db.tx, t), mix(da.ty, db.ty, t), mix(da.sx, db.sx, t), mix(da.sy, db.sy, t),
            da.angle + delta * t });
    }
    auto a = std::get<UIColorPtr>(from);
    auto b = std::get<UIColorPtr>(to);
    if (!a && !b)
        return UIColorPtr();
    // Fading from or to no colour blends through the other colour, clear.
    if (!a)
        a = b->colorWithAlphaComponent(0);
    // a cannot be null here: either it was set from the start or it was just derived from b.
    if (!b)
        b = a->colorWithAlphaComponent(0);
    return a->interpolatedTo(*b, t);
}

AnimatableValue addValue(const AnimatableValue& from, const AnimatableValue& by)
{
    // A mismatch keeps `from`, whereas interpolateValue returns `to`.
    if (from.index() != by.index())
        return from;
    if (auto* a = std::get_if<double>(&from))
        return *a + std::get<double>(by);
    if (auto* a = std::get_if<CGPoint>(&from))
        return *a + std::get<CGPoint>(by);
    if (auto* a = std::get_if<CGSize>(&from)) {
        auto b = std::get<CGSize>(by);
        return CGSize { a->width + b.width, a->height + b.height };
    }
    if (auto* a = std::get_if<CGRect>(&from)) {
        auto b = std::get<CGRect>(by);
        return CGRect::make(a->origin.x + b.origin.x, a->origin.y + b.origin.y, a->size.width + b.size.width,
            a->size.height + b.size.height);
    }
    // Joined as whole matrices, not part by part as in blendAdditive.
    if (auto* a = std::get_if<CGAffineTransform>(&from))
        return a->concat(std::get<CGAffineTransform>(by));
    // Only colours get this far; they have no sum here, so `by` is ignored.
    return from;
}

// With base 100, value 30 and reference 50 the result is 80. A value equal to its reference leaves
// the base as it is, and mismatched kinds give the value alone.
AnimatableValue blendAdditive(const AnimatableValue& base, const AnimatableValue& value, const AnimatableValue& ref)
{
    if (base.index() != value.index() || value.index() != ref.index())
        return value;
    if (auto* b = std::get_if<double>(&base))
        return *b + std::get<double>(value) - std::get<double>(ref);
    if (auto* b = std::get_if<CGPoint>(&base))
        return *b + (std::get<CGPoint>(value) - std::get<CGPoint>(ref));
    if (auto* b = std::get_if<CGSize>(&base)) {
        auto v = std::get<CGSize>(value), r = std::get<CGSize>(ref);
        return CGSize { b->width + v.width - r.width, b->height + v.height - r.height };
    }
    if (auto* b = std::get_if<CGRect>(&base)) {
        auto v = std::get<CGRect>(value), r = std::get<CGRect>(ref);
        return CGRect::make(b->origin.x + v.origin.x - r.origin.x, b->origin.y + v.origin.y - r.origin.y,
            b->size.width + v.size.width - r.size.width, b->size.height + v.size.height - r.size.height);
    }
    if (auto* b = std::get_if<CGAffineTransform>(&base)) {
        auto db = decompose(*b), dv = decompose(std::get<CGAffineTransform>(value)),
             dr = decompose(std::get<CGAffineTransform>(ref));
        // Scales add up and do not multiply: base 2, value 1.5 and reference 1 give 2.5. The angle
        // difference is brought within half a turn first.
        return compose({ db.tx + dv.tx - dr.tx, db.ty + dv.ty - dr.ty, db.sx + dv.sx - dr.sx, db.sy + dv.sy - dr.sy,
            db.angle + std::remainder(dv.angle - dr.angle, 2 * M_PI) });
    }
    auto b = std::get<UIColorPtr>(base), v = std::get<UIColorPtr>(value), r = std::get<UIColorPtr>(ref);
    // Without both ends there is no difference to add, so the value replaces the base, even when
    // it is null.
    if (!v || !r)
        return v;
    // A missing base counts as the reference colour at alpha 0, so the result has the value's red,
    // green and blue and the alpha difference.
    if (!b)
        b = r->colorWithAlphaComponent(0);
    return UIColor::colorWithRed(b->red() + v->red() - r->red(), b->green() + v->green() - r->green(),
        b->blue() + v->blue() - r->blue(), b->alpha() + v->alpha() - r->alpha());
}

bool sameValue(const AnimatableValue& a, const AnimatableValue& b)
{
    if (a.index() != b.index())
        return false;
    // Colours are held by pointer, so a plain comparison would tell apart two equal colours in
    // separate objects.
    if (auto* c = std::get_if<UIColorPtr>(&a))
        return UIColorEqual(*c, std::get<UIColorPtr>(b));
    return a == b;
}

std::string describeValue(const AnimatableValue& v)
{
    // Six %g numbers of at most 13 characters each, with brackets and spaces, fit well within
    // this.
    char buf[160];
    if (auto* d = std::get_if<double>(&v))
        std::snprintf(buf, sizeof buf, "%g", *d);
    else if (auto* p = std::get_if<CGPoint>(&v))
        std::snprintf(buf, sizeof buf, "(%g, %g)", p->x, p->y);
    else if (auto* s = std::get_if<CGSize>(&v))
        std::snprintf(buf, sizeof buf, "(%g x %g)", s->width, s->height);
    else if (auto* r = std::get_if<CGRect>(&v))
        return r->description();
    else if (auto* t = std::get_if<CGAffineTransform>(&v))
        std::snprintf(buf, sizeof buf, "[%g %g %g %g %g %g]", t->a, t->b, t->c, t->d, t->tx, t->ty);
    else {
        auto c = std::get<UIColorPtr>(v);
        return c ? c->description() : "nil";
    }
    return buf;
}
