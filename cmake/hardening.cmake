# The hardening that Debian builds its packages with: position-independent executables, a
# read-only relocation table bound at start-up, stack protection, and checked string and memory
# functions where the build optimises (the checks need it).
if(UNIX AND NOT APPLE)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong
                      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
