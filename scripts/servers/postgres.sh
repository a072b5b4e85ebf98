# A throwaway PostgreSQL cluster for the data-store tests: created in the scratch folder, listening on 127.0.0.1
# on a free private port with a password login, removed with the folder. start_postgres exports
# CHV_TEST_PG_HOST, CHV_TEST_PG_PORT, CHV_TEST_PG_USER, CHV_TEST_PG_PASSWORD and CHV_TEST_PG_DB (a database the
# tests connect to in order to create their own).

chv_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

start_postgres() {
    local bindir
    bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    if [ ! -x "$bindir/initdb" ]; then
        echo "postgres: initdb not found (package postgresql)"
        return 1
    fi
    local dir="$CHV_TEST_RUNTIME/postgres"
    mkdir -p "$dir"
    local as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres:postgres "$dir"
        as=(runuser -u postgres --)
    fi
    local password port
    password="$(python3 -c 'import secrets; print(secrets.token_hex(12))')"
    port="$(chv_free_port)"
    (umask 077 && printf '%s\n' "$password" >"$dir/pwfile")
    [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$dir/pwfile"
    if ! "${as[@]}" "$bindir/initdb" -D "$dir/data" -U chvtest --pwfile="$dir/pwfile" -A scram-sha-256 \
        -E UTF8 --no-locale >"$dir/initdb.log" 2>&1; then
        echo "postgres: initdb failed, see $dir/initdb.log"
        return 1
    fi
    rm -f "$dir/pwfile"
    # Tests need no durable commits; the benchmark (CHV_PG_DURABLE=1) measures them.
    local options="-c listen_addresses=127.0.0.1 -p $port -k $dir"
    [ "${CHV_PG_DURABLE:-0}" = 1 ] || options="$options -c fsync=off -c full_page_writes=off"
    if ! "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$options" start \
        >/dev/null; then
        echo "postgres: the server did not start, see $dir/server.log"
        return 1
    fi
    export CHV_TEST_PG_HOST=127.0.0.1
    export CHV_TEST_PG_PORT="$port"
    export CHV_TEST_PG_USER=chvtest
    export CHV_TEST_PG_PASSWORD="$password"
    export CHV_TEST_PG_DB=postgres
}

stop_postgres() {
    local dir="$CHV_TEST_RUNTIME/postgres"
    [ -f "$dir/data/postmaster.pid" ] || return 0
    local bindir as=()
    bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
    [ "$(id -u)" -eq 0 ] && as=(runuser -u postgres --)
    "${as[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    unset CHV_TEST_PG_HOST CHV_TEST_PG_PORT CHV_TEST_PG_USER CHV_TEST_PG_PASSWORD CHV_TEST_PG_DB
}
