# Installing both programs like any desktop program: `cmake --install` (with DESTDIR) puts them
# into bin/, the starter content into share/arbolith, and the desktop entry, icons, AppStream
# metainfo, file types, manual pages and bash completion where the desktop and the shell look;
# `cpack -G DEB` makes a Debian package of the same files.

set(ARBOLITH_APP_ID "org.arbolith.Arbolith" CACHE STRING "AppStream component id")
set(ARBOLITH_HOMEPAGE "https://example.org/arbolith" CACHE STRING
    "Home page named in the AppStream metainfo and the Debian package")
set(ARBOLITH_SCREENSHOT_URL "${ARBOLITH_HOMEPAGE}/screenshots/main-window.png" CACHE STRING
    "The screenshot the AppStream metainfo shows (packaging/screenshots/main-window.png)")
set(ARBOLITH_RELEASE_DATE "2026-12-13")
set(ARBOLITH_PACKAGING_DIR "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS arbolith arbolith-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules the programs open when first needed, where they look for them (lib/arbolith).
get_property(ARBOLITH_MODULES GLOBAL PROPERTY ARBOLITH_MODULES)
install(TARGETS ${ARBOLITH_MODULES} LIBRARY DESTINATION ${ARBOLITH_MODULE_INSTALL_DIR})
install(DIRECTORY "${ARBOLITH_DATA_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/arbolith)

install(FILES "${ARBOLITH_PACKAGING_DIR}/arbolith.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${ARBOLITH_PACKAGING_DIR}/arbolith.metainfo.xml.in"
               "${CMAKE_BINARY_DIR}/packaging/${ARBOLITH_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/${ARBOLITH_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${ARBOLITH_PACKAGING_DIR}/arbolith-mime.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME arbolith.xml)

set(ARBOLITH_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(size IN LISTS ARBOLITH_ICON_SIZES)
    install(FILES "${ARBOLITH_PACKAGING_DIR}/icons/${size}x${size}/arbolith.png"
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES "${ARBOLITH_PACKAGING_DIR}/icons/arbolith.svg"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages are installed compressed, as Debian does (gzip -n: no name or time stamp, so the
# package is reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(ARBOLITH_MAN_PAGES arbolith.1 arbolith-cli.1)
set(ARBOLITH_MAN_OUTPUTS)
foreach(page IN LISTS ARBOLITH_MAN_PAGES)
    set(source "${ARBOLITH_PACKAGING_DIR}/man/${page}")
    set(output "${CMAKE_BINARY_DIR}/packaging/man/${page}.gz")
    add_custom_command(OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging/man"
        COMMAND ${GZIP_PROGRAM} -9 -n -c "${source}" > "${output}"
        DEPENDS "${source}"
        COMMENT "Compressing the manual page ${page}"
        VERBATIM)
    list(APPEND ARBOLITH_MAN_OUTPUTS "${output}")
endforeach()
add_custom_target(arbolith_man_pages ALL DEPENDS ${ARBOLITH_MAN_OUTPUTS})
install(FILES ${ARBOLITH_MAN_OUTPUTS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES "${ARBOLITH_PACKAGING_DIR}/completion/arbolith-cli"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The licence in the machine-readable form Debian reads (/usr/share/doc/<package>/copyright).
configure_file("${ARBOLITH_PACKAGING_DIR}/copyright.in" "${CMAKE_BINARY_DIR}/packaging/copyright"
               @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/arbolith)

# The Debian package.
set(CPACK_PACKAGE_NAME "arbolith")
set(CPACK_PACKAGE_VENDOR "The Arbolith developers")
set(CPACK_PACKAGE_CONTACT "The Arbolith developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "landscape scene composer for POV-Ray renders")
set(CPACK_PACKAGE_DESCRIPTION
    "Arbolith composes landscape scenes: import a Terragen terrain, set the camera on\n\
the map, scatter trees, shrubs, rocks and buildings from an object library over\n\
the terrain with object sets, and render the scene with POV-Ray, on its own or as\n\
mask passes to composite over a background image. It flies cameras along flight\n\
paths and generates rocks. arbolith-cli runs the same engines without a display,\n\
for batch work and render farms.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ARBOLITH_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The Qt, C++ and OpenGL libraries come from the programs themselves (dpkg-shlibdeps); Qt's
# platform plugins are loaded at run time, so no library names them: without
# qt6-qpa-plugins the desktop program cannot open a window.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# POV-Ray and bubblewrap are only needed to render on this machine; scenes, scripts, the queue,
# placement, compositing and the rock generator work without them (a render farm's submit host
# has no POV-Ray). apt installs recommendations by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "povray, bubblewrap")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_COMPRESSION_TYPE "xz")
include(CPack)
