# The Debian source package of an installed file, which the notices of the packages name:
# "<name> <version>" in <prefix>_SOURCE, "<name>=<version>" (for apt-get source) in
# <prefix>_SOURCE_ARG, "<name>/<version>" (for snapshot.debian.org) in <prefix>_SOURCE_PATH,
# the version alone in <prefix>_SOURCE_VERSION, and the binary package's version in
# <prefix>_PACKAGE_VERSION.
function(sorobina_debian_source file prefix)
  execute_process(COMMAND dpkg-query -S "${file}" OUTPUT_VARIABLE owner
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package}\n\${source:Version}\n\${Version}"
                          "${package}"
                  OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" fields "${fields}")
  list(GET fields 0 name)
  list(GET fields 1 version)
  list(GET fields 2 package_version)
  set(${prefix}_SOURCE "${name} ${version}" PARENT_SCOPE)
  set(${prefix}_SOURCE_ARG "${name}=${version}" PARENT_SCOPE)
  set(${prefix}_SOURCE_PATH "${name}/${version}" PARENT_SCOPE)
  set(${prefix}_SOURCE_VERSION "${version}" PARENT_SCOPE)
  set(${prefix}_PACKAGE_VERSION "${package_version}" PARENT_SCOPE)
endfunction()
