# Unity batches: a library's .cpp files, up to JV_UNITY_BATCH from one folder,
# compiled as one translation unit. Under the sanitizers most of an object's
# time is code generation for the inline and template code every file pulls
# in (strings, smart pointers, functions, values); a batch generates it once.
# Batches are per folder in name order, so a new file reshuffles only its own
# folder's batches, and each batch file includes its sources by paths
# relative to the source root, so the compiler cache reuses it across clones.
# Libraries and test programs alike: file-local names (anonymous namespaces,
# static functions, test fixtures) must therefore be unique within a folder.
# Sixteen files a batch compiled a quarter faster than eight (the cloud, a
# feature module and two test folders, without the cache); a batch of test
# files then peaks near 2 GB, so two compiles still fit a small CI machine.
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
      set(dir_${key} ${rel})
    endif()
    list(APPEND files_${key} ${src})
  endforeach()
  foreach(key ${folders})
    list(SORT files_${key})
    list(LENGTH files_${key} count)
    if(count EQUAL 1)
      list(APPEND result ${files_${key}})
      continue()
    endif()
    set(index 0)
    set(batch 0)
    set(content "")
    foreach(src ${files_${key}})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR index "${index} + 1")
      math(EXPR left "${count} - ${index}")
      math(EXPR full "${index} % ${JV_UNITY_BATCH}")
      if(full EQUAL 0 OR left EQUAL 0)
        string(MAKE_C_IDENTIFIER "${dir_${key}}" stem)
        set(path ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${stem}_${batch}.cpp)
        # Rewritten only when its list changes, so nothing rebuilds needlessly.
        file(CONFIGURE OUTPUT ${path} CONTENT "${content}")
        # A file-local type in a class of the batched file is no real
        # linkage problem here, though GCC sees an included file.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
          set_source_files_properties(${path} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
        endif()
        list(APPEND result ${path})
        math(EXPR batch "${batch} + 1")
        set(content "")
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
