# The one-copy lock of a running game, looked at from outside: a probe that took the lock itself
# would make a start find it held. For sourcing from the test scripts (POSIX sh).

# Whether process $1 holds the lock (flock) on file $2, as the system lists its locks.
holds_lock() { # pid file
    local inode
    inode=$(stat -c %i "$2" 2>/dev/null) || return 1
    grep -qE "^[0-9]+: FLOCK +ADVISORY +WRITE +$1 +[0-9a-f]+:[0-9a-f]+:$inode " /proc/locks
}

# Waits up to 30 s until process $1 holds the lock on file $2, which a game takes once it has
# started; false when it did not, or ended first.
wait_for_lock() { # pid file
    local tries=0
    until holds_lock "$1" "$2"; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] && kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
}
