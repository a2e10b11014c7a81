# Writes the renotation table as a C++ byte array: cmake -DIN=real.dat -DOUT=table.cpp -P embed_table.cmake
file(READ ${IN} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT}.tmp
  "// Generated from real.dat by embed_table.cmake.\n"
  "#include \"tools/munsell_pages/munsell_pages.h\"\n"
  "namespace tools {\nnamespace {\nconstexpr char kTable[] = {${bytes}};\n}  // namespace\n"
  "std::string_view EmbeddedRenotationTable() { return {kTable, sizeof kTable}; }\n}  // namespace tools\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
