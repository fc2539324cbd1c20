#pragma once
// PulseCorkFollower: keeps a playback stream's pause in step with the sound
// server's last request (a call's start asks it to pause, the call's end to
// play on) and posts each change as the audio session's interruption notice
// (JVAudioInterruption.h).
//
// One pause operation is on its way at a time; when it completes, the
// state wanted by then is sent if it differs. The server asks to play on
// only a stream it finds paused: when a call ends before the stream's pause
// has reached the server, no such request comes, and the pause would stay
// for good. So once a pause has landed, the follower asks the server
// whether it still holds the stream muted for the call (the role-cork
// module mutes a stream as it asks it to pause and unmutes it at the call's
// end); a stream no longer muted has missed its end, and plays on.
//
//   PulseCorkFollower corks(context, stream, held);
//   pa_stream_set_event_callback(stream, PulseCorkFollower::onStreamEvent, &corks);
//   ...
//   corks.detach();                            // before the stream goes
//
// Thread-safety: every call under the server loop's lock (the loop's own
// callbacks hold it already).

#include <atomic>

struct pa_context;
struct pa_operation;
struct pa_sink_input_info;
struct pa_stream;
struct pa_proplist;

class PulseCorkFollower {
public:
    // While `held` is set, pause operations wait unsent until resume():
    // tests play a call that ends before the pause reaches the server.
    PulseCorkFollower(pa_context* context, pa_stream* stream, const std::atomic<bool>& held);
    ~PulseCorkFollower();
    PulseCorkFollower(const PulseCorkFollower&) = delete;
    PulseCorkFollower& operator=(const PulseCorkFollower&) = delete;

    // The stream's event callback (userdata: the follower).
    static void onStreamEvent(pa_stream* stream, const char* name, pa_proplist* properties, void* userdata);
    // The server asked to pause (true) or to play on (false).
    void request(bool cork);
    // Sends what a hold kept back.
    void resume() { follow(); }
    // Cancels what is on its way: no callback reaches the follower after.
    void detach();

private:
    // Sends the wanted state unless an operation is on its way, the hold is
    // set or the stream is already there.
    void follow();
    void want(bool cork);
    void checkStillMuted();
    static void onCorked(pa_stream* stream, int success, void* userdata);
    static void onStreamInfo(pa_context* context, const pa_sink_input_info* info, int eol, void* userdata);

    pa_context* m_context;
    pa_stream* m_stream;
    const std::atomic<bool>& m_held;
    bool m_wanted { false };
    // What the server holds: the last pause operation that completed.
    bool m_applied { false };
    bool m_sending { false };
    bool m_sent { false };
    pa_operation* m_cork { nullptr };
    pa_operation* m_query { nullptr };
};
