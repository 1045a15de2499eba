# cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=name -DHEADER=include -P EmbedFile.cmake
# Turns a binary file into a C++ array definition.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\nconst unsigned char ${SYMBOL}[${size}] = {\n${bytes}};\n")
