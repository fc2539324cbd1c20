#pragma once
// The hidden window a web view's engine widget lives in. Its pixels stay
// in the process's own memory: the views show the engine's snapshots, so
// nothing reads the window back, and an X pixmap behind it would bring
// cairo's pool of shared-memory upload buffers, which it keeps once the
// window goes. Main thread only.

#include <gtk/gtk.h>

namespace WKOffscreenWindow {

// A shown offscreen window of that size holding child.
GtkWidget* make(GtkWidget* child, int width, int height);

} // namespace WKOffscreenWindow
