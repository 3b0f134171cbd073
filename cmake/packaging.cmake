# CPack: two Debian packages from the install rules of cmake/install.cmake.
#   cpack -G DEB --config <build>/CPackConfig.cmake     (scripts/package.sh does it)
# Library dependencies come from dpkg-shlibdeps, so they always match what was linked.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The Velmora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.org/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Directories the packages share with the rest of the system are not theirs to own.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# Labels in the "system font" are drawn with Debian's copy of the CJK font (platform/font_finder.h).
# The network, sound and font libraries are opened at run time (platform/curl_library.h,
# mixer_library.h, ttf_library.h), and so is the embedded service's HTTP library
# (server/microhttpd_library.h), so the package's library scan cannot see them: named here.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-wqy-microhei, libcurl4, libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libmicrohttpd12")
set(CPACK_DEBIAN_GAME_DESCRIPTION "arcade shooter for the remote, the gamepad and touch
Your craft fires upward at aliens through fifty levels, around a hub with
five planes, three sub-weapons, stamina, gold and a daily sign-in. Play it
with a TV remote, a gamepad, a keyboard or touch; the game service runs
inside the game, so no network is needed.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME velmora-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# systemd-sysusers creates the service's user when the package is configured.
# Its HTTP library is opened at run time (server/microhttpd_library.h): named here.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libmicrohttpd12, systemd | systemd-standalone-sysusers | systemd-sysusers")
set(CPACK_DEBIAN_SERVER_DESCRIPTION "game service of the Velmora arcade shooter
Keeps every player's gold, stamina, sub-weapon stock and passed level in
SQLite, checks every price and amount against the game's rules and books
every change in a ledger. Runs as a systemd service under its own user,
configured in /etc/velmora/velmora-server.conf.")
set(velmora_deb ${CMAKE_SOURCE_DIR}/packaging/debian)
configure_file(${velmora_deb}/server.postinst ${CMAKE_BINARY_DIR}/packaging/control/postinst COPYONLY)
configure_file(${velmora_deb}/server.prerm ${CMAKE_BINARY_DIR}/packaging/control/prerm COPYONLY)
configure_file(${velmora_deb}/server.postrm ${CMAKE_BINARY_DIR}/packaging/control/postrm COPYONLY)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/control/conffiles "/etc/velmora/velmora-server.conf\n")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/control/postinst ${CMAKE_BINARY_DIR}/packaging/control/prerm
    ${CMAKE_BINARY_DIR}/packaging/control/postrm ${CMAKE_BINARY_DIR}/packaging/control/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
cpack_add_component(game DISPLAY_NAME "Velmora" DESCRIPTION "The game")
cpack_add_component(server DISPLAY_NAME "Velmora game service" DESCRIPTION "The game service")
