# Read by cpack once per generator: the archive holds bin/ and share/ at its top, so it unpacks
# to a prefix the game runs from as it is (its data is found beside the executable).
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
