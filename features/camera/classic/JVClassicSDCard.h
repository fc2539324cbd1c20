#pragma once
// JVClassicSDCard: what the classic panel and its SD playback page make of
// the card's status point before they play: the message shown over the
// video, whether to offer a format, and whether playback may start. The
// panel plays only a card reading 1 (ready) or 3; the page plays anything
// but 2 (abnormal), 4 (formatting) and 5 (none), a missing status included.
//
// The format offer is one question: its confirm formats the card.
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>

class JVCameraLoadingView;
class JarvoSmartCameraStorage;

namespace JVClassicSDCard {

enum Status : unsigned { Ready = 1, Abnormal = 2, Insufficient = 3, Formatting = 4, None = 5 };

// The status text's key, or "" when nothing is shown.
const char* messageKey(unsigned status);
bool offersFormat(unsigned status);
bool panelMayPlay(unsigned status);
// Whether `status` is one the camera reports (1 to 5), not "not heard yet".
bool isKnown(unsigned status);
bool pageMayPlay(unsigned status);

// The abnormal card's offer "ipc_sdcard_state_abnormal_tip"; `confirmed`
// runs when it is confirmed.
void askToFormat(std::function<void()> confirmed);

// The progress ring of a running format; empty while none runs.
using FormatRing = std::shared_ptr<std::shared_ptr<JVCameraLoadingView>>;

// Formats the card behind a progress ring (1 % at once, then the camera's
// percentages, 100 % at the end) and says "success" on the key window;
// `done` gets whether it worked. A second call while one runs does nothing.
void formatWithRing(const std::shared_ptr<JarvoSmartCameraStorage>& card, const FormatRing& ring,
    std::function<void(bool ok)> done);

} // namespace JVClassicSDCard
