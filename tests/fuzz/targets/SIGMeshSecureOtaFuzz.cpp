// Answers of a node's secure firmware service come from anything in radio
// range. The first byte picks the road: the sealed answer as it arrives
// (kinds 4 and 5 under fixed keys), or the rest as a decrypted plain frame.
// What comes out must fit inside what went in, and an answer sealed from
// the input's own fields must open to the same data.

#include "sdk/mesh/sig/JVMeshSecurityOTAFrame.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace jvfuzz {

int sigmeshSecureOtaAnswer(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const Bytes device(16, 0x21);
    static const Bytes session = [] {
        Bytes s(16, 0x21);
        s.insert(s.end(), { 1, 2, 3, 4, 5, 6 });
        return s;
    }();
    Bytes rest(data + 1, data + size);
    if (data[0] & 1) {
        auto answer = JVMeshSecurityOTAFrame::open(rest, device, session);
        if (answer) {
            JV_FUZZ_CHECK(answer->kind == 4 || answer->kind == 5);
            JV_FUZZ_CHECK(answer->data.size() + 14 + 17 <= rest.size());
            JV_FUZZ_CHECK(JVMeshSecurityOTAFrame::mapType(answer->type) == answer->type);
        }
        return 0;
    }
    auto plain = JVMeshSecurityOTAFrame::readPlain(rest, 5);
    if (!plain)
        return 0;
    JV_FUZZ_CHECK(plain->data.size() + 14 <= rest.size());
    Bytes sealed = JVMeshSecurityOTAFrame::seal({ 1, 0, plain->type, plain->data }, 5, session, Bytes(16, 0x44));
    auto back = JVMeshSecurityOTAFrame::open(sealed, device, session);
    JV_FUZZ_CHECK(back && back->data == plain->data && back->type == plain->type);
    return 0;
}

} // namespace jvfuzz
