# Throwaway PostgreSQL clusters for the data-store tests: created in the scratch folder, listening on 127.0.0.1
# on free private ports with a password login, removed with the folder. start_postgres exports
# CHV_TEST_PG_HOST, CHV_TEST_PG_PORT, CHV_TEST_PG_USER, CHV_TEST_PG_PASSWORD and CHV_TEST_PG_DB (a database the
# tests connect to in order to create their own). A second, private cluster serves the outage test, which stops
# and starts its server: CHV_TEST_PG_OUTAGE_PORT, CHV_TEST_PG_OUTAGE_PASSWORD and CHV_TEST_PG_OUTAGE_CONTROL (a
# script taking "stop" or "start"). A primary with a streaming standby on two more ports serves the fail-over
# test: CHV_TEST_PG_FAILOVER_CONTROL (a script taking "build", "stop-primary", "promote" or "stop"; "build" makes
# the pair anew), CHV_TEST_PG_FAILOVER_PORTS (primary and standby, comma-separated) and
# CHV_TEST_PG_FAILOVER_PASSWORD.

chv_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

chv_pg_bindir() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

# Creates and starts the cluster in $CHV_TEST_RUNTIME/NAME; sets chv_pg_port and chv_pg_password.
chv_pg_start_cluster() {
    local name="$1" bindir
    bindir="$(chv_pg_bindir)"
    if [ ! -x "$bindir/initdb" ]; then
        echo "postgres: initdb not found (package postgresql)"
        return 1
    fi
    local dir="$CHV_TEST_RUNTIME/$name"
    mkdir -p "$dir"
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$dir"
        as=(runuser -u postgres --)
    fi
    chv_pg_password="$(python3 -c 'import secrets; print(secrets.token_hex(12))')"
    chv_pg_port="$(chv_free_port)"
    (umask 077 && printf '%s\n' "$chv_pg_password" >"$dir/pwfile")
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/pwfile"
    if ! "${as[@]}" "$bindir/initdb" -D "$dir/data" -U chvtest --pwfile="$dir/pwfile" -A scram-sha-256 \
        -E UTF8 --no-locale >"$dir/initdb.log" 2>&1; then
        echo "postgres: initdb failed, see $dir/initdb.log"
        return 1
    fi
    rm -f "$dir/pwfile"
    # Tests need no durable commits; the benchmark (CHV_PG_DURABLE=1) measures them.
    local options="-c listen_addresses=127.0.0.1 -p $chv_pg_port -k $dir"
    [ "${CHV_PG_DURABLE:-0}" = 1 ] || options="$options -c fsync=off -c full_page_writes=off"
    # The control script stops and starts this cluster again (the outage test uses it).
    cat >"$dir/control" <<CONTROL
#!/usr/bin/env bash
case "\$1" in
    stop) ${as[*]} "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ;;
    start) ${as[*]} "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" start >/dev/null ;;
    *) echo "usage: \$0 stop|start" >&2; exit 2 ;;
esac
CONTROL
    chmod 755 "$dir/control"
    if ! "$dir/control" start; then
        echo "postgres: the server did not start, see $dir/server.log"
        return 1
    fi
}

