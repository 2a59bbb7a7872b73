# cmake -DIMAGE=<image source> -DOUTPUT=<C file> -P EmbedImage.cmake
# Writes the image's bytes, unchanged, as the C array velmAppletImage.
file(READ ${IMAGE} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  set(bytes "0")
else()
  # Sixteen bytes per line keep the file readable in a diff.
  set(bytes "")
  set(offset 0)
  while(offset LESS digits)
    string(SUBSTRING "${hex}" ${offset} 32 line)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," line "${line}")
    string(APPEND bytes "${line}\n  ")
    math(EXPR offset "${offset} + 32")
  endwhile()
endif()
get_filename_component(name ${IMAGE} NAME)
file(WRITE ${OUTPUT}
"/* Generated from ${name}; edit the image source, not this file. */
#include <stdint.h>

const unsigned char velmAppletImage[] = {
  ${bytes}
};
const uint64_t velmAppletImageSize = ${size}u;
")
