# Install rules: `cmake --install` lays the game and the game service out as a desktop game
# and a system service expect, and cmake/packaging.cmake turns the same rules into two
# Debian packages. Two components: `game` (velmora) and `server` (velmora-server).
#
#   <prefix>/bin/velmora                       finds its files in ../share/velmora
#                                              (/usr/games/velmora for a /usr install)
#   <prefix>/share/velmora/                    pictures, sounds, fonts and their licence
#   <prefix>/share/applications, icons, metainfo, man
#   <prefix>/bin/velmora-server
#   <prefix>/lib/systemd/system/velmora-server.service
#   <prefix>/lib/sysusers.d/velmora-server.conf
#   /etc/velmora/velmora-server.conf            (<prefix>/etc/... unless the prefix is /usr)
include(GNUInstallDirs)

set(VELMORA_APP_ID "org.velmora.Velmora")
set(VELMORA_PACKAGE_MAINTAINER "Velmora developers <packages@velmora.org>"
    CACHE STRING "Maintainer named in the Debian packages and their changelogs")
set(velmora_packaging_src ${CMAKE_SOURCE_DIR}/packaging)
set(velmora_packaging_out ${CMAKE_BINARY_DIR}/packaging)

# Both programs answer --version with the project's version, and resolve every symbol at
# start with the relocation table read-only afterwards (full RELRO, as Debian builds them).
foreach(program velmora velmora-server)
  if(TARGET ${program})
    target_compile_definitions(${program} PRIVATE VELMORA_VERSION="${PROJECT_VERSION}")
    target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now)
  endif()
endforeach()

# ---- generated files: icons, manual pages, changelogs ------------------------
set(velmora_icon_dir ${velmora_packaging_out}/icons)
set(velmora_icon_stamp ${velmora_packaging_out}/icons.stamp)
add_custom_command(
  OUTPUT ${velmora_icon_stamp}
  COMMAND velmora-artgen --icons ${velmora_icon_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${velmora_icon_stamp}
  DEPENDS velmora-artgen
  COMMENT "Drawing the desktop icon"
  VERBATIM)

# Manual pages and changelogs go in gzip'd without names or times, as Debian wants them.
set(velmora_gz_outputs)
function(velmora_gzip_configured template output)
  configure_file(${template} ${output}.plain @ONLY)
  add_custom_command(
    OUTPUT ${output}.gz
    COMMAND gzip -9nc ${output}.plain > ${output}.gz
    DEPENDS ${output}.plain
    VERBATIM)
  set(velmora_gz_outputs ${velmora_gz_outputs} ${output}.gz PARENT_SCOPE)
endfunction()
velmora_gzip_configured(${velmora_packaging_src}/man/velmora.6 ${velmora_packaging_out}/velmora.6)
velmora_gzip_configured(${velmora_packaging_src}/man/velmora-server.8 ${velmora_packaging_out}/velmora-server.8)
foreach(PACKAGE velmora velmora-server)
  velmora_gzip_configured(${velmora_packaging_src}/debian/changelog.in ${velmora_packaging_out}/${PACKAGE}/changelog)
endforeach()
add_custom_target(velmora_install_files ALL DEPENDS ${velmora_icon_stamp} ${velmora_gz_outputs})

configure_file(${velmora_packaging_src}/velmora.desktop.in ${velmora_packaging_out}/${VELMORA_APP_ID}.desktop @ONLY)
configure_file(${velmora_packaging_src}/velmora.metainfo.xml.in
               ${velmora_packaging_out}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
# The game's copyright names the fonts it carries; the service carries none.
file(READ ${velmora_packaging_src}/debian/copyright-fonts velmora_font_copyright)
configure_file(${velmora_packaging_src}/debian/copyright.in ${velmora_packaging_out}/velmora-server/copyright @ONLY)
file(READ ${velmora_packaging_out}/velmora-server/copyright velmora_copyright)
file(WRITE ${velmora_packaging_out}/velmora/copyright "${velmora_copyright}${velmora_font_copyright}")

# ---- the game --------------------------------------------------------------
set(velmora_datadir ${CMAKE_INSTALL_DATADIR}/velmora)
# Debian keeps games in /usr/games, so an install under /usr puts the game there (its files
# are still ../share/velmora from it); any other prefix gets bin/. Decided at install time
# for the same reason as the service's paths below.
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(velmora_game_bindir games)
  else()
    set(velmora_game_bindir ${CMAKE_INSTALL_BINDIR})
  endif()
" COMPONENT game)
install(TARGETS velmora RUNTIME DESTINATION "\${velmora_game_bindir}" COMPONENT game)
# The generated tree, fonts and their licence included; res.stamp and friends stay behind.
install(DIRECTORY ${VELMORA_RES_DIR}/ DESTINATION ${velmora_datadir} COMPONENT game
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${velmora_packaging_out}/${VELMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${velmora_packaging_out}/${VELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${velmora_icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${velmora_packaging_out}/velmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${velmora_packaging_out}/velmora/copyright ${velmora_packaging_out}/velmora/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora COMPONENT game)

# ---- the game service ------------------------------------------------------
if(TARGET velmora-server)
  install(TARGETS velmora-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
  install(FILES ${velmora_packaging_out}/velmora-server.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
          COMPONENT server)
  install(FILES ${velmora_packaging_out}/velmora-server/copyright
                ${velmora_packaging_out}/velmora-server/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora-server COMPONENT server)
  install(FILES ${velmora_packaging_src}/velmora-server.sysusers DESTINATION lib/sysusers.d
          RENAME velmora-server.conf COMPONENT server)
  # The unit and the config file name paths under the prefix chosen at install time (the
  # packages install into /usr while this tree may be configured for /usr/local), so they
  # are written then. /etc belongs to a /usr install, as GNUInstallDirs has it.
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(velmora_etc /etc/velmora)
    else()
      set(velmora_etc \"\${CMAKE_INSTALL_PREFIX}/etc/velmora\")
    endif()
    set(VELMORA_SERVER_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velmora-server\")
    set(VELMORA_SERVER_CONFIG \"\${velmora_etc}/velmora-server.conf\")
    configure_file(\"${velmora_packaging_src}/systemd/velmora-server.service.in\"
                   \"${velmora_packaging_out}/install/velmora-server.service\" @ONLY)
    file(INSTALL \"${velmora_packaging_out}/install/velmora-server.service\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
    file(INSTALL \"${velmora_packaging_src}/velmora-server.conf\" DESTINATION \"\${velmora_etc}\")
  " COMPONENT server)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/packaging.cmake)

# ---- the packages as a user and an operator get them -------------------------
# Packaging a sanitizer build would ship the sanitizers, so only the release tree runs this.
if(VELMORA_BUILD_TESTS AND NOT VELMORA_SANITIZE AND TARGET velmora-server)
  set(velmora_package_test ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh)
  add_test(NAME package.build COMMAND bash ${velmora_package_test} ${CMAKE_BINARY_DIR} build)
  set_tests_properties(package.build PROPERTIES FIXTURES_SETUP velmora_packages TIMEOUT 300 SKIP_RETURN_CODE 77)
  foreach(step game server lint unit)
    add_test(NAME package.${step} COMMAND bash ${velmora_package_test} ${CMAKE_BINARY_DIR} ${step})
    set_tests_properties(package.${step} PROPERTIES FIXTURES_REQUIRED velmora_packages TIMEOUT 120
                         SKIP_RETURN_CODE 77)
  endforeach()
endif()
