# Test programs select Qt's offscreen platform themselves. A shared Qt loads it as a plugin; a
# static one (the Windows build's) links in only its default platform, so the test program
# must carry offscreen itself.
function(drill_offscreen_platform target)
    get_target_property(qt_type Qt6::Core TYPE)
    if(qt_type STREQUAL STATIC_LIBRARY)
        qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
    endif()
endfunction()
