#pragma once
// The leak checker's suppressions of every test and fuzz program.
//
// fontconfig keeps blocks it allocates while scanning font files for the
// life of the process and drops its own pointers to some of them; the leak
// checker sees those as leaks of ours. Nothing of our own is suppressed.
// The web engine and the GTK, GLib, D-Bus and JavaScriptCore libraries
// under it keep process-wide caches the same way (seen with symbol-less
// stacks that end in their own code), and so does cairo (its font and
// glyph caches, filled once a label is drawn). sphinxbase's grammar reader (the
// local cloud's speech) drops blocks of every grammar it reads, which the
// decoder's free never reaches. glibc's resolver keeps a reply buffer per
// thread that asked for a name (the pool's threads live until exit), with
// no pointer the checker can follow. libsrt, which FFmpeg brings in when a
// stream first needs it, makes its error block for the loading thread in
// its start-up code and keeps it as that thread's specific data only.
// libgomp (OpenMP, which the media libraries bring in) keeps small blocks
// for its pool's threads the same way (seen once: two 8-byte blocks whose
// stack ends in its own code). libpulse, asked for a sound server there is
// none of on a test machine, keeps two small blocks of its client set-up
// the same way (seen once in a camera program: 40 and 26 bytes whose stack
// ends in its own allocator).
//
// Each program's own __lsan_default_suppressions() returns this list.

inline const char* jvLibraryLeakSuppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libcairo.so\n"
           "leak:libwebkit2gtk-4.1.so\n"
           "leak:libjavascriptcoregtk-4.1.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libdbus-1.so\n"
           "leak:libsphinxbase.so\n"
           "leak:libsrt-gnutls.so\n"
           "leak:libgomp.so\n"
           "leak:libpulse.so\n"
           "leak:__res_context_send\n";
}
