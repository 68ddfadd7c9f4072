# What makes Infero a desktop program like any other once installed: the
# desktop entry, the model file's MIME type, the icons, the AppStream
# metadata and the manual pages. Paths are relative to the prefix, so the
# same layout serves `cmake --install` under any prefix and the .deb.
include(GNUInstallDirs)

set(INFERO_LINUX_FILES ${CMAKE_CURRENT_SOURCE_DIR}/resources/linux)
set(INFERO_APP_ID org.infero.Infero)
set(INFERO_MODEL_ICON application-x-infero-model)

function(infero_install_manual name)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/resources/man/${name}.1 ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.1
                 @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

if(TARGET infero-cli)
  infero_install_manual(infero-cli)
endif()

if(TARGET infero)
  infero_install_manual(infero)
  install(FILES ${INFERO_LINUX_FILES}/${INFERO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${INFERO_LINUX_FILES}/${INFERO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${INFERO_LINUX_FILES}/${INFERO_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${INFERO_LINUX_FILES}/icons/${INFERO_APP_ID}.svg DESTINATION ${icons}/scalable/apps)
  install(FILES ${INFERO_LINUX_FILES}/icons/${INFERO_MODEL_ICON}.svg DESTINATION ${icons}/scalable/mimetypes)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${INFERO_LINUX_FILES}/icons/${INFERO_APP_ID}-${size}.png
            DESTINATION ${icons}/${size}x${size}/apps RENAME ${INFERO_APP_ID}.png)
    install(FILES ${INFERO_LINUX_FILES}/icons/${INFERO_MODEL_ICON}-${size}.png
            DESTINATION ${icons}/${size}x${size}/mimetypes RENAME ${INFERO_MODEL_ICON}.png)
  endforeach()
endif()

# `cpack -G DEB` in the build folder: the package's dependencies come from
# the shared libraries the programs link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME infero)
set(CPACK_PACKAGE_VENDOR "Infero")
set(CPACK_PACKAGE_CONTACT "Infero developers <infero@infero.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rule-based expert-system shell")
set(CPACK_PACKAGE_DESCRIPTION
    "Infero builds rule-based knowledge bases (a context, decisions, questions with their answers, and rules IF condition THEN decision) and consults them by backward chaining, asking as few questions as it can and explaining why at every step. infero-cli compiles, lists, exports and consults the same models from a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
