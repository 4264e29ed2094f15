# The test kit is layered like the product: a test links only the kit libraries at or below its own
# floor, so a fixture can't pull a higher floor into a lower floor's tests.
set(QX_TESTKIT_FILES file_bytes temp_install png_writer hostile_files written_once source_tree)
# The main of the test programs, built beside them (tests/CMakeLists.txt).
set(QX_TESTKIT_MAIN test_main)
set(QX_TESTKIT_DATA animdata_writer data_file_set demo_data_files demo_facet demo_world_art facet_writer
  tiledata_writer demo_wear_tiles demo_house_plan demo_art_and_text)
set(QX_TESTKIT_NET server_protocol test_server demo_accounts demo_login_guard demo_server demo_gump demo_vendor
  demo_map demo_bulletin_board demo_mahjong demo_house huffman_tree_walk world_packets demo_effects demo_containers demo_party
  demo_speech demo_chat demo_properties demo_trade demo_spellbook demo_skill_use demo_paperdoll_answers
  demo_books
  demo_sight demo_outbox demo_connection_limits)
set(QX_TESTKIT_WORLD test_mobiles)
set(QX_TESTKIT_APP headless_driver macros_file_writer demo_macros demo_installation demo_music)
# MPEG audio files made by the system's encoders and decoded by a reference decoder: only the
# audio tests, the benchmark and the demo installation's writer link these libraries, the program
# never does.
set(QX_TESTKIT_MPEG mpeg_audio_fixtures mpeg_mutations demo_digital_music)

function(qx_testkit_sources out)
  set(sources)
  foreach(name IN LISTS ARGN)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/testkit/${name}.cpp)
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every other file of the kit is a data file writer on the foundation.
file(GLOB QX_TESTKIT_BASE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/testkit/*.cpp)
foreach(group IN ITEMS FILES DATA NET WORLD APP MAIN MPEG)
  qx_testkit_sources(QX_TESTKIT_${group}_SOURCES ${QX_TESTKIT_${group}})
  list(REMOVE_ITEM QX_TESTKIT_BASE_SOURCES ${QX_TESTKIT_${group}_SOURCES})
endforeach()

add_library(qx_testkit_files STATIC ${QX_TESTKIT_FILES_SOURCES})
target_link_libraries(qx_testkit_files PUBLIC qx_platform PNG::PNG)
add_library(qx_testkit_base STATIC ${QX_TESTKIT_BASE_SOURCES})
target_link_libraries(qx_testkit_base PUBLIC qx_core qx_testkit_files PRIVATE ZLIB::ZLIB)
add_library(qx_testkit_data STATIC ${QX_TESTKIT_DATA_SOURCES})
target_link_libraries(qx_testkit_data PUBLIC qx_resources qx_testkit_base)
add_library(qx_testkit_net STATIC ${QX_TESTKIT_NET_SOURCES})
target_link_libraries(qx_testkit_net PUBLIC qx_net qx_testkit_data PRIVATE PkgConfig::NETTLE)
add_library(qx_testkit_world STATIC ${QX_TESTKIT_WORLD_SOURCES})
target_link_libraries(qx_testkit_world PUBLIC qx_world qx_testkit_net)
pkg_check_modules(MPEG_FIXTURE_LIBS REQUIRED IMPORTED_TARGET libmpg123 twolame lame)
add_library(qx_testkit_mpeg STATIC ${QX_TESTKIT_MPEG_SOURCES})
target_link_libraries(qx_testkit_mpeg PUBLIC qx_audio qx_testkit_files PRIVATE PkgConfig::MPEG_FIXTURE_LIBS)
add_library(qx_testkit_app STATIC ${QX_TESTKIT_APP_SOURCES})
target_link_libraries(qx_testkit_app PUBLIC qx_shell qx_testkit_world qx_testkit_mpeg)
