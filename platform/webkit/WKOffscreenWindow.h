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

// Makes a theme of no rules known to GTK, under kBareThemeName, which the
// process names in GTK_THEME unless the environment named another: the
// default theme's parsed rules (some 2 MB) would stay in memory for as
// long as GTK runs, for windows no one sees. Before GTK starts.
void registerBareTheme();

// The name of that theme.
inline constexpr const char* kBareThemeName = "JVOffscreen";

} // namespace WKOffscreenWindow
