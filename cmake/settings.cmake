# Compiler settings and the layout of the build tree, which is also that of an installation.

set(KAVOLT_SANITIZERS "" CACHE STRING "The argument of -fsanitize, if any")
option(KAVOLT_FUZZ "Link the fuzz targets with libFuzzer" OFF)
option(KAVOLT_WERROR "Treat warnings as errors" $ENV{CI})

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
# Standard C++, not the GNU dialect. The one extension that the code uses is the computed goto with
# which the expression machine dispatches its steps (Expression::Run); g++ and clang take it in this
# mode too, and a switch in its place costs the formula a third more instructions per evaluation.
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib/kavolt)
set(KAVOLT_DATA_DIRECTORY ${PROJECT_BINARY_DIR}/share/kavolt)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN" "$ORIGIN/../lib/kavolt")
# The build tree is laid out as an installed one, so it takes the same search path. Else CMake pads
# the build's path with empty entries for the install to rewrite, and an empty entry is the working
# folder, where any library of the right name would be loaded.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

# Results must not depend on whether the processor fuses a product and a sum.
add_compile_options(-ffp-contract=off -fno-semantic-interposition)
add_compile_options(-Wall -Wextra -Wshadow=local -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 sees overlapping copies in plain std::string concatenation.
  add_compile_options(-Wno-restrict)
  # Vectors of four doubles pass only between steps built into one loop, never through a call, so
  # the note that their calling convention differs with AVX concerns no call of ours.
  add_compile_options(-Wno-psabi)
else()
  # clang objects to what std::stable_sort of libstdc++ 12 calls.
  add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-declarations)
endif()
if(KAVOLT_WERROR)
  add_compile_options(-Werror)
endif()

if(KAVOLT_SANITIZERS)
  add_compile_options(-fsanitize=${KAVOLT_SANITIZERS} -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KAVOLT_SANITIZERS})
  if(KAVOLT_SANITIZERS MATCHES "undefined")
    # An event filter that the application installs on itself sees Qt's private kinds of event,
    # whose type information Qt keeps hidden: the check of dynamic types cannot tell that they
    # are events and stops the program at the first look at one. Every other check stays.
    add_compile_options(-fno-sanitize=vptr)
    add_link_options(-fno-sanitize=vptr)
  endif()
  # Libraries then stay mapped after they are closed, so that leak reports can name their code.
  add_compile_definitions(KAVOLT_KEEP_CLOSED_LIBRARIES)
endif()

find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(Eigen3 REQUIRED NO_MODULE)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
