# The DOS target: every edition as a real DOS program (.COM, tiny model), built by Debian's
# g++ with -m16 -ffreestanding and linked by ld with a linker script of our own.
#
# The dos preset includes this file at project() (CMAKE_PROJECT_INCLUDE). The programs are
# made at the end of the top directory, once console/, system/, engine/ and editions/ have
# declared their libraries: the DOS build compiles exactly those libraries' sources, with the
# DOS flags, so it is also the guard that keeps the portable code freestanding. Each program
# is linked twice: once whole (no garbage collection, no link-time optimisation), so that an
# undefined symbol anywhere in the portable code fails the build even in a function nothing
# calls yet, and once optimised as one whole program for the program itself; both are checked
# for undefined and weak symbols.
#
# The program link optimises across files (-flto): the edition's table is a constant the
# optimiser sees through, so what no job of the table can reach (the reformat menu and the
# checks in the classic editions, the transitions in every edition but keltro) is never
# compiled into the program, and the calls that remain are specialised for that one table.
# The objects carry ordinary code as well (-ffat-lto-objects) for the whole link.
include_guard(GLOBAL)

# The stack of each program, in bytes, sized from its measured use. Every DOSBox case that runs
# a program reads how deep its stack went (RUNNER paints the memory first, tests/e2e/dos) and
# fails when a run reaches into the margin: the room kept for what no DOSBox run shows, the
# hardware interrupt handlers and the resident programs chained to them, which run on whatever
# stack is current, and DOS and the BIOS, which push the caller's registers and do part of
# their work on the caller's stack. 2 KiB is the usual allowance for those. The deepest case
# measured, a critical error in the system job's program search (the command line expanded on
# the stack, the search, then the critical-error handler), used 2,050 bytes; the rest, about
# 1 KiB, is room for the code still to come.
set(DOS_STACK_SIZE 5120)
set(DOS_STACK_MARGIN 2048)
find_program(DOS_AS as REQUIRED)
find_program(DOS_LD ld REQUIRED)
find_program(DOS_OBJCOPY objcopy REQUIRED)
find_program(DOS_OBJDUMP objdump REQUIRED)
find_program(DOS_NM nm REQUIRED)
find_program(DOS_MFORMAT mformat REQUIRED)
find_program(DOS_MCOPY mcopy REQUIRED)
find_program(DOS_NASM nasm REQUIRED)

set(DOS_SOURCE ${CMAKE_SOURCE_DIR}/platform/dos)
set(DOS_DOUBLES_SOURCE ${CMAKE_SOURCE_DIR}/tests/e2e/dos/doubles)
set(DOS_OUT ${CMAKE_BINARY_DIR})

set(DOS_CXX_FLAGS
  -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-pie
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
  -fno-threadsafe-statics -ffunction-sections -fdata-sections
  -mregparm=3 -mpreferred-stack-boundary=2 -malign-data=abi
  # The callee pops the arguments past the three in registers: one "ret n" instead of a stack
  # adjustment after every call. Nothing outside the build calls in: the assembly pieces take
  # at most two arguments, all in registers.
  -mrtd
  # Locals through ESP, EBP one more register: about 6 % of the code. An inline asm operand
  # that is read after a push of the asm's own must therefore be a register ("r", never "rm":
  # a memory operand may be addressed through ESP, which the push has moved); dos-finish.cmake
  # fails a program where that happens.
  -fomit-frame-pointer
  # Texts stored coded (console/coded.hpp): they are most of a program's constant data.
  -DCONSOLE_CODED_TEXTS)
# -Oz: -Os plus the shorter instruction forms (push/pop of small constants and the like).
set(DOS_OPTIMISE -Oz)
set(DOS_LTO_FLAGS -flto=auto -ffat-lto-objects)

# The deliverables and their program names (EDITION_DOS_<edition>, 8.3).
include(${CMAKE_CURRENT_LIST_DIR}/editions.cmake)

