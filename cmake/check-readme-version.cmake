# The version is written once, in the project() line; the version resource is generated from it
# and the README states it. This fails when the README's "Version X.Y.Z" was not updated with it.
#   cmake -DREADME=path -DVERSION=X.Y.Z -P check-readme-version.cmake
file(STRINGS "${README}" lines REGEX "^Version [0-9]+\\.[0-9]+\\.[0-9]+")
if(NOT lines STREQUAL "Version ${VERSION}")
  message(FATAL_ERROR "README.md should say \"Version ${VERSION}\" (the project() version in "
                      "CMakeLists.txt) on a line of its own; it has: \"${lines}\"")
endif()
