# `cpack -G DEB` makes one Debian package of the programs, their data and the desktop files; the
# codec library's development files stay out of it.
set(CPACK_PACKAGE_NAME pictavo)
set(CPACK_PACKAGE_VENDOR "the Pictavo developers")
set(CPACK_PACKAGE_CONTACT "the Pictavo developers <pictavo@korvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "compose mock-up screenshots of a fictional chat app and payment app")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Pictavo draws phone screenshots of two made-up apps, a chat app and a payment app, from "
    "fields you type, in a window or with the command-line program pictavo-cli, which also "
    "carries a small codec toolkit (AES, a random-XOR text cipher, MD5, Base64).")
set(CPACK_PACKAGE_HOMEPAGE_URL https://korvane.example/)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library scan adds Qt, zlib, FreeType and fontconfig; not seen by it: the faces the pictures
# are drawn in, and the exact Qt release, since the render module's own platform uses Qt's
# private font database.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-noto-color-emoji, qt6-base-abi (= ${Qt6Gui_VERSION})")
# Qt's own dialogs and buttons in Chinese; the Light weight (about 200 MB more, for the one thin
# amount) that the red-packet detail amount is drawn in, else it takes the Regular family.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fonts-noto-cjk-extra")

include(CPack)
