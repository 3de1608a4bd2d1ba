# A field named like a C library macro (errno) gives generated code that the macro
# breaks: the bare accessor errno() and the parameter of set_allocated_errno(). Rename
# both to errno_value; the schema name, number and type stay. Comments ("errno = 1;")
# and the prefixed accessors (set_errno, mutable_errno, ...) keep their names.
file(READ "${HEADER}" text)
string(REGEX REPLACE "([^A-Za-z0-9_.])errno([^A-Za-z0-9_ =]| [^=])" "\\1errno_value\\2" renamed "${text}")
if(NOT renamed STREQUAL text)
  file(WRITE "${HEADER}" "${renamed}")
endif()