chv_pg_stop_cluster() {
    local dir="$CHV_TEST_RUNTIME/$1"
    [ -f "$dir/data/postmaster.pid" ] || return 0
    local bindir as=()
    bindir="$(chv_pg_bindir)"
    [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
    "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
}

# Writes the control script of the fail-over pair in $CHV_TEST_RUNTIME/NAME; the pair itself is made by the
# script's "build" (the test does, each time it starts: a promoted standby is a primary from then on).
chv_pg_prepare_pair() {
    local name="$1" bindir
    bindir="$(chv_pg_bindir)"
    if [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_basebackup" ]; then
        echo "postgres: initdb or pg_basebackup not found (package postgresql)"
        return 1
    fi
    local dir="$CHV_TEST_RUNTIME/$name" as=()
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$dir"
        as=(runuser -u postgres --)
    fi
    chv_pg_password="$(python3 -c 'import secrets; print(secrets.token_hex(12))')"
    chv_pg_ports="$(chv_free_port),$(chv_free_port)"
    local primary_port="${chv_pg_ports%,*}" standby_port="${chv_pg_ports#*,}"
    local options="-c listen_addresses=127.0.0.1 -k $dir -c fsync=off"
    cat >"$dir/control" <<CONTROL
#!/usr/bin/env bash
# The fail-over pair: a primary on port $primary_port and its streaming standby on port $standby_port.
set -euo pipefail
run() { ${as[*]} "\$@"; }
stop_cluster() {
    [ -f "$dir/\$1/postmaster.pid" ] || return 0
    run "$bindir/pg_ctl" -D "$dir/\$1" -m "\$2" -w stop >/dev/null
}
case "\${1:-}" in
    build)
        stop_cluster standby immediate || true
        stop_cluster primary immediate || true
        rm -rf "$dir/primary" "$dir/standby"
        (umask 077 && printf '%s\\n' "$chv_pg_password" >"$dir/pwfile")
        [ "\$(id -u)" -ne 0 ] || chown postgres:postgres "$dir/pwfile"
        run "$bindir/initdb" -D "$dir/primary" -U chvtest --pwfile="$dir/pwfile" -A scram-sha-256 -E UTF8 \\
            --no-locale --no-sync >"$dir/initdb.log" 2>&1
        rm -f "$dir/pwfile"
        run "$bindir/pg_ctl" -D "$dir/primary" -l "$dir/primary.log" -w -t 60 -o "$options -p $primary_port" \\
            start >/dev/null
        # -R: the copy starts as a standby that streams from the primary.
        run env PGPASSWORD="$chv_pg_password" "$bindir/pg_basebackup" -h 127.0.0.1 -p $primary_port -U chvtest \\
            -D "$dir/standby" -R -X stream --no-sync >"$dir/basebackup.log" 2>&1
        run "$bindir/pg_ctl" -D "$dir/standby" -l "$dir/standby.log" -w -t 60 -o "$options -p $standby_port" \\
            start >/dev/null
        ;;
    stop-primary) stop_cluster primary fast ;;
    promote) run "$bindir/pg_ctl" -D "$dir/standby" -w -t 60 promote >/dev/null ;;
    stop)
        stop_cluster standby immediate || true
        stop_cluster primary immediate || true
        ;;
    *) echo "usage: \$0 build|stop-primary|promote|stop" >&2; exit 2 ;;
esac
CONTROL
    chmod 700 "$dir/control" # it holds the password
}

start_postgres() {
    chv_pg_start_cluster postgres || return 1
    export CHV_TEST_PG_HOST=127.0.0.1
    export CHV_TEST_PG_PORT="$chv_pg_port"
    export CHV_TEST_PG_USER=chvtest
    export CHV_TEST_PG_PASSWORD="$chv_pg_password"
    export CHV_TEST_PG_DB=postgres
    if chv_pg_start_cluster postgres-outage; then
        export CHV_TEST_PG_OUTAGE_PORT="$chv_pg_port"
        export CHV_TEST_PG_OUTAGE_PASSWORD="$chv_pg_password"
        export CHV_TEST_PG_OUTAGE_CONTROL="$CHV_TEST_RUNTIME/postgres-outage/control"
    fi
    if chv_pg_prepare_pair postgres-failover; then
        export CHV_TEST_PG_FAILOVER_CONTROL="$CHV_TEST_RUNTIME/postgres-failover/control"
        export CHV_TEST_PG_FAILOVER_PORTS="$chv_pg_ports"
        export CHV_TEST_PG_FAILOVER_PASSWORD="$chv_pg_password"
    fi
}

stop_postgres() {
    chv_pg_stop_cluster postgres
    chv_pg_stop_cluster postgres-outage
    [ ! -x "$CHV_TEST_RUNTIME/postgres-failover/control" ] || "$CHV_TEST_RUNTIME/postgres-failover/control" stop
    unset CHV_TEST_PG_HOST CHV_TEST_PG_PORT CHV_TEST_PG_USER CHV_TEST_PG_PASSWORD CHV_TEST_PG_DB
    unset CHV_TEST_PG_OUTAGE_PORT CHV_TEST_PG_OUTAGE_PASSWORD CHV_TEST_PG_OUTAGE_CONTROL
    unset CHV_TEST_PG_FAILOVER_CONTROL CHV_TEST_PG_FAILOVER_PORTS CHV_TEST_PG_FAILOVER_PASSWORD
}
