# After the two links of a DOS program: fail on any undefined or weak symbol, cut the binary
# out of the ELF file and report its file size and resident size.
#   -DNM -DOBJCOPY -DOBJDUMP -DWHOLE (link without garbage collection) -DELF -DOUT -DREPORT -DMARGIN
foreach(elf IN ITEMS "${WHOLE}" "${ELF}")
  execute_process(COMMAND ${NM} ${elf} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${elf}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(bad)
  foreach(line IN LISTS lines)
    # Undefined (U), weak undefined (w, v): ld resolves a weak one to 0 without a word.
    if(line MATCHES "^ *[Uwv] (.+)$")
      list(APPEND bad ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(bad)
    list(JOIN bad "\n  " text)
    message(FATAL_ERROR "${elf}: undefined or weak symbols (a hosted construct in freestanding code?):\n  ${text}")
  endif()
endforeach()

# Without a frame pointer, locals are addressed through ESP. An asm statement that pushes a
# segment register and then reads an operand GCC placed on the stack reads it from where the
# push has moved ESP, not where GCC meant: GCC itself never pushes a segment register, so any
# ESP-relative operand between such a push and its pop is that fault.
execute_process(COMMAND ${OBJDUMP} -d -m i8086 --no-show-raw-insn ${ELF} OUTPUT_VARIABLE code RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${ELF}")
endif()
string(REPLACE "\n" ";" lines "${code}")
set(pushed "")
set(bad)
foreach(line IN LISTS lines)
  if(line MATCHES "\tpush +%([cdefgs]s)$")
    set(pushed ${CMAKE_MATCH_1})
    set(since 0)
  elseif(pushed)
    if(line MATCHES "\tpop +%${pushed}$" OR since GREATER 16)
      set(pushed "")
    elseif(line MATCHES "\\(%esp")
      list(APPEND bad "${line}")
    endif()
    math(EXPR since "${since} + 1")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "${ELF}: a stack operand read after a push of a segment register (give the asm operand "
    "an \"r\" constraint, not \"rm\"):\n  ${text}")
endif()

execute_process(COMMAND ${OBJCOPY} -O binary -j .text -j .rodata -j .init_array -j .data ${ELF} ${OUT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy failed on ${ELF}")
endif()

execute_process(COMMAND ${NM} ${ELF} OUTPUT_VARIABLE symbols)
foreach(sym __shrink_paras __stack_bottom __stack_top __bss_end __image_end)
  if(symbols MATCHES "([0-9a-f]+) [A-Za-z] ${sym}\n")
    math(EXPR ${sym} "0x${CMAKE_MATCH_1}")
  else()
    set(${sym} 0)
  endif()
endforeach()
file(SIZE ${OUT} file_size)
math(EXPR resident "${__shrink_paras} * 16 + 4000")
math(EXPR stack "${__stack_top} - ((${__bss_end} + 15) / 16 * 16)")
get_filename_component(name ${OUT} NAME)
math(EXPR file_kib10 "${file_size} * 10 / 1024")
math(EXPR resident_kib10 "${resident} * 10 / 1024")
string(REGEX REPLACE "([0-9])$" ".\\1" file_kib "${file_kib10}")
string(REGEX REPLACE "([0-9])$" ".\\1" resident_kib "${resident_kib10}")
message(NOTICE "${name}: file ${file_size} bytes (${file_kib} KiB), resident ${resident} bytes "
  "(${resident_kib} KiB: ${__shrink_paras} paragraphs kept by the shrink + the 4000-byte saved screen), "
  "stack ${stack} bytes")
# The stack's place in the segment and the margin its deepest measured use must stay clear of,
# for the DOSBox cases' check.
file(WRITE ${REPORT} "file=${file_size}\nshrink_paras=${__shrink_paras}\nresident=${resident}\nstack=${stack}\n"
  "stack_bottom=${__stack_bottom}\nstack_top=${__stack_top}\nstack_margin=${MARGIN}\n")
