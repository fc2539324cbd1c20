#include "platform/webkit/WKOffscreenWindow.h"

#include <cairo.h>

#include "platform/webkit/WebKitCalls.h"

// The empty theme, compiled into the library as a resource.
extern "C" void jv_offscreen_theme_register_resource(void);

namespace {

// GDK takes the surface. At the window's scale, as a similar surface would be.
cairo_surface_t* imageSurface(GdkWindow* window, gint width, gint height, gpointer)
{
    int scale = gdk_window_get_scale_factor(window);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
    cairo_surface_set_device_scale(surface, scale, scale);
    return surface;
}

} // namespace

namespace WKOffscreenWindow {

GtkWidget* make(GtkWidget* child, int width, int height)
{
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    gtk_widget_set_size_request(child, width, height);
    gtk_container_add(GTK_CONTAINER(window), child);
    // The surface is made at the first drawing, after realizing.
    gtk_widget_realize(window);
    g_signal_connect(gtk_widget_get_window(window), "create-surface", G_CALLBACK(imageSurface), nullptr);
    gtk_widget_show_all(window);
    return window;
}

void registerBareTheme()
{
    static const bool registered = (jv_offscreen_theme_register_resource(), true);
    (void)registered;
}

} // namespace WKOffscreenWindow
