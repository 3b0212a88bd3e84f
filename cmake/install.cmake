# What an installation has besides the libraries, which install themselves. Nothing in it names its
# own place, so it can be moved.

install(TARGETS scrivel kavolt DESTINATION bin)
install(DIRECTORY ${KAVOLT_DATA_DIRECTORY}/ DESTINATION share/kavolt)
install(DIRECTORY docs/ DESTINATION share/doc/kavolt)
foreach(file IN LISTS KAVOLT_EXAMPLE_FILES)
  cmake_path(GET file PARENT_PATH folder)
  install(FILES examples/${file} DESTINATION share/doc/kavolt/examples/${folder})
endforeach()

# For those who embed the components: Kavolt::abi to be their core, Kavolt::core to use ours.
set_target_properties(kavolt_abi PROPERTIES EXPORT_NAME abi)
set_target_properties(kavolt_core PROPERTIES EXPORT_NAME core)
install(TARGETS kavolt_abi kavolt_nubo EXPORT Kavolt DESTINATION lib/kavolt)
install(DIRECTORY src/abi src/platform src/coreutil src/framework src/core
        DESTINATION include/kavolt FILES_MATCHING PATTERN *.h)
install(EXPORT Kavolt NAMESPACE Kavolt:: FILE KavoltTargets.cmake DESTINATION lib/cmake/Kavolt)

include(CMakePackageConfigHelpers)
write_basic_package_version_file(KavoltConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES cmake/KavoltConfig.cmake ${PROJECT_BINARY_DIR}/KavoltConfigVersion.cmake
        DESTINATION lib/cmake/Kavolt)
