# Floors that still reach up while their calls are being turned into hooks. Static libraries may
# depend on each other in a loop, so these links keep the build whole until each line goes.
target_link_libraries(qx_core PUBLIC qx_shell)
target_link_libraries(qx_gfx PUBLIC qx_shell)
target_link_libraries(qx_settings PUBLIC qx_shell)
target_link_libraries(qx_world PUBLIC qx_shell)
target_link_libraries(qx_ui PUBLIC qx_shell)
target_link_libraries(qx_features PUBLIC qx_shell)
# Deep loops need the group of libraries repeated on the link line.
set_property(TARGET qx_shell PROPERTY LINK_INTERFACE_MULTIPLICITY 12)
# Test folders whose tests still use fixtures or services of a higher floor.
foreach(folder IN ITEMS platform core gfx settings world ui net_handlers view)
  set(QX_PENDING_TEST_LINKS_${folder} qx_testkit_app)
endforeach()
