# The documents every Debian package carries: the copyright file, the changelog and the
# manual pages, in /usr/share/doc/<package> and /usr/share/man as Debian lays them out.
find_program(GZIP_PROGRAM gzip REQUIRED)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${DRILL_PACKAGE_NAME})
set(documents_dir ${CMAKE_CURRENT_BINARY_DIR}/documents)

# The licence texts are the repository's own LICENSE files, so the two can never differ.
set(copyright_file ${documents_dir}/copyright)
add_custom_command(
    OUTPUT ${copyright_file}
    COMMAND ${CMAKE_COMMAND} -D HEADER=${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright.in
            -D CODE_LICENSE=${PROJECT_SOURCE_DIR}/LICENSE
            -D ART_LICENSE=${PROJECT_SOURCE_DIR}/assets/LICENSE -D OUTPUT=${copyright_file}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/debian/make_copyright.cmake
    DEPENDS debian/copyright.in debian/make_copyright.cmake ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/assets/LICENSE
    VERBATIM)

# Compressed as Debian wants them: at the highest level, without a time stamp or file name,
# so that the same sources give the same package.
set(compressed_documents)
foreach(document debian/changelog:changelog man/multiplication-drill.1:man1/${DRILL_PACKAGE_NAME}.1
                 man/ru/multiplication-drill.1:ru/man1/${DRILL_PACKAGE_NAME}.1)
    string(REPLACE ":" ";" document ${document})
    list(GET document 0 source)
    list(GET document 1 target)
    set(copy ${documents_dir}/${target})
    add_custom_command(
        OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${copy}
        COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND compressed_documents ${copy}.gz)
endforeach()
add_custom_target(debian_documents ALL DEPENDS ${copyright_file} ${compressed_documents})

install(FILES ${copyright_file} ${documents_dir}/changelog.gz DESTINATION ${doc_dir})
install(FILES ${documents_dir}/man1/${DRILL_PACKAGE_NAME}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${documents_dir}/ru/man1/${DRILL_PACKAGE_NAME}.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)
