#include "tools/camsim/CamSimFisheyeLens.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Ray {
    double x, y, z;
};

// Bilinear sample at (u, v) in plane pixels, clamped to the plane.
double sample(const CamSimPlane& p, double u, double v)
{
    u = std::clamp(u, 0.0, double(p.width - 1));
    v = std::clamp(v, 0.0, double(p.height - 1));
    int x0 = int(u), y0 = int(v);
    int x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
    double fx = u - x0, fy = v - y0;
    auto at = [&](int x, int y) { return double(p.bytes[std::size_t(y) * std::size_t(p.width) + std::size_t(x)]); };
    double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// How much of a lens pixel lies on the scene's side of one edge: `inside`
// is the distance past the edge in scene pixels, `perPixel` how many scene
// pixels one lens pixel spans there. A lens pixel's width of fade, so the
// edge the lens curves comes out smooth rather than in steps, which a
// dewarped and enlarged picture shows as teeth.
double coverage(double inside, double perPixel)
{
    return std::clamp(inside / std::max(perPixel, 1e-9) + 0.5, 0.0, 1.0);
}

// Where a camera ray meets the wrapped scene, in luma pixels; false behind
// the lens.
bool onScene(const CamSimPlane& luma, const Ray& r, double& u, double& v)
{
    double length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (r.z < 0 || length <= 1e-12)
        return false;
    double longitude = std::atan2(r.x, r.z);
    u = (luma.width - 1) / 2.0 + longitude / (kPi / 2) * luma.width / 2.0;
    v = (luma.height - 1) / 2.0 + std::clamp(r.y / length, -1.0, 1.0) * luma.height / 2.0;
    return true;
}

// Fills every plane from the luma-space ray of each of its pixels; rayAt
// answers how much of the pixel the ray stands for (0: none, black).
template<class RayAt>
CamSimPicture filmed(const CamSimPicture& flat, int width, int height, RayAt rayAt)
{
    CamSimPicture out;
    for (int k = 0; k < 3; ++k) {
        int w = k == 0 ? width : width / 2, h = k == 0 ? height : height / 2;
        std::uint8_t black = k == 0 ? 16 : 128;
        const CamSimPlane& scene = flat.planes[k];
        // Where plane pixel (j, i) sees the scene, in that scene plane's pixels.
        auto seen = [&](double j, double i, double& u, double& v) {
            // A chroma sample sits between its two luma pixels.
            double x = k == 0 ? j : 2 * j + 0.5, y = k == 0 ? i : 2 * i + 0.5;
            Ray ray;
            double weight = rayAt(x, y, ray);
            if (weight <= 0 || !onScene(flat.planes[0], ray, u, v))
                return 0.0;
            if (k > 0) {
                u = (u - 0.5) / 2;
                v = (v - 0.5) / 2;
            }
            return weight;
        };
        CamSimPlane& plane = out.planes[k];
        plane = { w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), black) };
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) {
                double u, v;
                double cover = seen(j, i, u, v);
                if (cover <= 0)
                    continue;
                // Distances past each of the scene's edges (its pixels' outer
                // edges), the nearest of them per axis.
                double inU = std::min(u + 0.5, scene.width - 0.5 - u), inV = std::min(v + 0.5, scene.height - 0.5 - v);
                if (inU < 4 || inV < 4) {
                    // Near an edge: how far the scene moves from one lens pixel to the next.
                    double ur = u, vr = v, ud = u, vd = v;
                    bool right = seen(j + 1, i, ur, vr) > 0, down = seen(j, i + 1, ud, vd) > 0;
                    double perU = std::hypot(right ? ur - u : 0, down ? ud - u : 0);
                    double perV = std::hypot(right ? vr - v : 0, down ? vd - v : 0);
                    cover *= coverage(inU, perU) * coverage(inV, perV);
                }
                if (cover <= 0)
                    continue;
                double value = black + (sample(scene, u, v) - black) * cover;
                plane.bytes[std::size_t(i) * std::size_t(w) + std::size_t(j)] = std::uint8_t(std::lround(value));
            }
        }
    }
    return out;
}

} // namespace

namespace CamSimFisheyeLens {

CamSimPicture film(const CamSimPicture& flat, int width, int height)
{
    double cx = width / 2, cy = height / 2, radius = height / 2;
    return filmed(flat, width, height, [&](double x, double y, Ray& ray) {
        double dx = x - cx, dy = y - cy, rho = std::hypot(dx, dy);
        // The rim fades across a pixel, so a de-warp that looks out to it
        // draws a smooth edge, not steps.
        double weight = std::clamp(radius + 0.5 - rho, 0.0, 1.0);
        if (weight <= 0)
            return 0.0;
        double theta = std::min(rho / radius, 1.0) * (kPi / 2);
        double s = rho > 0 ? std::sin(theta) / rho : 0;
        ray = { dx * s, dy * s, std::cos(theta) };
        return weight;
    });
}

CamSimPicture pinhole(const CamSimPicture& flat, double fieldOfViewDegrees, double yawDegrees, double pitchDegrees,
    int width, int height)
{
    double f = width / 2.0 / std::tan(fieldOfViewDegrees * kPi / 360);
    double yaw = yawDegrees * kPi / 180, pitch = pitchDegrees * kPi / 180;
    return filmed(flat, width, height, [&](double x, double y, Ray& ray) {
        double vx = (x - (width - 1) / 2.0) / f, vy = (y - (height - 1) / 2.0) / f, vz = 1;
        // Up first (y grows downward), then right.
        double py = vy * std::cos(pitch) - vz * std::sin(pitch), pz = vy * std::sin(pitch) + vz * std::cos(pitch);
        ray = { vx * std::cos(yaw) + pz * std::sin(yaw), py, -vx * std::sin(yaw) + pz * std::cos(yaw) };
        return 1.0;
    });
}

std::string lensTemplate(int width, int height)
{
    return std::to_string(width / 2) + " " + std::to_string(height / 2) + " " + std::to_string(height / 2) + " "
        + std::to_string(width) + " " + std::to_string(height) + " T: 7";
}

} // namespace CamSimFisheyeLens
