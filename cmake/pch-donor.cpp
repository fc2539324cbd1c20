// The one source of the targets that build the shared precompiled headers
// (see jv_precompile in JV.cmake).
