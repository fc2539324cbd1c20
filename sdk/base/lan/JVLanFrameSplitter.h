#pragma once
// JVLanFrameSplitter: cuts a TCP byte stream into whole LAN frames.
//
// A read from a socket may end in the middle of a frame or hold several;
// the frame codec wants whole frames. The splitter keeps the unfinished
// tail until the rest arrives. A stream that cannot be a frame (a wrong
// prefix, a length over the codec's limit) cannot be resynchronised: its
// bytes are handed on as they are, so that the codec reports the fault, and
// the splitter starts empty again.
//
//   JVLanFrameSplitter splitter;
//   Bytes frames = splitter.append(readBytes);   // whole frames, maybe none
//   if (!frames.empty()) records = JVCoreLanModel::parse(frames, ...);
//
// Thread-safety: none; one splitter per connection, used by one thread.

#include <cstddef>

#include "platform/foundation/Bytes.h"

class JVLanFrameSplitter {
public:
    // The whole frames now complete, back to back (plus, after them, the
    // bytes of a stream found broken).
    Bytes append(const Bytes& data);
    void reset() { m_buffer.clear(); }
    std::size_t buffered() const { return m_buffer.size(); }

    // The length of the frame at the start of `data`: 0 when more bytes
    // are needed to tell, -1 when it cannot be a frame.
    static long frameLength(const std::uint8_t* data, std::size_t size);

private:
    Bytes m_buffer;
};
