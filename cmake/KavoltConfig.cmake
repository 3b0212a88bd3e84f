# Defines Kavolt::abi, Kavolt::core and Kavolt_PLUGIN_DIR, the folder of the components.
include(CMakeFindDependencyMacro)
find_dependency(fmt)
include(${CMAKE_CURRENT_LIST_DIR}/KavoltTargets.cmake)
get_filename_component(Kavolt_PLUGIN_DIR ${CMAKE_CURRENT_LIST_DIR}/../../kavolt ABSOLUTE)
