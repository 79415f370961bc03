# Read by CPack when it makes the Debian package (CPACK_PROJECT_CONFIG_FILE). The game opens
# FFmpeg's libraries with dlopen when a movie plays, so dpkg-shlibdeps does not see them in
# its binaries: the packages that hold the library files the build found are added to
# Depends here, each with the version bound its shlibs file gives for the soname (the bound
# dpkg-shlibdeps would give), or unversioned when the package has no such line.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

foreach(library ${CPACK_KORVANE_DLOPEN_LIBRARIES})
  execute_process(COMMAND dpkg-query -S ${library} OUTPUT_VARIABLE owner RESULT_VARIABLE rc
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  # "libavformat59:amd64: /usr/lib/x86_64-linux-gnu/libavformat.so.59"
  string(REGEX MATCH "^[^ ,:]+(:[a-z0-9-]+)?" package "${owner}")
  if(NOT rc EQUAL 0 OR NOT package)
    message(FATAL_ERROR "${library}: no Debian package holds it, so the package cannot name "
      "what the game needs to play movies")
  endif()
  string(REGEX REPLACE ":.*" "" dependency "${package}")
  # libavformat.so.59 is "libavformat 59" in the shlibs file.
  get_filename_component(file ${library} NAME)
  string(REGEX REPLACE "^(.+)\\.so\\.([0-9.]+)$" "\\1 \\2" shlibs_key "${file}")
  execute_process(COMMAND dpkg-query --control-path ${package} shlibs
    OUTPUT_VARIABLE shlibs_file ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(shlibs_file AND EXISTS "${shlibs_file}")
    file(STRINGS "${shlibs_file}" lines REGEX "^${shlibs_key} ")
    if(lines)
      list(GET lines 0 line)
      string(LENGTH "${shlibs_key} " prefix)
      string(SUBSTRING "${line}" ${prefix} -1 dependency)
    endif()
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${dependency}")
endforeach()
