# The loopback content server that a package for the default content address brings along: the
# files of content/, a small static server for them (python3, standard library) and the systemd
# user units that start it on the first connection, in every user's session. A package built for
# an operator's content server installs none of it. Included from packaging/CMakeLists.txt before
# CPack, so the Depends line below reaches the package.
if(NOT SOUSUO_CONTENT_BASE_URL STREQUAL "http://${SOUSUO_LOCAL_CONTENT_ADDRESS}")
  return()
endif()

set(content_server_dir ${CMAKE_INSTALL_LIBEXECDIR}/sousuo)
set(content_dir ${CMAKE_INSTALL_DATADIR}/sousuo/content)
set(user_unit_dir lib/systemd/user)
# The server finds the content from its own folder, so an unpacked tree serves its own files.
file(RELATIVE_PATH SOUSUO_CONTENT_RELATIVE ${CMAKE_INSTALL_PREFIX}/${content_server_dir}
     ${CMAKE_INSTALL_PREFIX}/${content_dir})
set(SOUSUO_CONTENT_SERVER_PATH ${CMAKE_INSTALL_PREFIX}/${content_server_dir}/sousuo-content-server)

set(generated ${CMAKE_CURRENT_BINARY_DIR}/content-server)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sousuo-content-server.in
               ${generated}/sousuo-content-server @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sousuo-content.socket.in
               ${generated}/sousuo-content.socket @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sousuo-content.service.in
               ${generated}/sousuo-content.service @ONLY)
# Enabled for every user the way the distribution's own user sockets are: a link in the user
# manager's sockets.target.wants under /usr.
file(MAKE_DIRECTORY ${generated}/sockets.target.wants)
file(CREATE_LINK ../sousuo-content.socket ${generated}/sockets.target.wants/sousuo-content.socket
     SYMBOLIC)

install(PROGRAMS ${generated}/sousuo-content-server DESTINATION ${content_server_dir}
        COMPONENT content-server)
install(FILES ${generated}/sousuo-content.socket ${generated}/sousuo-content.service
        DESTINATION ${user_unit_dir} COMPONENT content-server)
install(FILES ${generated}/sockets.target.wants/sousuo-content.socket
        DESTINATION ${user_unit_dir}/sockets.target.wants COMPONENT content-server)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${content_dir}
        COMPONENT content-server FILES_MATCHING PATTERN "*.html" PATTERN "*.jpg" PATTERN "*.txt")

set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
# One script for both ends: it acts on the maintainer-script argument.
foreach(script postinst prerm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/session-units.sh ${generated}/${script} COPYONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${generated}/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
