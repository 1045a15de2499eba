# cmake -DIN=file -DOUT=source.cpp -DNAME=symbol -P EmbedBytes.cmake: a C++ source
# holding the file's bytes as `NAME` and their count as `NAMESize`.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUT}.new "// Made by cmake/EmbedBytes.cmake from ${IN}.\n#include <cstddef>\n\n"
  "extern const unsigned char ${NAME}[] = {\n    ${bytes}\n};\nextern const std::size_t ${NAME}Size = ${size};\n")
file(RENAME ${OUT}.new ${OUT})
