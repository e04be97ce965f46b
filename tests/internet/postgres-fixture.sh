#!/usr/bin/env bash
# postgres-fixture.sh start STATE_DIR [WATCH_PID] | stop STATE_DIR
#
# A PostgreSQL server of the tests' own: initdb into a fresh temporary folder as an unprivileged user,
# listening on a private Unix socket and on 127.0.0.1 at a free port (password login only there).
# "start" writes STATE_DIR/uri (a libpq URI for the database "postgres" as its superuser) and
# STATE_DIR/socket; a watchdog stops the server once WATCH_PID (by default the caller, which is ctest
# when ctest runs this as its fixture) is gone, so an interrupted run leaves nothing behind. Where
# Debian's postgresql package is missing, "start" writes STATE_DIR/unavailable with the reason and
# exits 0: the tests then skip and say why. "stop" stops the server and removes its folder.
set -euo pipefail

command=${1:-}
state=${2:-}
[ -n "$command" ] && [ -n "$state" ] || {
    echo "usage: $0 start STATE_DIR [WATCH_PID] | stop STATE_DIR" >&2
    exit 2
}

stop_server() {
    [ -f "$state/data-dir" ] || return 0
    local data
    data=$(cat "$state/data-dir")
    # The watchdog itself ends up here too, as this same process.
    if [ -f "$state/watchdog-pid" ] && [ "$(cat "$state/watchdog-pid")" != $$ ]; then
        kill "$(cat "$state/watchdog-pid")" 2>/dev/null || true
    fi
    if [ -f "$data/pgdata/postmaster.pid" ]; then
        as_owner "$(cat "$state/bin-dir")/pg_ctl" -D "$data/pgdata" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$data"
    rm -f "$state/data-dir" "$state/watchdog-pid" "$state/uri" "$state/socket" "$state/bin-dir"
}

# initdb and postgres refuse to run as root: as root, the server runs as nobody.
as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

case "$command" in
stop)
    stop_server
    rm -f "$state/unavailable"
    exit 0
    ;;
start) ;;
*)
    echo "$0: unknown command $command" >&2
    exit 2
    ;;
esac

mkdir -p "$state"
# Whatever an earlier, interrupted run left here goes first.
stop_server
rm -f "$state/unavailable"

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "Debian's postgresql package is not installed (no /usr/lib/postgresql/*/bin/initdb)" >"$state/unavailable"
    echo "postgres-fixture: $(cat "$state/unavailable"); the PostgreSQL tests will be skipped"
    exit 0
fi
echo "$bin" >"$state/bin-dir"

data=$(mktemp -d "${TMPDIR:-/tmp}/karvel-test-postgres.XXXXXX")
echo "$data" >"$state/data-dir"
chmod 0711 "$data"
mkdir -m 0700 "$data/pgdata" "$data/socket"
[ "$(id -u)" -eq 0 ] && chown nobody "$data/pgdata" "$data/socket"
password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
printf '%s\n' "$password" >"$data/password"
chmod 0644 "$data/password"  # read by initdb as the server's user, then removed
as_owner "$bin/initdb" -D "$data/pgdata" -U karvel_test --pwfile="$data/password" -E UTF8 --locale=C \
    --auth-local=trust --auth-host=scram-sha-256 --no-sync >"$data/initdb.log" 2>&1 || {
    echo "postgres-fixture: initdb failed:" >&2
    cat "$data/initdb.log" >&2
    exit 1
}
rm -f "$data/password"

# A throwaway server: nothing it writes has to survive a crash.
started=
for attempt in $(seq 1 20); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    ss -Hltn "sport = :$port" 2>/dev/null | grep -q . && continue
    if as_owner "$bin/pg_ctl" -D "$data/pgdata" -l "$data/pgdata/server.log" -w -t 30 \
        -o "-p $port -k $data/socket -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c shared_buffers=64MB" \
        start >/dev/null 2>&1; then
        started=1
        break
    fi
done
if [ -z "$started" ]; then
    echo "postgres-fixture: the server did not start:" >&2
    tail -n 20 "$data/pgdata/server.log" >&2 || true
    stop_server
    exit 1
fi

printf '%s\n' "$data/socket" >"$state/socket"
umask 077
printf 'postgresql://karvel_test:%s@127.0.0.1:%s/postgres\n' "$password" "$port" >"$state/uri"

watch=${3:-$PPID}
# Detached from the caller's output, so that ctest does not wait for it.
setsid bash -c '
    while kill -0 "$1" 2>/dev/null && [ -f "$2/uri" ]; do sleep 1; done
    [ -f "$2/uri" ] && exec "$0" stop "$2"
' "$(readlink -f "$0")" "$watch" "$state" </dev/null >/dev/null 2>&1 &
echo $! >"$state/watchdog-pid"
echo "postgres-fixture: PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port and $data/socket"
