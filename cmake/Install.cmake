# cmake --install: the usual layout under any prefix. The executables find share/tarvo/ from
# bin/ (see ResourceDir), so the installed tree can be moved as a whole.
include(GNUInstallDirs)

set(TARVO_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
set(TARVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/install-files)
set(TARVO_ICON_SIZES 16 24 32 48 64 128 256)

# Icon sizes rendered from the editable SVG source.
set(icon_pngs)
# The source is drawn at 256 x 256.
foreach(size ${TARVO_ICON_SIZES})
  set(png ${TARVO_GENERATED_DIR}/icons/${size}x${size}/${TARVO_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_GENERATED_DIR}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:tarvo_iconraster>
            ${TARVO_DESKTOP_DIR}/${TARVO_APP_ID}.svg ${png} ${size} 256
    DEPENDS ${TARVO_DESKTOP_DIR}/${TARVO_APP_ID}.svg tarvo_iconraster
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()

# Manual pages, compressed as Debian expects (-n: no time stamp, so builds repeat byte for byte).
set(man_pages)
foreach(page tarvo tarvo-convert)
  set(gz ${TARVO_GENERATED_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVO_GENERATED_DIR}/man
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/resources/man/${page}.1 ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/man/${page}.1
    VERBATIM)
  list(APPEND man_pages ${gz})
endforeach()
add_custom_target(tarvo_install_files ALL DEPENDS ${icon_pngs} ${man_pages})

# The completion offers the line numbers of the frame-size list.
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/sizeconfig.txt size_lines)
list(LENGTH size_lines size_count)
math(EXPR last_size "${size_count} - 1")
set(TARVO_FRAME_SIZES "")
foreach(line RANGE ${last_size})
  string(APPEND TARVO_FRAME_SIZES "${line} ")
endforeach()
string(STRIP "${TARVO_FRAME_SIZES}" TARVO_FRAME_SIZES)
configure_file(${CMAKE_SOURCE_DIR}/resources/completion/tarvo-convert.in
               ${TARVO_GENERATED_DIR}/completion/tarvo-convert @ONLY)

install(TARGETS tarvo tarvo-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TARVO_APP_DIR}/Languages ${TARVO_APP_DIR}/skins
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvo)
install(FILES ${TARVO_APP_DIR}/sizeconfig.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvo)
install(FILES ${TARVO_DESKTOP_DIR}/${TARVO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVO_DESKTOP_DIR}/${TARVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARVO_DESKTOP_DIR}/${TARVO_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${TARVO_ICON_SIZES})
  install(FILES ${TARVO_GENERATED_DIR}/icons/${size}x${size}/${TARVO_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARVO_GENERATED_DIR}/completion/tarvo-convert
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
