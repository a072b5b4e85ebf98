# Firebird for the data-store tests in its embedded mode: no server process, a private lock folder in the
# scratch folder and an empty UTF8 database made with isql-fb, which each test copies. start_firebird exports
# FIREBIRD_LOCK and CHV_TEST_FB_TEMPLATE.

start_firebird() {
    if ! command -v isql-fb >/dev/null; then
        echo "firebird: isql-fb not found (packages firebird3.0-utils, firebird3.0-server-core)"
        return 1
    fi
    local dir="$CHV_TEST_RUNTIME/firebird"
    mkdir -p "$dir/lock"
    export FIREBIRD_LOCK="$dir/lock"
    if ! echo "CREATE DATABASE '$dir/template.fdb' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;" |
        isql-fb -q >"$dir/create.log" 2>&1 || [ ! -f "$dir/template.fdb" ]; then
        echo "firebird: could not create the template database, see $dir/create.log"
        unset FIREBIRD_LOCK
        return 1
    fi
    # Asynchronous writes: a throwaway database need not wait for the disk on every commit.
    gfix -user SYSDBA -write async "$dir/template.fdb" >>"$dir/create.log" 2>&1 || true
    export CHV_TEST_FB_TEMPLATE="$dir/template.fdb"
}

stop_firebird() {
    unset CHV_TEST_FB_TEMPLATE FIREBIRD_LOCK
}
