# The product is built as one static library per floor, bottom first. Each floor links only the
# floors below it, so a call from a lower floor up into a higher one is a link error in the lower
# floor's tests. tests/layering checks the same rule on the includes.

# qx_floor(<library> FOLDERS <folder>... BELOW <library>...)
function(qx_floor library)
  cmake_parse_arguments(FLOOR "" "" "FOLDERS;BELOW" ${ARGN})
  set(sources)
  foreach(folder IN LISTS FLOOR_FOLDERS)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/shell/main.cpp)
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC ${FLOOR_BELOW})
endfunction()

qx_floor(qx_platform FOLDERS platform)
target_link_libraries(qx_platform PRIVATE PkgConfig::SDL2 PkgConfig::LIBSECRET PkgConfig::FLUIDSYNTH PkgConfig::LIBAV ZLIB::ZLIB PUBLIC Threads::Threads)
qx_floor(qx_core FOLDERS core BELOW qx_platform)
qx_floor(qx_gfx FOLDERS gfx BELOW qx_core)
# The span painters' per-pixel loops start on a 32-byte boundary, so that how fast they run does not
# depend on where the linker happens to place them.
set_source_files_properties(${CMAKE_SOURCE_DIR}/gfx/span_painters.cpp PROPERTIES COMPILE_OPTIONS -falign-loops=32)
# The painters' 256-bit loops; the program runs them only on processors that have AVX2.
set_source_files_properties(${CMAKE_SOURCE_DIR}/gfx/span_painters_avx2.cpp PROPERTIES COMPILE_OPTIONS -mavx2)
qx_floor(qx_settings FOLDERS settings BELOW qx_gfx)
qx_floor(qx_resources FOLDERS resources BELOW qx_settings)
qx_floor(qx_display FOLDERS display BELOW qx_resources)
qx_floor(qx_net FOLDERS net BELOW qx_display)
target_link_libraries(qx_net PRIVATE PkgConfig::NETTLE)
qx_floor(qx_world FOLDERS world BELOW qx_net)
qx_floor(qx_ui FOLDERS ui BELOW qx_world)
# The features, one floor each: the services the others call at the bottom, the packet routing
# table and the handlers that reach several features on top. chat and messenger sit side by side in
# one library, as do house and mahjong in two.
qx_floor(qx_audio FOLDERS audio BELOW qx_ui)
qx_floor(qx_view FOLDERS view BELOW qx_audio)
qx_floor(qx_chat FOLDERS chat messenger BELOW qx_view)
qx_floor(qx_windows FOLDERS windows BELOW qx_chat)
target_link_libraries(qx_windows PRIVATE PkgConfig::NETTLE)
qx_floor(qx_house FOLDERS house BELOW qx_windows)
qx_floor(qx_mahjong FOLDERS mahjong BELOW qx_windows)
qx_floor(qx_login FOLDERS login BELOW qx_house qx_mahjong)
qx_floor(qx_handlers FOLDERS handlers BELOW qx_login)
qx_floor(qx_shell FOLDERS shell BELOW qx_handlers)
