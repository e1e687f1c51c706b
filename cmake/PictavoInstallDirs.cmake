# Where an install puts Pictavo's files. The programs find their module and data relative to
# their own folder, so an installed tree can be moved or unpacked anywhere.
include(GNUInstallDirs)

set(PICTAVO_APP_ID example.korvane.Pictavo)
set(PICTAVO_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/pictavo)
set(PICTAVO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pictavo)
set(PICTAVO_TRANSLATIONS_DIR ${PICTAVO_DATA_DIR}/translations)

foreach(kind MODULE DATA TRANSLATIONS)
    file(RELATIVE_PATH PICTAVO_RELATIVE_${kind}_DIR ${CMAKE_INSTALL_FULL_BINDIR}
         ${CMAKE_INSTALL_PREFIX}/${PICTAVO_${kind}_DIR})
endforeach()
