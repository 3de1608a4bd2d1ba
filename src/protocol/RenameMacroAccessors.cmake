# A field named like a C library macro (errno) gives a generated accessor that the
# macro breaks. Rename the bare accessor; the schema name, number and type stay.
file(READ "${HEADER}" text)
string(REGEX REPLACE "([^A-Za-z0-9_])errno\\(" "\\1errno_value(" renamed "${text}")
if(NOT renamed STREQUAL text)
  file(WRITE "${HEADER}" "${renamed}")
endif()
