find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

# CMake 3.25 has no imported wxWidgets target: wrap the variables in one
# interface target of our own. The core uses only display-free classes of it
# (wxImage for the BMP pictures, string conversion).
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
add_library(tarvello_wx INTERFACE)
target_include_directories(tarvello_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(tarvello_wx INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(tarvello_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(tarvello_wx INTERFACE ${wxWidgets_LIBRARIES})
add_library(tarvello::wx ALIAS tarvello_wx)
