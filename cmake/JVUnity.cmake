# Unity batches: a target's .cpp files, up to JV_UNITY_BATCH of them,
# compiled as one translation unit. Under the sanitizers most of an object's
# time is code generation for the inline and template code every file pulls
# in (strings, smart pointers, functions, values); a batch generates it once.
# Whole folders share a batch (see below), and each batch file includes its
# sources by paths relative to the source root, so the compiler cache reuses
# it across clones. Libraries and test programs alike: file-local names
# (anonymous namespaces, static functions, test fixtures) and file-scope
# using-declarations must therefore be unique within a target, not only
# within a folder.
# Sixteen files a batch compiled a quarter faster than eight (the cloud, a
# feature module and two test folders, without the cache); filling batches
# across a library's folders instead of one folder at a time cut another
# quarter (the UI kit 63 s to 45, the SDK's base 48 to 26, one core each).
# A batch of test files peaks near 2 GB.
option(JV_UNITY "Compile each folder's sources in batches (see cmake/JVUnity.cmake)" ON)
set(JV_UNITY_BATCH 16 CACHE STRING "Most sources in one unity batch")

# jv_unity_sources(<target> <out-var> SOURCES files... [ALONE names...])
#   Sets <out-var> to the batch files to compile in place of SOURCES. Files
#   named in ALONE (per-file definitions) and C files are compiled alone.
function(jv_unity_sources target out)
  cmake_parse_arguments(ARG "" "" "SOURCES;ALONE" ${ARGN})
  if(NOT JV_UNITY)
    set(${out} ${ARG_SOURCES} PARENT_SCOPE)
    return()
  endif()
  set(result)
  set(folders)
  foreach(src ${ARG_SOURCES})
    get_filename_component(fname ${src} NAME)
    if(fname IN_LIST ARG_ALONE OR src MATCHES "\\.c$")
      list(APPEND result ${src})
      continue()
    endif()
    get_filename_component(dir ${src} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "f_${rel}" key)
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      string(MAKE_C_IDENTIFIER "${rel}" stem_${key})
    endif()
    list(APPEND files_${key} ${src})
  endforeach()
  # Whole folders, in path order, share a batch while it holds at most
  # JV_UNITY_BATCH files; a larger folder fills batches of its own. A new
  # file then moves only its own batch and, when that overflows, the
  # folders after it.
  list(SORT folders)
  set(content "")
  set(filled 0)
  foreach(key ${folders})
    list(SORT files_${key})
    list(LENGTH files_${key} count)
    # A batch is named after the folder it starts in, so a one-folder
    # target keeps the names (and cached objects) it always had.
    set(started 0)
    if(filled GREATER 0)
      math(EXPR after "${filled} + ${count}")
      if(after GREATER JV_UNITY_BATCH)
        jv_unity_write_batch()
      endif()
    endif()
    foreach(src ${files_${key}})
      if(filled EQUAL 0)
        set(name ${stem_${key}}_${started})
        math(EXPR started "${started} + 1")
      endif()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR filled "${filled} + 1")
      if(filled EQUAL JV_UNITY_BATCH)
        jv_unity_write_batch()
      endif()
    endforeach()
  endforeach()
  if(filled GREATER 0)
    jv_unity_write_batch()
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes the batch gathered in the caller's `content` and starts the next.
# A batch of one file is that file itself.
macro(jv_unity_write_batch)
  if(filled EQUAL 1)
    string(REGEX REPLACE "^#include \"([^\"]*)\"\n$" "\\1" alone "${content}")
    list(APPEND result ${PROJECT_SOURCE_DIR}/${alone})
  else()
    set(path ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${name}.cpp)
    # Rewritten only when its list changes, so nothing rebuilds needlessly.
    file(CONFIGURE OUTPUT ${path} CONTENT "${content}")
    # A file-local type in a class of the batched file is no real
    # linkage problem here, though GCC sees an included file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      set_source_files_properties(${path} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    list(APPEND result ${path})
  endif()
  set(content "")
  set(filled 0)
endmacro()
