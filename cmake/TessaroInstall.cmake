# Install rules: the library, its public headers, the CMake package (find_package(Tessaro) ->
# Tessaro::Tessaro) and a pkg-config file (tessaro.pc).
include(CMakePackageConfigHelpers)

set(TESSARO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessaro)

install(TARGETS Tessaro EXPORT TessaroTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/Tessaro DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT TessaroTargets NAMESPACE Tessaro:: DESTINATION ${TESSARO_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessaroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/TessaroConfig.cmake INSTALL_DESTINATION ${TESSARO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessaroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TessaroConfig.cmake ${PROJECT_BINARY_DIR}/TessaroConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/TessaroFindCoin.cmake DESTINATION ${TESSARO_CMAKE_DIR})

# Coin ships no pkg-config file, so its flags are written into ours. The prefix is found from
# the file's own place, so the package works wherever the tree is installed (cmake --install
# --prefix included).
file(RELATIVE_PATH TESSARO_PC_UP "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" TESSARO_PC_UP "${TESSARO_PC_UP}")
set(TESSARO_PC_PREFIX "\${pcfiledir}/${TESSARO_PC_UP}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TESSARO_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(TESSARO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TESSARO_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(TESSARO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(TESSARO_PC_COIN_CFLAGS "")
set(TESSARO_PC_COIN_LIBS "-lCoin")
get_target_property(_tessaro_coin_includes Coin::Coin INTERFACE_INCLUDE_DIRECTORIES)
foreach(_dir IN LISTS _tessaro_coin_includes)
  if(_dir AND NOT _dir STREQUAL "/usr/include")
    string(APPEND TESSARO_PC_COIN_CFLAGS " -I${_dir}")
  endif()
endforeach()
foreach(_property IMPORTED_LOCATION IMPORTED_LOCATION_RELWITHDEBINFO IMPORTED_LOCATION_RELEASE
                  IMPORTED_LOCATION_NOCONFIG IMPORTED_LOCATION_DEBUG)
  get_target_property(_tessaro_coin_location Coin::Coin ${_property})
  if(_tessaro_coin_location)
    get_filename_component(_dir "${_tessaro_coin_location}" DIRECTORY)
    if(NOT _dir MATCHES "^/usr/lib(64)?(/${CMAKE_LIBRARY_ARCHITECTURE})?$" AND NOT _dir MATCHES "^/lib")
      set(TESSARO_PC_COIN_LIBS "-L${_dir} -lCoin")
    endif()
    break()
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessaro.pc.in ${PROJECT_BINARY_DIR}/tessaro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tessaro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
