# The copyright line of LICENSE and its holder, which the Windows resources and the notices of
# the packages name.
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" SOROBINA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT SOROBINA_COPYRIGHT MATCHES "^Copyright \\(c\\) [0-9, -]+ (.+)$")
  message(FATAL_ERROR "LICENSE names no copyright holder")
endif()
set(SOROBINA_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
