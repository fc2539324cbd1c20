#include "sdk/mesh/sig/JVSIGMeshControlStatus.h"

namespace {

using Kind = JVSIGMeshControlStatus::Kind;

Bytes be16At(const Bytes& p, std::size_t at) { return Bytes { p[at + 1], p[at] }; }

JVSIGMeshControlStatus of(Kind kind, Bytes value)
{
    JVSIGMeshControlStatus status;
    status.kind = kind;
    status.value = std::move(value);
    return status;
}

JVSIGMeshControlStatus temperature(const Bytes& p)
{
    if (p.size() >= 6)
        return of(Kind::Temperature, be16At(p, 4));
    if (p.size() >= 2)
        return of(Kind::Temperature, be16At(p, 0));
    return {};
}

}

JVSIGMeshControlStatus JVSIGMeshControlStatus::read(const Bytes& opcode, const Bytes& p)
{
    if (opcode == Bytes { 0x82, 0x04 }) {
        if (p.size() == 1)
            return of(Kind::OnOff, Bytes { p[0] });
        if (p.size() > 1)
            return of(Kind::OnOff, Bytes { p[1] });
        return {};
    }
    if (opcode == Bytes { 0x82, 0x4E }) {
        if (p.size() == 2)
            return of(Kind::Lightness, be16At(p, 0));
        if (p.size() >= 4)
            return of(Kind::Lightness, be16At(p, 2));
        return {};
    }
    if (opcode == Bytes { 0x82, 0x66 })
        return temperature(p);
    if (opcode == Bytes { 0x82, 0x60 })
        return p.size() >= 2 ? temperature(Bytes(p.begin() + 2, p.end())) : JVSIGMeshControlStatus {};
    if (opcode == Bytes { 0x82, 0x78 }) {
        if (p.size() < 6)
            return {};
        JVSIGMeshControlStatus status;
        status.kind = Kind::HSL;
        status.lightness = be16At(p, 0);
        status.hue = be16At(p, 2);
        status.saturation = be16At(p, 4);
        return status;
    }
    if (opcode == Bytes { 0xCD, 0xD0 }) {
        if (p.size() == 2)
            return of(Kind::LightMode, Bytes { p[1] });
        if (!p.empty())
            return of(Kind::Vendor, Bytes(p.begin() + 1, p.end()));
    }
    return {};
}
