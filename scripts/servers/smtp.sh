# The SMTP sink for the mail tests (sourced by scripts/test). start_smtp exports
#   CHV_TEST_SMTP_PORT      plain SMTP that offers AUTH without encryption
#   CHV_TEST_SMTPTLS_PORT   SMTP with STARTTLS (AUTH only once encrypted)
#   CHV_TEST_SMTP_SPOOL     folder with one JSON file per received message (and per login attempt)
#   CHV_TEST_SMTP_CA        the certificate the STARTTLS sink presents, for the client to trust
# Both listen on 127.0.0.1 only.

chv_smtp_sink_script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/smtp_sink.py"

start_smtp() {
    local dir="$CHV_TEST_RUNTIME/smtp"
    mkdir -p "$dir/spool"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
        -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1" \
        -keyout "$dir/key.pem" -out "$dir/cert.pem" >"$dir/openssl.log" 2>&1 || return 1
    # Debian's own interpreter: aiosmtpd comes from the python3-aiosmtpd package.
    /usr/bin/python3 "$chv_smtp_sink_script" --spool "$dir/spool" --ports-file "$dir/ports" \
        --cert "$dir/cert.pem" --key "$dir/key.pem" >"$dir/sink.log" 2>&1 &
    echo $! >"$dir/pid"
    local waited=0
    while [ ! -s "$dir/ports" ]; do
        if ! kill -0 "$(cat "$dir/pid")" 2>/dev/null || [ "$waited" -ge 100 ]; then
            cat "$dir/sink.log" >&2
            return 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    local plain tls
    read -r plain tls <"$dir/ports"
    export CHV_TEST_SMTP_PORT="$plain"
    export CHV_TEST_SMTPTLS_PORT="$tls"
    export CHV_TEST_SMTP_SPOOL="$dir/spool"
    export CHV_TEST_SMTP_CA="$dir/cert.pem"
}

stop_smtp() {
    local pidfile="$CHV_TEST_RUNTIME/smtp/pid"
    [ -f "$pidfile" ] || return 0
    local pid
    pid="$(cat "$pidfile")"
    kill "$pid" 2>/dev/null || true
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ "$waited" -lt 50 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
}
