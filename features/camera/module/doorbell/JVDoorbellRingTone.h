#pragma once
// The ring tone both doorbell screens play once as they show: the main
// bundle's "jvwarning.caf"; nothing when the bundle has none.
//
// Thread-safety: any thread.

void jv_playDoorbellRingTone();
