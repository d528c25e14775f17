# The deliverables, one line each:
#   name       the program's name on Linux, and its target
#   dos        its file name on DOS (8.3, without .COM)
#   stem       its table and main file: editions/<stem>.cpp, editions/main/<stem>.cpp
#   table      the table's name in C++ (editions::<table>)
#   a, b       the capacities of its drives A: and B: in KB; 0: no drive B:
#
# The build, the launcher, ./run, tools/dosbox-run and the tests all take the editions from
# here. ./run reads this file before anything is configured (tools/edition-list): keep one
# edition to a line, its six fields between blanks, and the list's own parentheses on lines
# of their own.
include_guard(GLOBAL)

#   name                  dos       stem      table               a     b
set(EDITION_TABLE
  keltro                  KELTRO    keltro    keltro              1200  1440
  tolmera                 TOLMERA   tolmera   tolmera             1200  1440
  varnisk                 VARNISK   varnisk   varnisk             1440  1200
  pyrdex                  PYRDEX    pyrdex    pyrdex              1440  0
  keltro-classic-a35      KELTA35   classa35  keltroClassicA35    1440  1200
  keltro-classic-a525     KELT525   clas525   keltroClassicA525   1200  1440
)

# From the table: EDITIONS, the names in order, and for each <name> of them
#   EDITION_DOS_<name>  EDITION_STEM_<name>  EDITION_TABLE_<name>  EDITION_KB_A_<name>
#   EDITION_KB_B_<name>
# and EDITION_PAIRS, "keltro=KELTRO tolmera=TOLMERA ...", which the test scripts are handed as
# KELTRO_EDITIONS.
# A malformed line stops the configuration rather than leaving an edition out.
set(EDITIONS)
set(EDITION_PAIRS)
set(_dos_names)
set(_fields 6)  # name, DOS name, stem, table, KB A:, KB B:
list(LENGTH EDITION_TABLE _length)
math(EXPR _rest "${_length} % ${_fields}")
if(_length EQUAL 0 OR NOT _rest EQUAL 0)
  message(FATAL_ERROR "cmake/editions.cmake: ${_length} fields in EDITION_TABLE, not ${_fields} to an edition")
endif()
math(EXPR _last "${_length} - 1")
foreach(_i RANGE 0 ${_last} ${_fields})
  list(SUBLIST EDITION_TABLE ${_i} ${_fields} _row)
  list(GET _row 0 _name)
  list(GET _row 1 _dos)
  list(GET _row 2 _stem)
  list(GET _row 3 _table)
  list(GET _row 4 _a)
  list(GET _row 5 _b)
  string(LENGTH "${_dos}" _dos_length)
  if(NOT _name MATCHES "^[a-z][a-z0-9-]*$" OR NOT _dos MATCHES "^[A-Z][A-Z0-9]*$" OR _dos_length GREATER 8
     OR NOT _stem MATCHES "^[a-z0-9_]+$" OR NOT _table MATCHES "^[a-zA-Z][a-zA-Z0-9]*$"
     OR NOT _a MATCHES "^[1-9][0-9]*$" OR NOT _b MATCHES "^(0|[1-9][0-9]*)$")
    message(FATAL_ERROR "cmake/editions.cmake: the line '${_row}' is not name, DOS name, stem, table, KB A:, KB B:")
  endif()
  if(_name IN_LIST EDITIONS OR _dos IN_LIST _dos_names)
    message(FATAL_ERROR "cmake/editions.cmake: ${_name} or ${_dos} stands twice")
  endif()
  list(APPEND _dos_names ${_dos})
  list(APPEND EDITIONS ${_name})
  set(EDITION_DOS_${_name} ${_dos})
  set(EDITION_STEM_${_name} ${_stem})
  set(EDITION_TABLE_${_name} ${_table})
  set(EDITION_KB_A_${_name} ${_a})
  set(EDITION_KB_B_${_name} ${_b})
  string(APPEND EDITION_PAIRS " ${_name}=${_dos}")
endforeach()
string(STRIP "${EDITION_PAIRS}" EDITION_PAIRS)
