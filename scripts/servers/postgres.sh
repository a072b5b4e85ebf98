# Throwaway PostgreSQL clusters for the data-store tests: created in the scratch folder, listening on 127.0.0.1
# on free private ports with a password login, removed with the folder. start_postgres exports
# CHV_TEST_PG_HOST, CHV_TEST_PG_PORT, CHV_TEST_PG_USER, CHV_TEST_PG_PASSWORD and CHV_TEST_PG_DB (a database the
# tests connect to in order to create their own). A second, private cluster serves the outage test, which stops
# and starts its server: CHV_TEST_PG_OUTAGE_PORT, CHV_TEST_PG_OUTAGE_PASSWORD and CHV_TEST_PG_OUTAGE_CONTROL (a
# script taking "stop" or "start").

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
}

stop_postgres() {
    chv_pg_stop_cluster postgres
    chv_pg_stop_cluster postgres-outage
    unset CHV_TEST_PG_HOST CHV_TEST_PG_PORT CHV_TEST_PG_USER CHV_TEST_PG_PASSWORD CHV_TEST_PG_DB
    unset CHV_TEST_PG_OUTAGE_PORT CHV_TEST_PG_OUTAGE_PASSWORD CHV_TEST_PG_OUTAGE_CONTROL
}