function(dos_object_library name)
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${ARGN})
  target_compile_options(${name} PRIVATE ${DOS_CXX_FLAGS} ${DOS_OPTIMISE} ${DOS_LTO_FLAGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_include_directories(${name} SYSTEM PRIVATE ${DOS_SOURCE}/sysinc)
endfunction()

function(dos_assemble out source)
  add_custom_command(OUTPUT ${out}
    COMMAND ${DOS_AS} --32 -o ${out} ${source}
    DEPENDS ${source} VERBATIM)
endfunction()

# The .cpp sources of a library target of the tree, as absolute paths.
function(dos_sources_of target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(result)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir})
      list(APPEND result ${s})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# dos_program(NAME file OUTPUT dir [STACK bytes] OBJECTS asm objects... LIBRARIES object libraries...)
function(dos_program)
  cmake_parse_arguments(P "" "NAME;OUTPUT;STACK" "OBJECTS;LIBRARIES" ${ARGN})
  if(NOT P_STACK)
    # The test programs keep a roomy stack: nothing measures theirs.
    set(P_STACK 8192)
  endif()
  set(base ${P_OUTPUT}/${P_NAME})
  set(objects ${P_OBJECTS})
  foreach(lib IN LISTS P_LIBRARIES)
    list(APPEND objects $<TARGET_OBJECTS:${lib}>)
  endforeach()
  set(ld_common -m elf_i386 -T ${DOS_SOURCE}/com.ld --no-undefined --no-warn-rwx-segments
    -nostdlib --defsym=STACK_SIZE=${P_STACK})
  # The optimised link goes through the compiler driver, which runs the link-time optimiser
  # with the compile flags and hands its output to ld.
  list(TRANSFORM ld_common PREPEND "-Wl," OUTPUT_VARIABLE lto_ld)
  add_custom_command(OUTPUT ${base}.COM ${base}.elf ${base}.map ${base}.SIZ
    COMMAND ${CMAKE_COMMAND} -E make_directory ${P_OUTPUT}
    COMMAND ${DOS_LD} ${ld_common} --defsym=DOS_WHOLE_LINK=1 -o ${base}.whole.elf ${objects}
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_CXX_FLAGS} ${DOS_OPTIMISE} -flto=auto -nostdlib -static
      -no-pie ${lto_ld} -Wl,--build-id=none -Wl,--gc-sections -Wl,-Map=${base}.map -o ${base}.elf ${objects}
    COMMAND ${CMAKE_COMMAND} -DNM=${DOS_NM} -DOBJCOPY=${DOS_OBJCOPY} -DOBJDUMP=${DOS_OBJDUMP} -DWHOLE=${base}.whole.elf
      -DELF=${base}.elf -DOUT=${base}.COM -DREPORT=${base}.SIZ -DMARGIN=${DOS_STACK_MARGIN}
      -P ${CMAKE_SOURCE_DIR}/cmake/dos-finish.cmake
    DEPENDS ${P_OBJECTS} ${P_LIBRARIES} ${objects} ${DOS_SOURCE}/com.ld
      ${CMAKE_SOURCE_DIR}/cmake/dos-finish.cmake
    COMMAND_EXPAND_LISTS VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAM_FILES ${base}.COM)
endfunction()

