# Writes a C++ source holding the text of IN as the array NAME: cmake -DIN= -DOUT= -DNAME= -P
file(READ "${IN}" text)
file(WRITE "${OUT}.tmp" "// Generated from ${IN}.\nextern const char ${NAME}[];\nconst char ${NAME}[] = R\"EMBEDDED(${text})EMBEDDED\";\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
