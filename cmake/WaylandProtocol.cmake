# wayland_protocol(VARIABLE NAME XML): generates NAME-client-protocol.h and
# NAME-protocol.c from a protocol description with wayland-scanner, in the
# current binary folder's protocols/, and appends both to VARIABLE.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
function(wayland_protocol variable name xml)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  # The scanner's glue declares more than one program uses.
  set_source_files_properties(${out}/${name}-protocol.c PROPERTIES COMPILE_OPTIONS "-w")
  set(${variable} ${${variable}} ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c PARENT_SCOPE)
endfunction()
