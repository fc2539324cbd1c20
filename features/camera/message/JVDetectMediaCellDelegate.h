#pragma once
// JVDetectMediaCellDelegate: what an alarm row's taps ask of its page: the
// picture of a message with a clip (video), a picture alone (image), or
// the sound strip (audio). Each is told the cell; a page answers those it
// wants, the rest do nothing.
//
// Thread-safety: main thread only.

class JVDetectMediaCell;

class JVDetectMediaCellDelegate {
public:
    virtual ~JVDetectMediaCellDelegate() = default;
    virtual void mediaCellDidSelectedVideo(JVDetectMediaCell&) { }
    virtual void mediaCellDidSelectedImage(JVDetectMediaCell&) { }
    virtual void mediaCellDidSelectedAudio(JVDetectMediaCell&) { }
};
