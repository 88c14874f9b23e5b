# Run by `cmake --install`: the two files that depend on where the suite lands.
# CMAKE_INSTALL_PREFIX is the prefix of this install (--prefix), DESTDIR the staging
# folder of a package build, if any.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

# The menu entry starts the installed front end by its full path: a home folder's
# bin/ is often not on the PATH of the desktop session that reads the entry.
set(GRAPHSHEETS_EXEC "${CMAKE_INSTALL_PREFIX}/bin/graphsheets")
set(desktop "${root}/share/applications/${GRAPHSHEETS_DESKTOP_NAME}")
message(STATUS "Installing: ${desktop}")
configure_file("${GRAPHSHEETS_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${desktop}")

# The label font: a link to Debian's Liberation Serif (fonts-liberation2), never a
# second copy of it. The build needed that file, so it is only missing when the font
# package went away since.
set(font "${root}/share/graphsheets/times.ttf")
file(MAKE_DIRECTORY "${root}/share/graphsheets")
file(REMOVE "${font}")
if(EXISTS "${GRAPHSHEETS_LABEL_FONT}")
  message(STATUS "Installing: ${font} -> ${GRAPHSHEETS_LABEL_FONT}")
  file(CREATE_LINK "${GRAPHSHEETS_LABEL_FONT}" "${font}" SYMBOLIC)
else()
  message(FATAL_ERROR "cannot install the label font: ${GRAPHSHEETS_LABEL_FONT} is missing; "
    "install Debian's fonts-liberation2 and run the install again")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${font}")
