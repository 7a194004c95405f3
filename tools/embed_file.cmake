# Writes a C++ source holding a file's bytes:
#   cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DNAME=kName -P tools/embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
    "// Generated from ${INPUT}.\n"
    "extern const unsigned char ${NAME}[] = {\n${bytes}\n};\n"
    "extern const unsigned long ${NAME}Size = ${size};\n")
