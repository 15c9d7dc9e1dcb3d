# Provides Coin (Open Inventor) as the imported target Coin::Coin: from Coin's own CMake package
# when it is installed, else from the library and header found in the usual places. Used by the
# build and by the installed TessaroConfig.cmake alike.
# A target found here is made global, so that a project holding this one as a subdirectory
# links Tessaro::Tessaro (and Coin through it) from any of its own directories.
if(NOT TARGET Coin::Coin)
  find_package(Coin CONFIG QUIET)
  if(TARGET Coin::Coin)
    set_target_properties(Coin::Coin PROPERTIES IMPORTED_GLOBAL TRUE)
  endif()
endif()
if(NOT TARGET Coin::Coin)
  find_library(TESSARO_COIN_LIBRARY NAMES Coin)
  find_path(TESSARO_COIN_INCLUDE_DIR Inventor/SoDB.h)
  if(TESSARO_COIN_LIBRARY AND TESSARO_COIN_INCLUDE_DIR)
    add_library(Coin::Coin UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Coin::Coin PROPERTIES
      IMPORTED_LOCATION "${TESSARO_COIN_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${TESSARO_COIN_INCLUDE_DIR}")
  endif()
endif()
