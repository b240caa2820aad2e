# What a distribution asks of the package beyond the program: AppStream metainfo for the software
# centres, the manual page, the changelog and the lintian overrides, each compressed the way Debian
# wants (gzip -9n: no name or time stamp, so that rebuilds are identical).
set(SOUSUO_SCREENSHOT_URL "https://raw.githubusercontent.com/sousuo-desktop/sousuo/main/docs/strip.png"
    CACHE STRING "Address of the screenshot that the metainfo shows")
set(distribution_dir ${CMAKE_CURRENT_BINARY_DIR}/distribution)
file(MAKE_DIRECTORY ${distribution_dir})

configure_file(sousuo.metainfo.xml.in ${distribution_dir}/${SOUSUO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${distribution_dir}/${SOUSUO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

find_program(GZIP_PROGRAM gzip REQUIRED)
function(sousuo_install_gzipped source destination name)
  execute_process(COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/${source}
                  OUTPUT_FILE ${distribution_dir}/${name} COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  install(FILES ${distribution_dir}/${name} DESTINATION ${destination})
endfunction()
sousuo_install_gzipped(sousuo.1 ${CMAKE_INSTALL_MANDIR}/man1 sousuo.1.gz)
# A native package: its changelog is changelog.gz.
sousuo_install_gzipped(changelog ${CMAKE_INSTALL_DOCDIR} changelog.gz)
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME sousuo)
