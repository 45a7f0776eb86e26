# The source tree's modules are libraries of their own, and each one sees only
# the headers of the modules it links: a wrong-way include fails to compile.

# Removes PATH when it is a link (to a folder of sources that must never be
# written through), so a changed scope is laid out afresh.
function(est03_clear_link path)
  if(IS_SYMLINK ${path})
    file(REMOVE ${path})
  endif()
endfunction()

# est03_module_scope(TARGET DIR [PRIVATE]): gives TARGET an include folder that
# holds DIR alone (a link to src/DIR, under the path it is included by), public
# unless PRIVATE. Sources include their own headers through it too; what the
# target links brings the scopes of those modules.
function(est03_module_scope target dir)
  set(scope PUBLIC)
  if(ARGV2 STREQUAL "PRIVATE")
    set(scope PRIVATE)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(scope STREQUAL "PRIVATE")
    set(root ${root}-private)
  endif()
  get_filename_component(parent ${root}/${dir} DIRECTORY)
  est03_clear_link(${root}/${dir})
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# est03_module(NAME DIR SOURCES... LINKS deps...): a static module library.
function(est03_module name dir)
  cmake_parse_arguments(M "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  est03_module_scope(${name} ${dir})
  target_link_libraries(${name} PUBLIC ${M_LINKS})
endfunction()

# est03_public_headers(TARGET DIR headers...): TARGET's users see these headers
# of DIR and no others.
function(est03_public_headers target dir)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  est03_clear_link(${root}/${dir})
  file(MAKE_DIRECTORY ${root}/${dir})
  foreach(h ${ARGN})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir}/${h} ${root}/${dir}/${h} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
