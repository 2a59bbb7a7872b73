# velm_add_applet_image(<target> <image-source> <AppletName>)
#
# Embeds a hardware-applet image source (text format of FORMAT.md beside
# this file) into <target> as velmAppletImage / velmAppletImageSize (declared
# in velm/applet_image.h), and copies the same bytes to <AppletName>.hap
# beside the target's file. The bytes are turned into C by CMake itself, so
# no program of the build has to run on the build machine.
set(VELM_IMAGE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedImage.cmake CACHE INTERNAL "")

function(velm_add_applet_image target source appletName)
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_image/${appletName}_image.c)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DIMAGE=${source} -DOUTPUT=${generated} -P ${VELM_IMAGE_EMBED_SCRIPT}
    DEPENDS ${source} ${VELM_IMAGE_EMBED_SCRIPT}
    COMMENT "Embedding the hardware-applet image ${appletName}"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} $<TARGET_FILE_DIR:${target}>/${appletName}.hap
    VERBATIM)
endfunction()
