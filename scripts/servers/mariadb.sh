# A throwaway MariaDB server for the data-store tests: a data folder in the scratch folder, a private socket,
# 127.0.0.1 and a free private port, a password login. start_mariadb exports CHV_TEST_MYSQL_HOST,
# CHV_TEST_MYSQL_PORT, CHV_TEST_MYSQL_USER, CHV_TEST_MYSQL_PASSWORD and CHV_TEST_MYSQL_DB.

chv_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

start_mariadb() {
    local server
    server="$(command -v mariadbd || ls /usr/sbin/mariadbd 2>/dev/null || true)"
    if [ -z "$server" ] || ! command -v mariadb-install-db >/dev/null; then
        echo "mariadb: mariadbd or mariadb-install-db not found (package mariadb-server)"
        return 1
    fi
    local dir="$CHV_TEST_RUNTIME/mariadb"
    mkdir -p "$dir"
    local runas admin
    runas="$(id -un)"
    admin="$runas"
    if [ "$(id -u)" -eq 0 ]; then
        runas=mysql
        admin=root
        chown mysql:mysql "$dir"
    fi
    if ! mariadb-install-db --no-defaults --datadir="$dir/data" --user="$runas" --skip-test-db \
        --auth-root-authentication-method=socket >"$dir/install.log" 2>&1; then
        echo "mariadb: mariadb-install-db failed, see $dir/install.log"
        return 1
    fi
    local password port
    password="$(python3 -c 'import secrets; print(secrets.token_hex(12))')"
    port="$(chv_free_port)"
    nohup "$server" --no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
        --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --user="$runas" \
        --log-error="$dir/error.log" --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 \
        --innodb-flush-method=nosync --innodb-doublewrite=0 --innodb-file-per-table=0 --debug-no-sync \
        --skip-log-bin >/dev/null 2>&1 &
    local waited=0
    until mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -u "$admin" ping >/dev/null 2>&1; do
        sleep 0.5
        waited=$((waited + 1))
        if [ "$waited" -gt 120 ]; then
            echo "mariadb: the server did not start, see $dir/error.log"
            return 1
        fi
    done
    mariadb --no-defaults --socket="$dir/mysqld.sock" -u "$admin" <<SQL
CREATE USER 'chvtest'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'chvtest'@'127.0.0.1' WITH GRANT OPTION;
CREATE DATABASE chvtest CHARACTER SET utf8mb4;
SQL
    export CHV_TEST_MYSQL_HOST=127.0.0.1
    export CHV_TEST_MYSQL_PORT="$port"
    export CHV_TEST_MYSQL_USER=chvtest
    export CHV_TEST_MYSQL_PASSWORD="$password"
    export CHV_TEST_MYSQL_DB=chvtest
}

stop_mariadb() {
    local dir="$CHV_TEST_RUNTIME/mariadb"
    if [ -f "$dir/mysqld.pid" ]; then
        local pid
        pid="$(cat "$dir/mysqld.pid")"
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 60); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.5
        done
    fi
    unset CHV_TEST_MYSQL_HOST CHV_TEST_MYSQL_PORT CHV_TEST_MYSQL_USER CHV_TEST_MYSQL_PASSWORD CHV_TEST_MYSQL_DB
}
