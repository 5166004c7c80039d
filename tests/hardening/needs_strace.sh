# For sourcing by the crash tests, which trace their child's system calls: exits with 77
# (skipped), saying why, when strace is missing or cannot trace processes here.
if ! command -v strace >/dev/null 2>&1; then
  echo "strace is not installed (Debian package strace): skipped"
  exit 77
fi
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace processes here: skipped"
  exit 77
fi