function(dos_build)
  set(obj ${DOS_OUT}/obj)
  file(MAKE_DIRECTORY ${obj})
  dos_assemble(${obj}/crt0.o ${DOS_SOURCE}/crt0.S)
  dos_assemble(${obj}/intr.o ${DOS_SOURCE}/intr.S)
  dos_assemble(${obj}/keydump.o ${DOS_DOUBLES_SOURCE}/keydump.S)
  set(start_objects ${obj}/crt0.o ${obj}/intr.o)

  dos_object_library(dos_runtime ${DOS_SOURCE}/runtime.cpp)
  # Keep the loops of memcpy and friends from being turned back into calls to themselves.
  # Kept out of the link-time optimiser too: the calls GCC itself emits must find them as they
  # are.
  target_compile_options(dos_runtime PRIVATE -fno-builtin -fno-tree-loop-distribute-patterns -fno-lto)
  dos_object_library(dos_platform ${DOS_SOURCE}/terminal.cpp ${DOS_SOURCE}/video.cpp ${DOS_SOURCE}/os.cpp
    ${DOS_SOURCE}/handlers.cpp ${DOS_SOURCE}/exec.cpp)

  # The test programs: FORMAT and COMSPEC doubles (one that scripts exit codes, one that
  # really runs the command line), the runner, the memory eater, the key
  # stuffer, the key-read screen dumper, the trap for what DOSBox does not do.
  set(doubles ${DOS_OUT}/doubles)
  dos_object_library(dos_double ${DOS_DOUBLES_SOURCE}/double.cpp)
  foreach(d fmtdbl cmddbl cmdrun runner eatmem stuff)
    dos_object_library(dos_${d} ${DOS_DOUBLES_SOURCE}/${d}.cpp)
  endforeach()
  dos_program(NAME FORMAT OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_fmtdbl dos_double dos_runtime dos_platform)
  dos_program(NAME CMDDBL OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_cmddbl dos_double dos_runtime dos_platform)
  dos_program(NAME CMDRUN OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_cmdrun dos_double dos_runtime dos_platform)
  dos_program(NAME RUNNER OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_runner dos_runtime dos_platform)
  dos_program(NAME EATMEM OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_eatmem dos_runtime dos_platform)
  dos_program(NAME STUFF OUTPUT ${doubles} OBJECTS ${start_objects}
    LIBRARIES dos_stuff dos_runtime dos_platform)
  dos_program(NAME KEYDUMP OUTPUT ${doubles} OBJECTS ${obj}/keydump.o)
  # The stand-in for real DOS's critical errors, break handling and video BIOS limits.
  add_custom_command(OUTPUT ${doubles}/TRAP.COM
    COMMAND ${CMAKE_COMMAND} -E make_directory ${doubles}
    COMMAND ${DOS_NASM} -f bin -o ${doubles}/TRAP.COM ${DOS_DOUBLES_SOURCE}/trap.asm
    DEPENDS ${DOS_DOUBLES_SOURCE}/trap.asm VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DOS_PROGRAM_FILES ${doubles}/TRAP.COM)

  # The editions, once the libraries they are made of exist in the tree.
  set(editions_built)
  foreach(lib console system_portable engine)
    dos_sources_of(${lib} sources)
    dos_object_library(dos_${lib} ${sources})
    target_compile_options(dos_${lib} PRIVATE ${PORTABLE_WARNINGS})
  endforeach()
  dos_object_library(dos_glue ${DOS_SOURCE}/start.cpp)
  foreach(edition IN LISTS EDITIONS)
    # editions/CMakeLists.txt names each table's library and main file.
    string(REPLACE "-" "_" id ${edition})
    dos_sources_of(${EDITION_LIB_${edition}} sources)
    dos_object_library(dos_edition_${id} ${sources} ${EDITION_MAIN_${edition}})
    # A job carries only the fields of its kind, as in the tables' own build.
    target_compile_options(dos_edition_${id} PRIVATE ${PORTABLE_WARNINGS} -Wno-missing-field-initializers)
    dos_program(NAME ${EDITION_DOS_${edition}} OUTPUT ${DOS_OUT} STACK ${DOS_STACK_SIZE} OBJECTS ${start_objects}
      LIBRARIES dos_edition_${id} dos_glue dos_engine dos_system_portable dos_console
        dos_platform dos_runtime)
    list(APPEND editions_built ${DOS_OUT}/${EDITION_DOS_${edition}}.COM)
  endforeach()

  # The distribution diskette: the programs, the answer file and a README for DOS users.
  set(dist ${DOS_OUT}/dist)
  add_custom_command(OUTPUT ${dist}/README.TXT
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/dist/readme.txt -DOUT=${dist}/README.TXT
      -P ${CMAKE_SOURCE_DIR}/cmake/dos-text.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/readme.txt ${CMAKE_SOURCE_DIR}/cmake/dos-text.cmake VERBATIM)
  set(image ${DOS_OUT}/KELTRO.IMG)
  add_custom_command(OUTPUT ${image}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${image}
    COMMAND ${DOS_MFORMAT} -i ${image} -C -f 1440 -v KELTRO ::
    COMMAND ${DOS_MCOPY} -i ${image} ${editions_built} ${CMAKE_SOURCE_DIR}/dist/KELTRO.DAT
      ${dist}/README.TXT ::
    DEPENDS ${editions_built} ${CMAKE_SOURCE_DIR}/dist/KELTRO.DAT ${dist}/README.TXT VERBATIM)

  get_property(programs GLOBAL PROPERTY DOS_PROGRAM_FILES)
  set(names)
  foreach(edition IN LISTS EDITIONS)
    list(APPEND names ${EDITION_DOS_${edition}})
  endforeach()
  list(JOIN names "|" names)
  add_custom_target(dos_all ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${DOS_OUT} "-DPROGRAMS=${names}"
      -P ${CMAKE_SOURCE_DIR}/cmake/dos-sizes.cmake
    DEPENDS ${programs} ${image} VERBATIM)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dos_build)
